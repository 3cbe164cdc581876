// The entry of "imagecodec": binds to the host and hands over the codec object.
#include <windows.h>

#include "codecs/image/image_codec.h"
#include "plugin/module_entry.h"

namespace {

void* CreateRoot() {
  ServiceTable* services = Host().services;
  if (!services) return nullptr;
  static picture::ImageCodec codec({services->File(), services->Surface(), services->Timer()});
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::Ignore);
}
