// A module that throws, allocates and hands out an interface object, for the
// probes of how modules are built and linked.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/abi/probe_module.h"

namespace {
int allocations = 0;

class ProbeSlots final : public IProbeSlots {
 public:
  int Destroy() override { delete this; return 99; }
  int Add(int a, int b) override { return a + b; }
  int Store(int a, int b, int c) override { sum_ = a * 100 + b * 10 + c; return 0; }
  int Sum() override { return sum_; }

 private:
  int sum_ = 0;
};
}  // namespace

// This module's own global allocation functions, as a module routes them to
// the host allocator.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

extern "C" {
__declspec(dllexport) void ThrowInt(int value) { throw value; }
__declspec(dllexport) void ThrowError(const char* message, int line) { throw ProbeError{message, line}; }
__declspec(dllexport) int ModuleAllocations() { return allocations; }
__declspec(dllexport) void AllocateInModule() {
  delete new int(1);
  std::string text(100, 'x');
  std::vector<int> values(50, 1);
  values.push_back(text.size());
}
__declspec(dllexport) IProbeSlots* CreateProbe() { return new ProbeSlots; }
__declspec(dllexport) int InvokeCallback(ProbeCallback callback, int value, void* user) {
  return callback(value, user) + 1;
}
}
