#pragma once
// A picture the player never sees, placed over the screen: the colour of its
// pixel under a point names region 1 to 60 (click_map_colours.h).
#include <cstdint>

#include "plugin/media.h"

class _CLICKMAP {
 public:
  // A missing picture leaves the map without surface: region 0 everywhere.
  _CLICKMAP(const char* name, uint32_t x, uint32_t y);
  _CLICKMAP(const _CLICKMAP&) = delete;
  _CLICKMAP& operator=(const _CLICKMAP&) = delete;
  ~_CLICKMAP() { Release(); }

  // 1; a picture not found leaves the map as it was.
  int Reload(const char* name, uint32_t x, uint32_t y);
  // 1..60, or 0.
  int RegionAt(uint32_t x, uint32_t y);
  void SetPosition(uint32_t x, uint32_t y) {
    x_ = x;
    y_ = y;
  }
  void Release();

 private:
  bool Decode(const char* name);

  uint32_t x_ = 0;
  uint32_t y_ = 0;
  _MEDIARESOURCE* surface_ = nullptr;
};
