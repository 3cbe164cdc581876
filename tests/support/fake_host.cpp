/*
 * Implements the in-process host that plug-ins bind to. The constructor fills the service table
 * and then publishes the query object through the shared block; a plug-in loaded by Load asks that
 * object for the driver, codec, table and system addresses and leaves its own root in the block.
 * Window hooks collect in hooks_ until DeliverWindowMessage calls them. The destructor undoes this
 * in reverse, with the plug-ins going first.
 */
#include "tests/support/fake_host.h"

#include "host/memory/host_allocator.h"
#include "host/services/memory_buffer_service.h"

namespace testsupport {

namespace {
// AddWindowHook is handed out as a plain function address and receives no host pointer, so it
// finds the host through this one.
FakeHost* theHost = nullptr;  // one per process
}  // namespace

// Memory calls all go to one HostAllocator, so a block taken through this interface must be given
// back through it. There is no program loop to enter, so Run answers -1.
class FakeHost::HostSystem final : public _ISystem {
 public:
  int Destroy() override { return 0; }
  void* Allocate(uint32_t size) override { return allocator_.Allocate(size); }
  void Free(void* block) override { allocator_.Free(block); }
  void ZeroFill(void* block, uint32_t size) override { allocator_.ZeroFill(block, size); }
  void* HeapAllocate(uint32_t size) override { return allocator_.HeapAllocate(size); }
  void HeapFree(void* block) override { allocator_.HeapFree(block); }
  int Run() override { return -1; }

 private:
  HostAllocator allocator_;
};

// No driver loaded: the root word stays 0.
class FakeHost::DriverFront final : public _IDriver {
 public:
  int Destroy() override { return 0; }
  int Tick() override { return 0; }
  int SetProcessAffinity(void*) override { return 0; }
  int SetThreadProcessor(void*, int) override { return 0; }
};

// The count is kept only for its return values: Release never deletes, since the host's unique_ptr
// owns the object. Addresses are handed out without a reference being added.
class FakeHost::Query final : public _IUnknown {
 public:
  explicit Query(FakeHost& host) : host_(host) {}
  int AddRef() override { return InterlockedIncrement(&count_); }
  int Release() override { return InterlockedDecrement(&count_); }
  int QueryInterface(InterfaceId id, void** out) override {
    // The cast to the interface type comes before the conversion to void*, because the receiver
    // will treat the pointer as exactly that interface. An unknown id returns -1 and leaves *out
    // untouched.
    if (SameInterfaceId(id, IID_IDriver)) *out = static_cast<_IDriver*>(host_.driver_.get());
    else if (SameInterfaceId(id, IID_ICodec)) *out = static_cast<_ICodec*>(&host_.chain_);
    else if (SameInterfaceId(id, IID_IMemory)) *out = host_.Table();
    else if (SameInterfaceId(id, IID_ISystem)) *out = host_.System();
    else if (SameInterfaceId(id, IID_AddWindowHook)) *out = reinterpret_cast<void*>(&FakeHost::AddWindowHook);
    else return -1;
    return 0;
  }

 private:
  FakeHost& host_;
  volatile LONG count_ = 1;
};

FakeHost::FakeHost()
    : system_(std::make_unique<HostSystem>()), driver_(std::make_unique<DriverFront>()),
      query_(std::make_unique<Query>(*this)) {
  struct MemoryEntry final : _IMemory {
    int Destroy() override { return 0; }
  };
  Install<MemoryEntry>(kServiceMemory);
  Install<MemoryBufferService>(kServiceMemoryBuffer);

  // Published last, when the table entries and the query object it points to are ready for use.
  block_ = std::make_unique<SharedBlockOwner>(query_.get());
  theHost = this;
}

FakeHost::~FakeHost() {
  // Plug-ins may still call table entries while they unload, so the modules are freed before the
  // entries are destroyed and the block is closed.
  for (auto module = modules_.rbegin(); module != modules_.rend(); ++module) FreeLibrary(*module);
  for (auto cleanup = cleanups_.rbegin(); cleanup != cleanups_.rend(); ++cleanup) (*cleanup)();
  block_.reset();
  theHost = nullptr;
}

void FakeHost::SetDriverRoot(_IDirectX* root) { driver_->root = root; }

void __stdcall FakeHost::AddWindowHook(WindowHookCallback callback, uint32_t user) {
  theHost->hooks_.push_back({callback, user});
}

void FakeHost::DeliverWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
  const WindowMessage delivered{nullptr, message, wParam, lParam, {}};
  for (auto hook = hooks_.rbegin(); hook != hooks_.rend(); ++hook) hook->callback(delivered, hook->user);
}

_ISystem* FakeHost::System() { return system_.get(); }

void* FakeHost::Load(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return nullptr;
  // Recorded before the block is mapped, so the destructor unloads the module even when no root
  // can be read.
  modules_.push_back(module);
  auto* block = static_cast<SharedSystemBlock*>(MapViewOfFile(block_->Mapping(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!block) return nullptr;
  void* root = reinterpret_cast<void*>(uintptr_t(block->handOver));
  // Cleared after reading, so a later plug-in that hands over nothing yields null and not this
  // plug-in's root.
  block->handOver = 0;
  UnmapViewOfFile(block);
  return root;
}

}  // namespace testsupport
