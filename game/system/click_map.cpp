/*
 * Keeps a picture as an undisplayed surface and answers which region a screen point falls in. The
 * constructor and Reload complete the file name, read the picture's size, provide a surface of
 * that size and decode into it. RegionAt then reads a single pixel and leaves its meaning to the
 * colour table. A null surface is the state for no picture, and the methods test for it.
 */
#include "game/system/click_map.h"

#include <cstring>

#include "game/system/click_map_colours.h"
#include "game/system/file_names.h"
#include "game/system/framework_host.h"
#include "game/system/game_surfaces.h"

namespace {

// Bitmap names are refused before any search, even if such a file exists.
bool Found(const char* name) {
  return !IsBitmapName(name) && Framework().search->FindFile(name, nullptr, kSearchEverywhere) == 0;
}

}  // namespace

// Needs a surface already created in the picture's size, as it decodes into surface_ and creates
// nothing.
bool _CLICKMAP::Decode(const char* name) {
  DecodeParams whole{};
  whole.key = kGamePictureKey;
  return Framework().resource->OpenMedia(surface_, name, &whole) == 0;
}

_CLICKMAP::_CLICKMAP(const char* name, uint32_t x, uint32_t y) {
  FrameworkName file;
  if (!name) return;
  // Only these two spellings count as an extension; a mixed one such as ".Mcg" does not.
  if (!std::strstr(name, ".MCG") && !std::strstr(name, ".mcg")) {
    FrameworkName upper;
    if (!AppendUnlessPresent(name, ".MCG", upper)) return;
    if (!(Found(upper) ? AppendUnlessPresent(name, ".mcg", file) : AppendUnlessPresent(name, "", file))) return;
  } else if (!AppendUnlessPresent(name, "", file)) {
    return;
  }
  MediaInfo info{};
  // On this exit the surface is still null and the position 0, so RegionAt answers 0.
  if (!Found(file) || Framework().resource->GetMediaInfo(file, &info) != 0) return;
  if (Framework().surface->CreateSurface(&surface_, int32_t(info.width), int32_t(info.height), kSurfaceArgb) != 0) {
    surface_ = nullptr;
    return;
  }
  Decode(file);
  x_ = x;
  y_ = y;
}

int _CLICKMAP::Reload(const char* name, uint32_t x, uint32_t y) {
  FrameworkName file;
  // Either spelling of the extension names a picture, as in the constructor.
  const bool named = name && (std::strstr(name, ".MCG") || std::strstr(name, ".mcg"));
  if (!(named ? AppendUnlessPresent(name, "", file) : AppendUnlessPresent(name, ".MCG", file))) return 1;
  MediaInfo info{};
  // Checked before anything is changed, which is what keeps the old picture and position when the
  // new one is not found.
  if (!Found(file) || Framework().resource->GetMediaInfo(file, &info) != 0) return 1;
  uint32_t current[3] = {};
  _ISurface* surfaces = Framework().surface;
  // A surface of the same size is reused and decoded over; any other size needs a new one.
  if (!surface_ || surfaces->GetSurfaceInfo(surface_, current) != 0 || current[0] != info.width ||
      current[1] != info.height) {
    if (surface_) surfaces->DestroySurface(surface_);
    if (surfaces->CreateSurface(&surface_, int32_t(info.width), int32_t(info.height), kSurfaceArgb) != 0) {
      // The old surface is already destroyed, so the pointer must not keep its value.
      surface_ = nullptr;
      return 1;
    }
  }
  Decode(file);
  x_ = x;
  y_ = y;
  return 1;
}

int _CLICKMAP::RegionAt(uint32_t x, uint32_t y) {
  uint32_t info[3] = {};
  _ISurface* surfaces = Framework().surface;
  if (!surface_ || surfaces->GetSurfaceInfo(surface_, info) != 0) return 0;
  // Must come before the subtraction below, which would wrap around for a point left of or above
  // the map.
  if (!ClickMapContains(x_, y_, info[0], info[1], x, y)) return 0;
  // A rectangle of one pixel: with the map at (253, 281), the point (300, 300) locks (47, 19) to
  // (48, 20), so the locked data begins with the wanted pixel.
  const SurfaceRect pixel{int32_t(x - x_), int32_t(y - y_), int32_t(x - x_) + 1, int32_t(y - y_) + 1};
  LockInfo* lock = nullptr;
  if (surfaces->Lock(surface_, &lock, &pixel, kLockRead) != 0 || !lock) return 0;
  uint32_t colour = 0;
  std::memcpy(&colour, lock->pixels, 4);
  surfaces->Unlock(lock);
  return ClickRegionForColour(colour);
}

void _CLICKMAP::Release() {
  if (surface_) {
    LayerInfo shown{};
    // A layer showing this surface is deleted first, so that none is left pointing at a destroyed
    // surface.
    if (Framework().videoLayer->GetLayerInfoBySurface(surface_, &shown) == 0) {
      Framework().videoLayer->DeleteLayer(uint32_t(shown.number));
    }
    Framework().surface->DestroySurface(surface_);
  }
  surface_ = nullptr;
  x_ = y_ = 0;
}
