#pragma once
// What the probe module exports, as the probe tests see it.
#include <cstdint>

struct ProbeError {
  ProbeError(const char* m, int l) : message(m), line(l) {}
  virtual ~ProbeError() = default;
  const char* message;
  int line;
};

// Slot order as the interface tables give it; slot 0 holds an ordinary
// member where a table puts a destructor.
class IProbeSlots {
 public:
  virtual int Destroy() = 0;                // slot 0
  virtual int Add(int a, int b) = 0;        // slot 1
  virtual int Store(int a, int b, int c) = 0;  // slot 2
  virtual int Sum() = 0;                    // slot 3
};

using ProbeCallback = int(__stdcall*)(int value, void* user);

extern "C" {
using ThrowIntFn = void (*)(int);
using ThrowErrorFn = void (*)(const char*, int);
using AllocateFn = void (*)();
using CountFn = int (*)();
using CreateProbeFn = IProbeSlots* (*)();
using InvokeCallbackFn = int (*)(ProbeCallback, int, void*);
}
