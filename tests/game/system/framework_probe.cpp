// The framework's classes over the real devices: layers drawn by the video
// device and read back by screen capture, pixel operations on the surface
// device's surfaces, a BMP written through the file device, the dialogs'
// click map decoded from the demo data by the picture codec, and music
// played from inside an archive.
#include "tests/game/system/framework_probe.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "game/system/audio_channels.h"
#include "game/system/click_map.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/system/game_surfaces.h"
#include "tests/support/probe_check.h"

namespace {

// The pixel at (x, y) as 0xRRGGBB.
uint32_t PixelAt(_FILESURFACE& surface, int x, int y) {
  LockInfo* lock = nullptr;
  const SurfaceRect rect{x, y, x + 1, y + 1};
  if (Framework().surface->Lock(surface.GetHandle(), &lock, &rect, kLockRead) != 0) return 0xFFFFFFFF;
  const uint32_t pixel = *static_cast<uint32_t*>(lock->pixels) & 0xFFFFFF;
  Framework().surface->Unlock(lock);
  return pixel;
}

// Two frames, so that the render thread has drawn what was set, then the
// last frame captured.
bool Captured(_FILESURFACE& screen) {
  for (int frame = 0; frame < 2; ++frame) {
    if (Framework().videoLayer->Update(0) != 0) return false;
  }
  return screen.CaptureScreen(kCaptureLastFrame) != 0;
}

int Channel(uint32_t pixel, int shift) { return int(pixel >> shift & 0xFF); }

std::vector<unsigned char> FileBytes(const char* name) {
  std::vector<unsigned char> bytes;
  if (FILE* file = std::fopen(name, "rb")) {
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
  }
  return bytes;
}

}  // namespace

int ProbeFrameworkPixels() {
  FrameworkHost& host = Framework();
  int check = 0;
  PROBE_CHECK(host.window->Show(800, 600) == 0);
  PROBE_CHECK(host.videoLayer->Open(0xB0000001u) == 0);

  // A red child of a canvas follows its parent's move.
  _SURFACELAYER parent(200, 200, 5000, "PROBE_PARENT");
  _FILELAYER child(20, 20, 5001, "PROBE_CHILD");
  PROBE_CHECK(child.GetSurface().Fill(0xFF0000) && child.GetSurface().SetAlphaAll(1));
  PROBE_CHECK(parent.AddChild(&child));
  PROBE_CHECK(parent.SetPosition(100, 100) && parent.Show(1) && child.Show(1));
  _FILESURFACE screen(800, 600);
  PROBE_CHECK(Captured(screen));
  PROBE_CHECK(PixelAt(screen, 110, 110) == 0xFF0000 && PixelAt(screen, 160, 110) == 0);
  PROBE_CHECK(parent.SetPosition(150, 100));
  PROBE_CHECK(Captured(screen));
  PROBE_CHECK(PixelAt(screen, 160, 110) == 0xFF0000 && PixelAt(screen, 110, 110) == 0);
  parent.Show(0);
  child.Show(0);

  // White at alpha 128 over the black screen is mid grey.
  _FILELAYER white(40, 40, 5002, "PROBE_WHITE");
  PROBE_CHECK(white.GetSurface().Fill(0xFFFFFF) && white.GetSurface().SetAlphaAll(1));
  PROBE_CHECK(white.SetPosition(300, 300) && white.SetAlpha(128) && white.Show(1));
  PROBE_CHECK(Captured(screen));
  const uint32_t grey = PixelAt(screen, 320, 320);
  for (int shift : {0, 8, 16}) PROBE_CHECK(Channel(grey, shift) >= 0x7F && Channel(grey, shift) <= 0x80);

  // Warm grey then sepia of (100, 150, 200).
  _FILESURFACE tinted(4, 4);
  PROBE_CHECK(tinted.Fill(0x6496C8) && tinted.ColourFilter(0, 0, 0, 0, 3));
  PROBE_CHECK(PixelAt(tinted, 2, 2) == 0x836D4F);

  // A 3x2 BMP: 54 bytes of headers and two rows of 9 colour bytes padded to 12.
  _FILESURFACE small(3, 2);
  PROBE_CHECK(small.Fill(0x123456) && small.SaveBmp("probe_small"));
  const std::vector<unsigned char> bmp = FileBytes("probe_small.bmp");
  PROBE_CHECK(bmp.size() == 78 && bmp[0] == 'B' && bmp[1] == 'M');
  for (int row = 0; row < 2; ++row) {
    const unsigned char* pixels = &bmp[54 + 12 * row];
    for (int x = 0; x < 3; ++x) PROBE_CHECK(pixels[3 * x] == 0x56 && pixels[3 * x + 1] == 0x34 && pixels[3 * x + 2] == 0x12);
    PROBE_CHECK(pixels[9] == 0 && pixels[10] == 0 && pixels[11] == 0);
  }

  // The dialogs' click map: Yes, the gap between the buttons, No; a map
  // that is not there answers 0 everywhere.
  _CLICKMAP buttons("chk_clm", 0, 0);
  PROBE_CHECK(buttons.RegionAt(10, 10) == 1 && buttons.RegionAt(146, 10) == 0 && buttons.RegionAt(160, 10) == 2);
  _CLICKMAP missing("probe_no_such_map", 0, 0);
  PROBE_CHECK(missing.RegionAt(10, 10) == 0 && missing.RegionAt(160, 10) == 0);

  // Music that is only inside an archive, named without its extension,
  // plays.
  PROBE_CHECK(host.audioLayer->Open(0) == 0);
  _AUDIOCHANNEL music(100, "PROBE_BGM");
  PROBE_CHECK(music.Load("BGM_01") && music.Command(kAudioPlay));
  int state = kAudioStopped;
  for (int frame = 0; frame < 30 && (state = music.GetState()) != kAudioPlaying; ++frame) host.videoLayer->Update(0);
  PROBE_CHECK(state == kAudioPlaying);
  return 0;
}
