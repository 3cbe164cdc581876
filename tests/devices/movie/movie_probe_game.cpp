// A game module that plays movies through the host's service table with the
// real devices and driver, as the movie layer does: a movie buffer from the
// movie device, opened by the resource device through the media codec, shown
// by a video layer and played by an audio layer, until the movie ends by
// itself. The same again for a movie inside an archive. Answers the number
// of the first check that failed (0: none).
#include <windows.h>

#include "plugin/audio.h"
#include "plugin/media_player.h"
#include "plugin/module_entry.h"
#include "plugin/movie.h"
#include "plugin/resource.h"
#include "plugin/video.h"
#include "plugin/window.h"
#include "tests/support/probe_check.h"

namespace {

constexpr int32_t kLayer = 5;
constexpr uint32_t kPlayOnce = 1;

uint32_t PixelAt(_ISurface* surfaces, _MEDIARESOURCE* surface, int32_t x, int32_t y) {
  LockInfo* lock = nullptr;
  const SurfaceRect rect{x, y, x + 1, y + 1};
  if (surfaces->Lock(surface, &lock, &rect, kLockRead) != 0) return 0x01020304u;
  const uint32_t pixel = *static_cast<uint32_t*>(lock->pixels) & 0xFFFFFF;
  surfaces->Unlock(lock);
  return pixel;
}

// The screen read back: the movie's colour bars in its 160x120 corner (many
// colours along a row), the cleared screen beside it (one colour).
bool MovieOnScreen(ServiceTable* services) {
  _ISurface* surfaces = services->Surface();
  _MEDIARESOURCE* target = nullptr;
  if (surfaces->CreateSurface(&target, 800, 600, kSurfaceArgb) != 0) return false;
  bool shown = false;
  if (services->VideoCapture()->Capture(target, kCaptureLastFrame) == 0) {
    int changes = 0;
    for (int32_t x = 10; x < 160; x += 10)
      if (PixelAt(surfaces, target, x, 30) != PixelAt(surfaces, target, x - 10, 30)) ++changes;
    bool plainBeside = true;
    for (int32_t x = 300; x < 800; x += 100)
      plainBeside = plainBeside && PixelAt(surfaces, target, x, 300) == PixelAt(surfaces, target, 200, 300);
    shown = changes >= 3 && plainBeside;
  }
  surfaces->DestroySurface(target);
  return shown;
}

// Plays `name` to its end; the first failed check's number (from `check`),
// or 0.
int PlayMovie(ServiceTable* services, const char* name, int check) {
  MediaInfo info{};
  PROBE_CHECK(services->Resource()->GetMediaInfo(name, &info) == 0);
  PROBE_CHECK(info.kind == (kMediaMovie | kMediaPicture | kMediaSound));
  PROBE_CHECK(info.width == 160 && info.height == 120 && info.bitDepth == 16);
  PROBE_CHECK(info.sampleRate == 44100 && info.channels != 0);

  _MEDIARESOURCE* buffer = nullptr;
  PROBE_CHECK(services->MovieBuffer()->CreateBuffer(&buffer) == 0 && buffer);
  PROBE_CHECK(buffer->kind == kMediaMovie);
  PROBE_CHECK(services->Resource()->OpenMedia(buffer, name, nullptr) == 0);
  PROBE_CHECK(services->VideoLayer()->CreateLayer(kLayer, buffer, "movie") == 0);
  PROBE_CHECK(services->AudioLayer()->CreateLayer(kLayer, buffer, "movie") == 0);
  PROBE_CHECK(services->AudioRenderer()->Command(kLayer, kPlayOnce) == 0);

  // Checks in the loop would count once a turn: flags, checked after it.
  bool pumped = true, stated = true, shown = false, drawn = false, ended = false;
  const DWORD start = GetTickCount();
  while (!ended && pumped && stated && GetTickCount() - start < 20000) {
    pumped = services->VideoLayer()->Update(0) == 0;
    LayerInfo layer{};
    if (services->VideoLayer()->GetLayerInfo(kLayer, &layer) == 0 && layer.visible) shown = true;
    if (shown && !drawn && GetTickCount() - start > 500) drawn = MovieOnScreen(services);
    int32_t state = -1;
    stated = services->AudioRenderer()->GetState(kLayer, &state) == 0;
    ended = state == kPlayerStopped;
  }
  PROBE_CHECK(pumped);
  PROBE_CHECK(stated);
  PROBE_CHECK(shown);  // frames reached the video device
  PROBE_CHECK(drawn);  // and were drawn
  PROBE_CHECK(ended);  // and the end of the stream stopped the player
  PROBE_CHECK(GetTickCount() - start >= 1500);  // a 2 s movie is not over at once

  PROBE_CHECK(services->VideoLayer()->DeleteLayer(kLayer) == 0);
  PROBE_CHECK(services->AudioLayer()->DeleteLayer(kLayer) == 0);
  PROBE_CHECK(services->MovieBuffer()->DeleteBuffer(buffer) == 0);
  PROBE_CHECK(services->MovieBuffer()->DeleteBuffer(buffer) == -1);
  return 0;
}

int Probe(ServiceTable* services) {
  int check = 0;
  PROBE_CHECK(services->Window()->Show(800, 600) == 0);
  void* window = nullptr;
  PROBE_CHECK(services->Window()->GetHandle(&window) == 0 && window);
  SendMessageA(static_cast<HWND>(window), kMessageCreateDevice, 1, 0);

  MediaInfo info{};
  PROBE_CHECK(services->Resource()->GetMediaInfo("missing.mpg", &info) == -1);
  PROBE_CHECK(services->MovieBuffer()->CreateBuffer(nullptr) == -1);

  if (const int failed = PlayMovie(services, "bars.mpg", 100)) return failed;
  if (const int failed = PlayMovie(services, "inside.mpg", 200)) return failed;

  // A buffer left out is destroyed by the device's Shutdown at exit.
  _MEDIARESOURCE* left = nullptr;
  PROBE_CHECK(services->MovieBuffer()->CreateBuffer(&left) == 0);
  PROBE_CHECK(services->Resource()->OpenMedia(left, "bars.mpg", nullptr) == 0);
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  ServiceTable* services = Host().services;
  return services ? Probe(services) : -1;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
