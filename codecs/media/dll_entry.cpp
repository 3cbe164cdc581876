// The "mediacodec" plug-in: describes and opens movie files through the
// driver's media players.
#include <windows.h>

#include "codecs/media/movie_codec.h"
#include "plugin/directx.h"
#include "plugin/module_entry.h"

namespace {

_IDirectShow* DriverFactory() {
  _IDirectX* root = DriverRoot();
  return root ? DirectXMediaPlayerFactory(root) : nullptr;
}

void* CreateRoot() {
  static MovieCodec codec(DriverFactory);
  return static_cast<_ICodec*>(&codec);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
