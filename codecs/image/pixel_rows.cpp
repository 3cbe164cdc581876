#include "codecs/image/pixel_rows.h"

#include <algorithm>

namespace picture {

PixelRows::PixelRows(const DecodeJob& job, bool palette, bool alpha)
    : job_(job), palette_(palette), alpha_(alpha ? job.alpha : nullptr), out_(job.destination) {
  // Rows above the picture (a negative source offset) have no data.
  if (job.source.top < 0) out_ += size_t(-job.source.top) * size_t(job.pitch);
  if (palette)
    for (int i = 0; i < 256; ++i) opaque_[i] = 0xFF000000u | (job.palette[i] & 0xFFFFFF);
}

uint32_t PixelRows::RowStride() const {
  const uint32_t bytes = RowBytes();
  return job_.padRows ? bytes + (4 - bytes % 4) % 4 : bytes;
}

// The rectangle is checked once per row; the loops below only choose between
// alpha and colour key, which stay the same for the whole picture.
template <typename KeyAt, typename ColourAt>
void PixelRows::Write(KeyAt keyAt, ColourAt colourAt) {
  const int32_t y = row_++;
  const SourceRect& rect = job_.source;
  if (y < rect.top || y >= rect.bottom) return;
  // Pixels left of the picture (a negative source offset) have no data.
  const int32_t first = std::max(rect.left, 0);
  const int32_t last = std::min(rect.right, job_.width);
  uint32_t* out = reinterpret_cast<uint32_t*>(out_);
  const int32_t left = rect.left;
  const int32_t key = job_.colourKey;
  if (alpha_) {
    const uint8_t* alpha = alpha_ + size_t(y) * size_t(job_.width);
    for (int32_t x = first; x < last; ++x)
      if (keyAt(x) != key) out[x - left] = uint32_t(alpha[x]) << 24 | (colourAt(x) & 0xFFFFFF);
  } else if (key != kNoColourKey) {
    for (int32_t x = first; x < last; ++x)
      if (keyAt(x) != key) out[x - left] = 0xFF000000u | colourAt(x);
  } else {
    for (int32_t x = first; x < last; ++x) out[x - left] = 0xFF000000u | colourAt(x);
  }
  out_ += job_.pitch;
}

void PixelRows::Row(const uint8_t* values) {
  if (palette_) {
    Write([&](int32_t x) { return int32_t(values[x]); }, [&](int32_t x) { return opaque_[values[x]]; });
    return;
  }
  auto colourAt = [&](int32_t x) {
    const uint8_t* p = values + 3 * x;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  };
  Write([&](int32_t x) { return int32_t(colourAt(x)); }, colourAt);
}

void PixelRows::ColourRow(const uint32_t* colours) {
  Write([&](int32_t x) { return int32_t(colours[x]); }, [&](int32_t x) { return colours[x]; });
}

}  // namespace picture
