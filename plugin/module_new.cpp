// Routes this module's global new and delete to the host allocator once the
// module is bound; a module running without a host (tools, some tests) uses
// the process heap instead. The choice is made once, at the first request;
// it binds only what every module asks (the entry routine asks the rest).
#include <windows.h>

#include <cstdint>
#include <new>

#include "plugin/module_entry.h"

namespace {

enum class Source { Undecided, Host, ProcessHeap };
Source source = Source::Undecided;

// Process-heap blocks keep the raw address in the word before the block,
// which is 16-aligned and zeroed like a host block.
void* HeapBlock(std::size_t size) {
  if (size > 0xFFFFFF00u) return nullptr;
  void* raw = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size + 20);
  if (!raw) return nullptr;
  auto* block = reinterpret_cast<void**>((uintptr_t(raw) + 19) & ~uintptr_t(15));
  block[-1] = raw;
  return block;
}

void* Allocate(std::size_t size) {
  if (source == Source::Undecided) source = BindToHost(ModuleKind::GameModule) ? Source::Host : Source::ProcessHeap;
  if (source == Source::Host) return size > 0xFFFFFFFFu ? nullptr : Host().system->Allocate(uint32_t(size));
  return HeapBlock(size);
}

void Release(void* block) {
  if (!block) return;
  if (source == Source::Host) Host().system->Free(block);
  else HeapFree(GetProcessHeap(), 0, static_cast<void**>(block)[-1]);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
