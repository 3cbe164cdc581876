#pragma once
// Pictures and surfaces for the picture codec tests: RGBA images made by
// code, and 32-bit surfaces in plain memory with guard bytes around the
// pixels and in every row's tail.
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecs/image/acd_decoder.h"
#include "codecs/image/picture_requests.h"
#include "codecs/image/writer/picture_writer.h"

namespace picturetest {

inline constexpr uint8_t kGuard = 0xA5;
inline constexpr uint32_t kBackground = 0xFF102030;

// A picture of at most 24 colours (so that palette types take it) whose
// alpha bytes are levels an .acd stores exactly.
inline picturewriter::RgbaImage MakeImage(int32_t width, int32_t height, uint32_t seed = 1) {
  picturewriter::RgbaImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (int32_t i = 0; i < width * height; ++i) {
    const uint32_t c = (uint32_t(i) * 7 + seed) % 24;
    uint8_t* p = &image.pixels[size_t(i) * 4];
    p[0] = uint8_t(c * 11 + 3);
    p[1] = uint8_t(255 - c * 9);
    p[2] = uint8_t(c * c + seed);
    const uint32_t level = (uint32_t(i) * 13 + seed) % 100;
    p[3] = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : picture::AcdLevel(level);
  }
  return image;
}

inline uint32_t Argb(const picturewriter::RgbaImage& image, int32_t x, int32_t y, bool alpha) {
  const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
  return uint32_t(alpha ? p[3] : 0xFF) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

inline uint32_t Rgb(const picturewriter::RgbaImage& image, int32_t x, int32_t y) {
  return Argb(image, x, y, false) & 0xFFFFFF;
}

// A 32-bit surface of kBackground pixels inside guard bytes.
class GuardedSurface {
 public:
  static constexpr size_t kMargin = 64;
  static constexpr int32_t kTail = 3;  // guard pixels after each row

  GuardedSurface(int32_t width, int32_t height, uint32_t flags = 0x10004)
      : width_(width), height_(height), pitch_((width + kTail) * 4), flags_(flags),
        bytes_(kMargin * 2 + size_t(pitch_) * height, kGuard) {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) Set(x, y, kBackground);
  }

  picture::SurfaceView View() {
    return {bytes_.data() + kMargin, width_, height_, pitch_, flags_};
  }
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t v;
    std::memcpy(&v, bytes_.data() + kMargin + size_t(y) * pitch_ + size_t(x) * 4, 4);
    return v;
  }
  void Set(int32_t x, int32_t y, uint32_t v) {
    std::memcpy(bytes_.data() + kMargin + size_t(y) * pitch_ + size_t(x) * 4, &v, 4);
  }
  // No byte outside the visible pixels changed.
  bool GuardsIntact() const {
    for (size_t i = 0; i < kMargin; ++i)
      if (bytes_[i] != kGuard || bytes_[bytes_.size() - 1 - i] != kGuard) return false;
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t i = width_ * 4; i < pitch_; ++i)
        if (bytes_[kMargin + size_t(y) * pitch_ + i] != kGuard) return false;
    return true;
  }
  // Pixels outside [x0, x1) x [y0, y1) still hold the background.
  bool UntouchedOutside(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    for (int32_t y = 0; y < height_; ++y)
      for (int32_t x = 0; x < width_; ++x)
        if ((x < x0 || x >= x1 || y < y0 || y >= y1) && At(x, y) != kBackground) return false;
    return true;
  }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  int32_t width_, height_, pitch_;
  uint32_t flags_;
  std::vector<uint8_t> bytes_;
};

inline DecodeParams Params(int32_t x = 0, int32_t y = 0, uint32_t key = 0) {
  DecodeParams p{};
  p.x = x;
  p.y = y;
  p.key = key;
  return p;
}

}  // namespace picturetest
