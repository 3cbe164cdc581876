// A game module that uses the video device through the host's service table
// with the real driver, and answers the number of the first check that
// failed (0: none).
#include <windows.h>

#include "plugin/module_entry.h"
#include "plugin/video.h"
#include "plugin/window.h"
#include "tests/support/probe_check.h"

namespace {

int Probe(ServiceTable* services) {
  _ISurface* surfaces = services->Surface();
  _IVideoLayer* layers = services->VideoLayer();
  int check = 0;

  PROBE_CHECK(services->Window()->Show(800, 600) == 0);
  void* window = nullptr;
  PROBE_CHECK(services->Window()->GetHandle(&window) == 0 && window);
  _MEDIARESOURCE* surface = nullptr;
  PROBE_CHECK(surfaces->CreateSurface(&surface, 801, 600, kSurfaceArgb) == 0 && surface);
  PROBE_CHECK(layers->CreateLayer(10, surface, "probe") == -1);  // no graphics device yet
  // What the screen opening sends; the device's window hook makes the driver's
  // graphics device on the main thread.
  SendMessageA(static_cast<HWND>(window), kMessageCreateDevice, 1, 0);

  LayerInfo info{};
  PROBE_CHECK(layers->CreateLayer(10, surface, "probe") == 0);
  PROBE_CHECK(layers->GetLayerInfoByName("probe", &info) == 0 && info.number == 10 && info.visible == 1);
  PROBE_CHECK(layers->DeleteLayer(10) == 0);
  PROBE_CHECK(layers->CreateLayer(20, surface, nullptr) == 0);
  PROBE_CHECK(layers->GetLayerInfo(20, &info) == 0 && info.visible == 1 && info.shown == surface);
  PROBE_CHECK(layers->SwapLayers(20, 9) == 0);
  PROBE_CHECK(layers->GetLayerInfo(9, &info) == 0 && info.shown == surface && layers->GetLayerInfo(20, &info) == -1);

  PROBE_CHECK(services->VideoGroup()->AddChild(7, 8) == 0);
  PROBE_CHECK(layers->GetLayerInfo(8, &info) == 0 && info.parent == 7 && info.visible == 0 && !info.shown);

  LockInfo* lock = nullptr;
  const SurfaceRect rect{3, 2, 10, 10};
  PROBE_CHECK(surfaces->Lock(surface, &lock, &rect, kLockExclusive) == 0 && lock->pitch == 3232);
  PROBE_CHECK(*static_cast<uint32_t*>(lock->pixels) == 0xFF000000u);
  PROBE_CHECK(surfaces->Unlock(lock) == 0);

  PROBE_CHECK(surfaces->DestroySurface(surface) == 0);
  PROBE_CHECK(layers->GetLayerInfo(9, &info) == -1);
  PROBE_CHECK(layers->GetLayerInfo(8, &info) == 0);
  return 0;
}

void Fill(_ISurface* surfaces, _MEDIARESOURCE* surface, uint32_t (*pixel)(int32_t x, int32_t y)) {
  LockInfo* lock = nullptr;
  if (surfaces->Lock(surface, &lock, nullptr, kLockExclusive) != 0) return;
  for (int32_t y = 0; y < lock->height; ++y)
    for (int32_t x = 0; x < lock->width; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->pixels) + y * lock->pitch)[x] = pixel(x, y);
  surfaces->Unlock(lock);
}

uint32_t PixelAt(_ISurface* surfaces, _MEDIARESOURCE* surface, int32_t x, int32_t y) {
  LockInfo* lock = nullptr;
  const SurfaceRect rect{x, y, x + 1, y + 1};
  if (surfaces->Lock(surface, &lock, &rect, kLockRead) != 0) return 0x01020304u;
  const uint32_t pixel = *static_cast<uint32_t*>(lock->pixels);
  surfaces->Unlock(lock);
  return pixel;
}

int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

// Frames drawn by the render thread and read back through capture; checks
// are numbered from 101.
int ProbeFrames(ServiceTable* services) {
  _ISurface* surfaces = services->Surface();
  _IVideoLayer* layers = services->VideoLayer();
  _IVideoRenderer* renderer = services->VideoRenderer();
  _IVideoCapture* capture = services->VideoCapture();
  int check = 100;
  auto frames = [&] {
    for (int i = 0; i < 3; ++i)
      if (layers->Update(0) != 0) return false;
    return true;
  };

  PROBE_CHECK(layers->Open(0xB0000001u) == 0);
  _MEDIARESOURCE* target = nullptr;
  _MEDIARESOURCE* scene = nullptr;
  _MEDIARESOURCE* dark = nullptr;
  _MEDIARESOURCE* small = nullptr;
  PROBE_CHECK(surfaces->CreateSurface(&target, 800, 600, kSurfaceArgb) == 0);
  PROBE_CHECK(surfaces->CreateSurface(&scene, 800, 600, kSurfaceArgb) == 0);
  PROBE_CHECK(surfaces->CreateSurface(&dark, 800, 600, kSurfaceArgb) == 0);
  PROBE_CHECK(surfaces->CreateSurface(&small, 100, 100, kSurfaceArgb) == 0);
  Fill(surfaces, scene, [](int32_t x, int32_t) { return x < 400 ? 0xFFFFFFFFu : 0xFF000000u; });
  Fill(surfaces, small, [](int32_t, int32_t) { return 0xFFFFFFFFu; });

  // Half a turn about the centre swaps the white left half to the right.
  PROBE_CHECK(layers->CreateLayer(30, scene, nullptr) == 0);
  PROBE_CHECK(renderer->SetRotation(30, 400, 300, 0, 0, 0, 180) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 700, 300), 8) > 240);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 100, 300), 8) < 16);
  PROBE_CHECK(layers->DeleteLayer(30) == 0);

  // A tone of red at half weight over black.
  PROBE_CHECK(layers->CreateLayer(40, dark, nullptr) == 0);
  PROBE_CHECK(renderer->SetTone(40, 0x0000FF, 50) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  const uint32_t toned = PixelAt(surfaces, target, 400, 300);
  PROBE_CHECK(Channel(toned, 16) >= 120 && Channel(toned, 16) <= 135 && Channel(toned, 8) < 8 && Channel(toned, 0) < 8);

  LayerInfo info{};
  PROBE_CHECK(renderer->SetScale(40, 0, 0, 0, 200, -1) == 0);
  PROBE_CHECK(layers->GetLayerInfo(40, &info) == 0 && info.scaleX > 200.49f && info.scaleX < 200.51f &&
        info.scaleY > 200.49f && info.scaleY < 200.51f);
  PROBE_CHECK(renderer->SetScale(40, 0, 0, 0, 100, 100) == 0);

  // Only the selected layer is drawn into the capture, and only once.
  PROBE_CHECK(layers->CreateLayer(50, small, "small") == 0);
  PROBE_CHECK(renderer->SetPosition(50, 200, 100, 0) == 0);
  PROBE_CHECK(capture->SelectForCaptureByName("small", 1) == 0);
  PROBE_CHECK(capture->Capture(target, 0) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 250, 150), 0) > 240);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 400, 300), 16) < 16);
  PROBE_CHECK(capture->Capture(target, 0) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 250, 150), 0) < 16);

  // A layer deleted after it was drawn and made again on the same surface
  // under another number still shows the picture.
  PROBE_CHECK(layers->DeleteLayer(50) == 0);
  PROBE_CHECK(layers->DeleteLayer(40) == 0);
  PROBE_CHECK(layers->CreateLayer(10, small, nullptr) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(layers->DeleteLayer(10) == 0);
  PROBE_CHECK(layers->CreateLayer(20, small, nullptr) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 50, 50), 0) > 240);

  // Brightness 0 up to layer 100 darkens layer 20 but not layer 150.
  PROBE_CHECK(layers->CreateLayer(150, scene, nullptr) == 0);
  PROBE_CHECK(renderer->SetPosition(150, 0, 300, 0) == 0);
  PROBE_CHECK(layers->SetBrightness(0, 0, 100) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 50, 50), 0) < 16);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 100, 400), 0) > 240);
  PROBE_CHECK(layers->SetBrightness(100, 0, 0) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Channel(PixelAt(surfaces, target, 50, 50), 0) > 240);

  // A target smaller than the back buffer is refused before drawing.
  PROBE_CHECK(capture->Capture(small, kCaptureLastFrame) == -1);
  PROBE_CHECK(frames());
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  const int failed = Probe(Host().services);
  return failed ? failed : ProbeFrames(Host().services);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
