// A game module that uses the video device through the host's service table
// with the real driver, and answers the number of the first check that
// failed (0: none).
#include <windows.h>

#include "plugin/module_entry.h"
#include "plugin/video.h"
#include "plugin/window.h"

namespace {

int Probe(ServiceTable* services) {
  _ISurface* surfaces = services->Surface();
  _IVideoLayer* layers = services->VideoLayer();
  int check = 0;
#define CHECK(condition)            \
  do {                              \
    ++check;                        \
    if (!(condition)) return check; \
  } while (0)

  CHECK(services->Window()->Show(800, 600) == 0);
  void* window = nullptr;
  CHECK(services->Window()->GetHandle(&window) == 0 && window);
  _MEDIARESOURCE* surface = nullptr;
  CHECK(surfaces->CreateSurface(&surface, 801, 600, kSurfaceArgb) == 0 && surface);
  CHECK(layers->CreateLayer(10, surface, "probe") == -1);  // no graphics device yet
  // What the screen opening sends; the device's window hook makes the driver's
  // graphics device on the main thread.
  SendMessageA(static_cast<HWND>(window), kMessageCreateDevice, 1, 0);

  LayerInfo info{};
  CHECK(layers->CreateLayer(10, surface, "probe") == 0);
  CHECK(layers->GetLayerInfoByName("probe", &info) == 0 && info.number == 10 && info.visible == 1);
  CHECK(layers->DeleteLayer(10) == 0);
  CHECK(layers->CreateLayer(20, surface, nullptr) == 0);
  CHECK(layers->GetLayerInfo(20, &info) == 0 && info.visible == 1 && info.shown == surface);
  CHECK(layers->SwapLayers(20, 9) == 0);
  CHECK(layers->GetLayerInfo(9, &info) == 0 && info.shown == surface && layers->GetLayerInfo(20, &info) == -1);

  CHECK(services->VideoGroup()->AddChild(7, 8) == 0);
  CHECK(layers->GetLayerInfo(8, &info) == 0 && info.parent == 7 && info.visible == 0 && !info.shown);

  LockInfo* lock = nullptr;
  const SurfaceRect rect{3, 2, 10, 10};
  CHECK(surfaces->Lock(surface, &lock, &rect, kLockExclusive) == 0 && lock->pitch == 3232);
  CHECK(*static_cast<uint32_t*>(lock->pixels) == 0xFF000000u);
  CHECK(surfaces->Unlock(lock) == 0);

  CHECK(surfaces->DestroySurface(surface) == 0);
  CHECK(layers->GetLayerInfo(9, &info) == -1);
  CHECK(layers->GetLayerInfo(8, &info) == 0);
#undef CHECK
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() { return Probe(Host().services); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
