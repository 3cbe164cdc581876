/*
 * Edits 32-bit pixels in place, copies them mirrored, tests one for opacity and packs a view into
 * a BMP file. The rectangle edits share one loop, ForEachPixel, which clips first and then passes
 * each pixel word through a small function, so a new edit needs only such a function. The filter
 * and HSL functions for one pixel touch no surface. MirrorRows does not clip: its size must fit
 * both surfaces.
 */
#include "game/system/pixel_operations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// memcpy avoids alignment and aliasing trouble; on a little-endian machine the four bytes read as
// 0xAARRGGBB.
uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

template <typename PixelOp>
void ForEachPixel(const PixelView32& view, const PixelRect& rect, PixelOp op) {
  const PixelRect r = ClipToSurface(rect, view.width, view.height);
  for (int32_t y = r.y; y < r.y + r.height; ++y) {
    uint8_t* row = view.pixels + int64_t(y) * view.pitch;
    for (int32_t x = r.x; x < r.x + r.width; ++x) {
      Store(row + x * 4, op(Load(row + x * 4)));
    }
  }
}

constexpr uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
constexpr uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
constexpr uint32_t Blue(uint32_t p) { return p & 0xFF; }
constexpr uint32_t WithColour(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b) {
  return (pixel & 0xFF000000u) | r << 16 | g << 8 | b;
}

}  // namespace

PixelRect ClipToSurface(const PixelRect& rect, int32_t width, int32_t height) {
  if (rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0) {
    return {0, 0, width, height};
  }
  // Sums are taken in 64 bits so that x + width cannot overflow. With x = -10 and width 30 on a
  // surface 100 wide, left is 0 and right 20, leaving a width of 20.
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
  const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
  if (right <= left || bottom <= top) {
    return {0, 0, 0, 0};  // nothing of it inside: empty, never the whole
  }
  return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

void FillRect(const PixelView32& view, uint32_t colour, const PixelRect& rect) {
  ForEachPixel(view, rect, [colour](uint32_t p) { return (p & 0xFF000000u) | (colour & 0xFFFFFF); });
}

void SetAlphaRect(const PixelView32& view, uint8_t alpha, const PixelRect& rect) {
  ForEachPixel(view, rect, [alpha](uint32_t p) { return (p & 0xFFFFFF) | uint32_t(alpha) << 24; });
}

void ColourKeyToAlpha(const PixelView32& view, uint32_t colour) {
  // The all-zero rectangle selects the whole surface.
  ForEachPixel(view, {0, 0, 0, 0}, [colour](uint32_t p) {
    return (p & 0xFFFFFF) | ((p & 0xFFFFFF) == (colour & 0xFFFFFF) ? 0 : 0xFF000000u);
  });
}

uint32_t ColourFilterPixel(uint32_t pixel, uint32_t flags) {
  uint32_t r = Red(pixel), g = Green(pixel), b = Blue(pixel);
  uint32_t l = 0;
  // Brightness is taken once from the untouched pixel, so the tone filters do not build on each
  // other: with warm grey and sepia both set, sepia overwrites the warm result.
  if (flags & (kFilterWarmGrey | kFilterSepia)) {
    l = uint32_t(0.586611 * g + 0.298912 * r + 0.114478 * b);
  } else if (flags & (kFilterCoolGrey | kFilterNegative)) {
    l = ((g * 151) >> 8) + ((r * 78) >> 8) + ((b * 29) >> 8);
  }
  if (flags & kFilterWarmGrey) {
    r = std::min(l + 40, 255u);
    g = l;
    // The test keeps the unsigned subtraction from wrapping for dark pixels.
    b = l >= 20 ? l - 20 : 0;
  }
  if (flags & kFilterSepia) {
    r = l * 240 / 255;
    g = l * 200 / 255;
    b = l * 145 / 255;
  }
  if (flags & kFilterCoolGrey) {
    r = l;
    g = b = (l * 240) >> 8;
  }
  // Works on whatever the tone filters left. Sepia plus negative at brightness 100 gives 94, 78,
  // 56 and then 161, 177, 199.
  if (flags & kFilterNegative) {
    r = 255 - r;
    g = 255 - g;
    b = 255 - b;
  }
  return WithColour(pixel, r, g, b);
}

void ColourFilter(const PixelView32& view, const PixelRect& rect, uint32_t flags) {
  ForEachPixel(view, rect, [flags](uint32_t p) { return ColourFilterPixel(p, flags); });
}

namespace {

// One channel's value along the hue circle: it climbs from m1 to m2 over 0 to 60 degrees, holds
// until 180, falls back by 240 and stays at m1. The hue is wrapped once only, enough for 0 to 360
// shifted by 120 either way.
float HslValue(float m1, float m2, float h) {
  if (h < 0.0f) {
    h += 360.0f;
  } else if (h > 360.0f) {
    h -= 360.0f;
  }
  if (h < 60.0f) {
    return m1 + (m2 - m1) * h / 60.0f;
  }
  if (h < 180.0f) {
    return m2;
  }
  if (h < 240.0f) {
    return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  }
  return m1;
}

}  // namespace

uint32_t AdjustHslPixel(uint32_t pixel, int32_t hue, int32_t saturation, int32_t lightness) {
  const float r = float(Red(pixel)) / 255.0f;
  const float g = float(Green(pixel)) / 255.0f;
  const float b = float(Blue(pixel)) / 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  float h = 0.0f, s = 0.0f, l = (max + min) / 2.0f;
  // A grey pixel has no hue and would divide by zero here; it keeps hue and saturation 0.
  if (max != min) {
    const float d = max - min;
    s = l <= 0.5f ? d / (max + min) : d / (2.0f - max - min);
    const float rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
    // The largest channel picks the sector: red around 0, green around 120, blue around 240
    // degrees. Pure blue has rc = gc = 1 and bc = 0, giving 4, hence 240.
    h = r == max ? bc - gc : g == max ? 2.0f + rc - bc : 4.0f + gc - rc;
    h *= 60.0f;
    if (h < 0.0f) {
      h += 360.0f;
    }
  }
  s *= 100.0f;
  l *= 100.0f;
  if (hue != -1) h = float(hue);
  if (saturation != -1) s = float(saturation);
  if (lightness != -1) l = float(lightness);
  const float ll = l / 100.0f, ss = s / 100.0f;
  // m2 is the highest and m1 the lowest channel value. Lightness 50 with saturation 100 gives 1
  // and 0; saturation 0 makes them equal, so a new hue alone leaves a grey pixel grey.
  const float m2 = ll <= 0.5f ? ll * (1.0f + ss) : ll + ss - ll * ss;
  const float m1 = 2.0f * ll - m2;
  auto byte = [](float v) { return uint32_t(std::clamp(std::trunc(v * 255.0f), 0.0f, 255.0f)); };
  return WithColour(pixel, byte(HslValue(m1, m2, h + 120.0f)), byte(HslValue(m1, m2, h)),
                    byte(HslValue(m1, m2, h - 120.0f)));
}

void AdjustHsl(const PixelView32& view, const PixelRect& rect, int32_t hue, int32_t saturation,
               int32_t lightness) {
  ForEachPixel(view, rect,
               [=](uint32_t p) { return AdjustHslPixel(p, hue, saturation, lightness); });
}

// The two views must not share rows: the left half would be overwritten before it is read.
void MirrorRows(const PixelView32& destination, const PixelView32& source, int32_t width,
                int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* to = destination.pixels + int64_t(y) * destination.pitch;
    const uint8_t* from = source.pixels + int64_t(y) * source.pitch;
    for (int32_t i = 0; i < width; ++i) {
      Store(to + i * 4, Load(from + (width - 1 - i) * 4));
    }
  }
}

int IsOpaqueAt(const PixelView32& view, uint32_t x, uint32_t y) {
  // Negative coordinates arrive as huge unsigned values, so this one test rejects them too.
  if (x >= uint32_t(view.width) || y >= uint32_t(view.height)) {
    return 0;
  }
  return (Load(view.pixels + int64_t(y) * view.pitch + int64_t(x) * 4) >> 24) == 0xFF ? 1 : 0;
}

// Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16.
uint32_t BmpRowBytes(int32_t width) { return (uint32_t(width) * 3 + 3) & ~3u; }

namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const PixelView32& view) {
  const uint32_t rowBytes = BmpRowBytes(view.width);
  // 54 is the 14-byte file header plus the 40-byte info header. The buffer starts zeroed, which
  // also settles the row padding and the header fields not set below.
  const uint32_t size = 54 + uint32_t(view.height) * rowBytes;
  std::vector<uint8_t> file(size, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(&file[2], size);
  Put32(&file[10], 54);
  Put32(&file[14], 40);
  Put32(&file[18], uint32_t(view.width));
  Put32(&file[22], uint32_t(view.height));
  Put16(&file[26], 1);
  Put16(&file[28], 24);
  for (int32_t y = 0; y < view.height; ++y) {
    const uint8_t* from = view.pixels + int64_t(y) * view.pitch;
    // The top row goes last: for a 5 by 2 view it starts at 54 + 16 = 70.
    uint8_t* to = &file[54 + size_t(view.height - 1 - y) * rowBytes];
    for (int32_t x = 0; x < view.width; ++x) {
      std::memcpy(to + x * 3, from + x * 4, 3);  // blue, green, red
    }
  }
  return file;
}
