// The video device's entry: binds to the host and builds the one root.
#include <windows.h>

#include "plugin/module_entry.h"
#include "video/video_device.h"
#include "video/win32_layer_platform.h"

namespace {

void* CreateRoot() {
  static Win32LayerPlatform platform;
  static VideoLayers layers(platform);
  static SurfaceStore surfaces(layers);
  static VideoDevice root(layers, surfaces);
  return static_cast<_IVideo*>(&root);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::FailLoad);
}
