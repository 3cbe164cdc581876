#pragma once
// The game's pixel operations on locked 32-bit surfaces (bytes blue, green,
// red, alpha): fills, alpha edits, a colour key, colour filters, hue,
// saturation and lightness replacement, a mirror, an opacity test and 24-bit
// BMP files. Colours are 0xRRGGBB.
#include <cstdint>
#include <vector>

struct PixelView32 {
  uint8_t* pixels;  // the top-left pixel
  int32_t pitch;    // bytes per row
  int32_t width, height;
};

struct PixelRect {
  int32_t x, y, width, height;  // all 0: the whole surface
};

// The rectangle inside the surface; all-zero means the whole surface, and a
// rectangle reaching past an edge is cut there.
PixelRect ClipToSurface(const PixelRect& rect, int32_t width, int32_t height);

// Colour bytes of the rectangle; alpha kept.
void FillRect(const PixelView32& view, uint32_t colour, const PixelRect& rect);
// Alpha bytes of the rectangle.
void SetAlphaRect(const PixelView32& view, uint8_t alpha, const PixelRect& rect);
// Alpha 0 where the colour matches, 255 elsewhere.
void ColourKeyToAlpha(const PixelView32& view, uint32_t colour);

// Bit 0 warm grey, bit 1 sepia, bit 2 cool grey, bit 3 negative, applied in
// that order to one pixel; alpha kept.
inline constexpr uint32_t kFilterWarmGrey = 1;
inline constexpr uint32_t kFilterSepia = 2;
inline constexpr uint32_t kFilterCoolGrey = 4;
inline constexpr uint32_t kFilterNegative = 8;
uint32_t ColourFilterPixel(uint32_t pixel, uint32_t flags);
void ColourFilter(const PixelView32& view, const PixelRect& rect, uint32_t flags);

// Hue in degrees, saturation and lightness in percent; -1 keeps a component.
uint32_t AdjustHslPixel(uint32_t pixel, int32_t hue, int32_t saturation, int32_t lightness);
void AdjustHsl(const PixelView32& view, const PixelRect& rect, int32_t hue, int32_t saturation,
               int32_t lightness);

// Each destination row takes the source row read right to left.
void MirrorRows(const PixelView32& destination, const PixelView32& source, int32_t width,
                int32_t height);

// 1 when the pixel at (x, y) is inside and fully opaque, else 0.
int IsOpaqueAt(const PixelView32& view, uint32_t x, uint32_t y);

// A bottom-up 24-bit BMP file of the view.
uint32_t BmpRowBytes(int32_t width);
std::vector<uint8_t> EncodeBmp24(const PixelView32& view);
