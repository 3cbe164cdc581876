#pragma once
// The audio device's one module-wide lock: a mutex and its owner's thread
// id. A thread that owns it passes without waiting; Unlock clears the owner
// and releases the mutex once.
#include <windows.h>

class ModuleLock {
 public:
  ModuleLock();
  ~ModuleLock();
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;

  void Lock();
  void Unlock();

 private:
  HANDLE mutex_;
  volatile DWORD owner_ = 0;
};

class ModuleLockHold {
 public:
  explicit ModuleLockHold(ModuleLock& lock) : lock_(lock) { lock_.Lock(); }
  ~ModuleLockHold() { lock_.Unlock(); }
  ModuleLockHold(const ModuleLockHold&) = delete;
  ModuleLockHold& operator=(const ModuleLockHold&) = delete;

 private:
  ModuleLock& lock_;
};
