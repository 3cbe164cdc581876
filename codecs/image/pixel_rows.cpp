#include "codecs/image/pixel_rows.h"

#include <algorithm>

namespace picture {

PixelRows::PixelRows(const DecodeJob& job, bool palette, bool alpha)
    : job_(job), palette_(palette), alpha_(alpha ? job.alpha : nullptr), out_(job.destination) {
  // Rows above the picture (a negative source offset) have no data.
  if (job.source.top < 0) out_ += size_t(-job.source.top) * size_t(job.pitch);
}

namespace {

inline uint32_t Triple(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

}  // namespace

uint32_t PixelRows::RowStride() const {
  const uint32_t bytes = RowBytes();
  return job_.padRows ? bytes + (4 - bytes % 4) % 4 : bytes;
}

void PixelRows::Row(const uint8_t* values) {
  const int32_t y = row_++;
  const SourceRect& rect = job_.source;
  if (y < rect.top || y >= rect.bottom) return;
  // Pixels left of the picture (a negative source offset) have no data.
  const int32_t first = std::max(rect.left, 0);
  const int32_t last = std::min(rect.right, job_.width);
  uint32_t* out = reinterpret_cast<uint32_t*>(out_);
  const int32_t left = rect.left;
  const uint8_t* alpha = alpha_ ? alpha_ + size_t(y) * size_t(job_.width) : nullptr;
  const int32_t key = job_.colourKey;
  if (palette_) {
    const uint32_t* palette = job_.palette;
    for (int32_t x = first; x < last; ++x) {
      const uint8_t index = values[x];
      if (int32_t(index) == key) continue;
      const uint32_t a = alpha ? uint32_t(alpha[x]) << 24 : 0xFF000000u;
      out[x - left] = a | (palette[index] & 0xFFFFFF);
    }
  } else if (!alpha && key == kNoColourKey) {
    for (int32_t x = first; x < last; ++x) out[x - left] = 0xFF000000u | Triple(values + 3 * x);
  } else {
    for (int32_t x = first; x < last; ++x) {
      const uint32_t colour = Triple(values + 3 * x);
      if (int32_t(colour) == key) continue;
      const uint32_t a = alpha ? uint32_t(alpha[x]) << 24 : 0xFF000000u;
      out[x - left] = a | colour;
    }
  }
  out_ += job_.pitch;
}

}  // namespace picture
