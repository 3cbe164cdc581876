#pragma once
// Writes decoded picture rows into 32-bit pixels: only the source rectangle,
// colour-keyed pixels left untouched, alpha from the companion or 0xFF.
#include <cstdint>

#include "codecs/image/decode_job.h"

namespace picture {

class PixelRows {
 public:
  // palette: rows hold palette indexes, else blue, green, red triples.
  PixelRows(const DecodeJob& job, bool palette, bool alpha);

  // Takes the next picture row; stored rows of the picture beyond the
  // rectangle are skipped.
  void Row(const uint8_t* values);
  // The same for a row of 0xRRGGBB colours (a 24-bit picture).
  void ColourRow(const uint32_t* colours);
  // Every row of the source rectangle has been written.
  bool Done() const { return row_ >= job_.source.bottom; }
  uint32_t RowBytes() const { return uint32_t(job_.width) * (palette_ ? 1u : 3u); }
  uint32_t RowStride() const;

 private:
  template <typename KeyAt, typename ColourAt>
  void Write(KeyAt keyAt, ColourAt colourAt);

  const DecodeJob& job_;
  const bool palette_;
  const uint8_t* alpha_;
  uint8_t* out_;
  int32_t row_ = 0;
  uint32_t opaque_[256];  // the palette with alpha 0xFF, for palette rows
};

}  // namespace picture
