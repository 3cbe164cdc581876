/*
 * Implements the lock on a Win32 mutex, storing the owner's id after the wait and clearing it
 * before the release.
 */
#include "devices/audio/module_lock.h"

ModuleLock::ModuleLock() : mutex_(CreateMutexA(nullptr, FALSE, nullptr)) {}

ModuleLock::~ModuleLock() {
  if (mutex_) CloseHandle(mutex_);
}

void ModuleLock::Lock() {
  const DWORD self = GetCurrentThreadId();
  if (owner_ == self) return;
  WaitForSingleObject(mutex_, INFINITE);
  owner_ = self;
}

void ModuleLock::Unlock() {
  // Cleared while the mutex is still held; after the release this could erase the id of the next
  // owner.
  owner_ = 0;
  ReleaseMutex(mutex_);
}
