/*
 * Ties this module to the host of its own process. The first bind attempt maps the named shared
 * block, checks who wrote it and asks its query object for interfaces, which later code reaches
 * through Host(). That outcome sticks: a failed first try is not repeated, and a success can only
 * gain the driver and codecs later. A plug-in's entry then creates its root and hands it over
 * through the same mapping, while a game module's entry stops after binding.
 */
#include "plugin/module_entry.h"

#include <cstring>

namespace {

// These three start from constants, so an allocation made during another file's static
// construction already finds them valid.
HostBinding binding;
bool bindTried = false;
bool bound = false;

// Maps the shared block of this process's host, or answers null.
class SharedBlockView {
 public:
  SharedBlockView() {
    mapping_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kSharedBlockName);
    if (mapping_) block_ = static_cast<SharedSystemBlock*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  }
  ~SharedBlockView() {
    if (block_) UnmapViewOfFile(block_);
    if (mapping_) CloseHandle(mapping_);
  }
  SharedBlockView(const SharedBlockView&) = delete;
  SharedBlockView& operator=(const SharedBlockView&) = delete;

  // The block only when this process's host wrote it: its pointers are
  // meaningless in any other process.
  SharedSystemBlock* OwnBlock() const {
    if (!block_ || block_->size != sizeof(SharedSystemBlock) ||
        block_->hostProcessId != GetCurrentProcessId() ||
        std::memcmp(block_->tag, kSharedBlockTag, sizeof kSharedBlockTag) != 0 || block_->queryObject == 0)
      return nullptr;
    return block_;
  }

 private:
  HANDLE mapping_ = nullptr;
  SharedSystemBlock* block_ = nullptr;
};

// Leaves out as it was when the query answers anything but 0, so a refused interface stays null in
// the binding.
template <typename Interface>
void Ask(_IUnknown* query, const InterfaceId& id, Interface*& out) {
  void* answer = nullptr;
  if (query->QueryInterface(id, &answer) == 0) out = static_cast<Interface*>(answer);
}

bool Bind(const SharedBlockView& view, ModuleKind kind) {
  if (!bindTried) {
    bindTried = true;
    SharedSystemBlock* block = view.OwnBlock();
    if (!block) return false;
    binding.query = reinterpret_cast<_IUnknown*>(uintptr_t(block->queryObject));
    Ask(binding.query, IID_ISystem, binding.system);
    if (kind == ModuleKind::Plugin) {
      Ask(binding.query, IID_IDriver, binding.driver);
      Ask(binding.query, IID_ICodec, binding.codecs);
    }
    Ask(binding.query, IID_IMemory, binding.services);
    // The driver and codecs don't count here: a plug-in can be bound while either is null.
    bound = binding.system != nullptr && binding.services != nullptr;
  } else if (bound && kind == ModuleKind::Plugin && !binding.driver) {
    // Bound earlier by an allocation during static construction.
    Ask(binding.query, IID_IDriver, binding.driver);
    Ask(binding.query, IID_ICodec, binding.codecs);
  }
  return bound;
}

}  // namespace

HostBinding& Host() { return binding; }

bool BindToHost(ModuleKind kind) {
  // Skips mapping the block when Bind could add nothing; only a bound plug-in still lacking its
  // driver goes on to ask again.
  if (bindTried && (kind == ModuleKind::GameModule || binding.driver || !bound)) return bound;
  SharedBlockView view;
  return Bind(view, kind);
}

BOOL PluginEntry(HINSTANCE module, DWORD reason, void* (*createRoot)(), RootFailure failure) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  DisableThreadLibraryCalls(module);
  SharedBlockView view;
  if (!Bind(view, ModuleKind::Plugin)) return failure == RootFailure::Ignore;
  void* root = createRoot();
  // The slot is 32 bits wide. A null root is written too, as 0.
  if (SharedSystemBlock* block = view.OwnBlock()) block->handOver = uint32_t(uintptr_t(root));
  return root != nullptr || failure == RootFailure::Ignore;
}

BOOL GameModuleEntry(HINSTANCE module, DWORD reason) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  DisableThreadLibraryCalls(module);
  BindToHost(ModuleKind::GameModule);
  return TRUE;
}
