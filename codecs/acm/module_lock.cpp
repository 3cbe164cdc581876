/*
 * Makes threads take turns through one unnamed mutex, which Create must make before the first
 * Lock; later Create calls keep it.
 */
#include "codecs/acm/module_lock.h"

namespace {

HANDLE mutex = nullptr;
volatile DWORD owner = 0;

}  // namespace

void ModuleLock::Create() {
  if (!mutex) mutex = CreateMutexA(nullptr, FALSE, nullptr);
}

void ModuleLock::Lock() {
  if (owner == GetCurrentThreadId()) return;
  WaitForSingleObject(mutex, INFINITE);
  owner = GetCurrentThreadId();
}

void ModuleLock::Unlock() {
  // Cleared while the mutex is still held, so that it cannot wipe out the next owner's id.
  owner = 0;
  ReleaseMutex(mutex);
}
