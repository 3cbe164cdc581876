// A codec plug-in with one archive member, "packed.bin", handed out for
// kind-2 open requests.
#include <windows.h>

#include "plugin/codec.h"
#include "plugin/module_entry.h"
#include "tests/devices/file/memory_file.h"

namespace {

constexpr char kMember[] = "packed.bin";
// Handed out without its terminating zero, as 21 bytes, which is the length the probe compares
// with.
constexpr char kContent[] = "member of the archive";

class StubFileCodec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int, const char*, void*) override { return -1; }
  // On success the target receives a new file whose one reference passes to the caller. Failure
  // leaves the target untouched.
  int Open(int kind, void* target, const char* name, void*) override {
    // The name is compared without regard to case, after the null checks.
    if (kind != kCodecFile || !target || !name || lstrcmpiA(name, kMember) != 0) return -1;
    *static_cast<_IBaseFile**>(target) = new MemoryFile({kContent, kContent + sizeof kContent - 1});
    return 0;
  }
};

void* CreateRoot() {
  // A static object, which is why Destroy has nothing to free.
  static StubFileCodec codec;
  // Converted to the interface before the type is lost in void*, so the pointer is the interface's
  // own address.
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
