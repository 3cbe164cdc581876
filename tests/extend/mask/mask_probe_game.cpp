// A game module that runs a rule-image transition on an 800x600 white layer
// over the pattern "ramp.acd" (bright on the left) with the real host, driver,
// video and file devices, reads the frames back through capture, and answers
// the number of the first check that failed (0: none).
#include <windows.h>

#include "plugin/extend.h"
#include "plugin/module_entry.h"
#include "plugin/video.h"
#include "tests/support/probe_check.h"

namespace {

uint32_t PixelAt(_ISurface* surfaces, _MEDIARESOURCE* surface, int32_t x, int32_t y) {
  LockInfo* lock = nullptr;
  const SurfaceRect rect{x, y, x + 1, y + 1};
  if (surfaces->Lock(surface, &lock, &rect, kLockRead) != 0) return 0x01020304u;
  const uint32_t pixel = *static_cast<uint32_t*>(lock->pixels);
  surfaces->Unlock(lock);
  return pixel;
}

int Green(uint32_t pixel) { return int((pixel >> 8) & 0xFF); }

int Probe(ServiceTable* services) {
  _ISurface* surfaces = services->Surface();
  _IVideoLayer* layers = services->VideoLayer();
  _IExtend* extend = services->Extend();
  _IVideoCapture* capture = services->VideoCapture();
  int check = 0;
  uint32_t start = 0;
  auto elapsed = [&] {
    uint32_t now = 0;
    services->Timer()->GetClock(&now);
    return now - start;
  };
  // Frames until the game clock has gone on by ms since the start.
  auto framesUntil = [&](uint32_t ms) {
    while (elapsed() < ms)
      if (layers->Update(0) != 0) return false;
    return true;
  };
  auto frames = [&] {
    for (int i = 0; i < 3; ++i)
      if (layers->Update(0) != 0) return false;
    return true;
  };

  PROBE_CHECK(services->Window()->Show(800, 600) == 0);
  PROBE_CHECK(layers->Open(0xB0000001u) == 0);
  _MEDIARESOURCE* target = nullptr;
  _MEDIARESOURCE* white = nullptr;
  PROBE_CHECK(surfaces->CreateSurface(&target, 800, 600, kSurfaceArgb) == 0);
  PROBE_CHECK(surfaces->CreateSurface(&white, 800, 600, kSurfaceArgb) == 0);
  LockInfo* lock = nullptr;
  PROBE_CHECK(surfaces->Lock(white, &lock, nullptr, kLockExclusive) == 0);
  for (int32_t y = 0; y < lock->height; ++y)
    for (int32_t x = 0; x < lock->width; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->pixels) + y * lock->pitch)[x] = 0xFFFFFFFFu;
  PROBE_CHECK(surfaces->Unlock(lock) == 0);
  PROBE_CHECK(layers->CreateLayer(10, white, nullptr) == 0);

  void* call = nullptr;
  PROBE_CHECK(extend->Create(&call, kMaskExtendKey) == 0 && call);
  PROBE_CHECK(extend->Call(call, kMaskCommandLoad, "ramp") == 0);
  PROBE_CHECK(services->VideoRenderer()->AttachExtend(10, static_cast<_IExtendCall*>(call), kExtendAttach) == 0);
  // The first frames upload the layer's picture and draw it through its
  // mask once, a vanish finished at once, so that a frame drawn before the
  // timed run shows nothing either.
  PROBE_CHECK(extend->Call(call, kMaskCommandDirection, 0) == 0);
  PROBE_CHECK(extend->Control(call, kTransitionStart) == 0);
  PROBE_CHECK(extend->Control(call, kTransitionFinish) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(extend->Call(call, kMaskCommandDirection, 1) == 0);
  PROBE_CHECK(extend->Control(call, kTransitionStart) == 0);
  services->Timer()->GetClock(&start);

  // At 250 ms the front has not passed the middle. How far the left has come
  // depends on how many frames were drawn (each moves a pixel by at most
  // twice the speed), so the left is awaited: when it first shows, the right
  // does not yet. The end is awaited too, not timed.
  PROBE_CHECK(framesUntil(250));
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 500, 300)) < 16);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 700, 300)) < 16);
  int left = 0;
  while (left <= 8 && elapsed() < 5000) {
    PROBE_CHECK(layers->Update(0) == 0);
    PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
    left = Green(PixelAt(surfaces, target, 100, 300));
  }
  PROBE_CHECK(left > 8);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 700, 300)) < 16);

  while (extend->IsRunning(call, nullptr) == 0 && elapsed() < 10000)
    PROBE_CHECK(layers->Update(0) == 0);
  PROBE_CHECK(extend->IsRunning(call, nullptr) == -1);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 100, 300)) > 240);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 700, 300)) > 240);

  // A vanish ends with nothing shown while the mask stays on, until stopped.
  PROBE_CHECK(extend->Call(call, kMaskCommandDirection, 0) == 0);
  PROBE_CHECK(extend->Control(call, kTransitionStart) == 0);
  services->Timer()->GetClock(&start);
  while (extend->IsRunning(call, nullptr) == 0 && elapsed() < 10000)
    PROBE_CHECK(layers->Update(0) == 0);
  PROBE_CHECK(extend->IsRunning(call, nullptr) == -1);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 100, 300)) < 16);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 700, 300)) < 16);
  PROBE_CHECK(extend->Control(call, kTransitionStop) == 0);
  PROBE_CHECK(frames());
  PROBE_CHECK(capture->Capture(target, kCaptureLastFrame) == 0);
  PROBE_CHECK(Green(PixelAt(surfaces, target, 400, 300)) > 240);

  // Releasing the object detaches the layer, which draws on.
  PROBE_CHECK(extend->Release(call) == 0);
  LayerInfo info{};
  PROBE_CHECK(layers->GetLayerInfo(10, &info) == 0 && info.visible == 1);
  PROBE_CHECK(frames());
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() { return Probe(Host().services); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
