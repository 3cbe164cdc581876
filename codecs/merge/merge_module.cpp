// mergecodec: archive members for requests of kind 2, the archives mounted
// at Start and by Notify.
#include <windows.h>

#include <memory>

#include "codecs/merge/merge_index.h"
#include "plugin/codec.h"
#include "plugin/module_entry.h"

namespace {

// Adapts _IMerge to the plugin's codec interface. The index exists only between Start and Stop;
// outside that span Notify does nothing and GetInfo and Open answer -1.
class MergeCodec final : public _ICodec {
 public:
  // Nothing is freed, because CreateRoot's object is static.
  int Destroy() override { return 0; }

  int Notify(void* record) override {
    // Mount's result is dropped, so the notifier gets 0 even if mounting fails.
    if (index_ && record) index_->Mount(static_cast<const MountRecord*>(record));
    return 0;
  }

  int Start() override {
    ServiceTable* services = Host().services;
    index_ = std::make_unique<_IMerge>(services->Search(), services->Timer());
    // The bare pattern has no folder in front, unlike the one Mount builds.
    index_->MountPattern(kArchivePattern);
    return 0;
  }

  int Stop() override {
    index_.reset();
    return 0;
  }

  int GetInfo(int kind, const char* name, void* info) override {
    if (kind != kCodecFile || !index_ || !name) return -1;
    return index_->GetInfo(name, static_cast<FileInfo*>(info));
  }

  int Open(int kind, void* target, const char* name, void*) override {
    if (kind != kCodecFile || !index_ || !target || !name) return -1;
    // The reference OpenMember counted passes to the caller through target, which is left
    // untouched on failure.
    _IBaseFile* file = index_->OpenMember(name);
    if (!file) return -1;
    *static_cast<_IBaseFile**>(target) = file;
    return 0;
  }

 private:
  std::unique_ptr<_IMerge> index_;
};

void* CreateRoot() {
  static MergeCodec codec;
  // The cast comes first so that the void pointer holds the address of the _ICodec base, which a
  // cast back to _ICodec* needs.
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
