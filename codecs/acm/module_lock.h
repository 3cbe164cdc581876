#pragma once
// The wave codec's module-wide lock around every ACM call: a mutex with its
// owner's thread id, so that the owner passes again without waiting.
#include <windows.h>

class ModuleLock {
 public:
  static void Create();
  static void Lock();
  static void Unlock();
};

// Holds the module lock for a scope.
class ModuleLockHold {
 public:
  ModuleLockHold() { ModuleLock::Lock(); }
  ~ModuleLockHold() { ModuleLock::Unlock(); }
  ModuleLockHold(const ModuleLockHold&) = delete;
  ModuleLockHold& operator=(const ModuleLockHold&) = delete;
};
