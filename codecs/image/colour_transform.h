#pragma once
// The colour-transform writer: planes Y, U, V of width x height bytes, each
// predicted (the first row and column as stored, every other byte as
// X - Paeth + 128 over its left, upper and upper-left neighbours), converted
// with the inverse reversible colour transform of JPEG 2000, chroma offset
// 128.
#include <cstdint>
#include <vector>

#include "codecs/image/colour_lanes.h"
#include "codecs/image/decode_job.h"
#include "codecs/image/pixel_rows.h"

namespace picture {

// The transform as a pass that can also run beside the decoding of the V
// plane, as the side task of DecodePlaneBeside: row r needs only row r of
// each plane. The first row goes alone, then rows two at a time, a lone last
// row alone.
class ColourPass {
 public:
  // planes: Y, U and V one after another; while the pass steps, the V plane
  // is still being written.
  ColourPass(const uint8_t* planes, const DecodeJob& job, PixelRows& rows);

  // decoded: the end of the V bytes decoded so far. Runs one column of the
  // current rows once all their bytes are decoded, at most every second
  // byte: a pair of rows then takes about as many bytes as the next two
  // rows hold, and the pass keeps pace two rows behind.
  void Step(const uint8_t* decoded) {
    if (reinterpret_cast<uintptr_t>(decoded) < nextStep_) return;
    nextStep_ += 2;
    Advance();
  }

  // With every plane decoded, runs the rest of the pass; answers rows.Done().
  bool Finish();

 private:
  void Advance() {
    if (column_ < width_) {
      colour_lanes::PairColumn(pair_, column_, values_);
      ++column_;
    } else {
      NextUnit();
    }
  }
  // Ends the open pair, or starts the next row or pair.
  void NextUnit();
  // Emits the pair's rows; its second's values become the row above.
  void ClosePair();
  // Sets where the decoded bytes must reach for the rows from row_ to start,
  // or ends the pass.
  void Wait();
  // Whether rows row and row + 1 (below the first) go as a pair.
  bool PairAt(size_t row) const { return row + 1 < height_ && width_ >= 2; }
  colour_lanes::RowPair PairOf(size_t row);
  colour_lanes::StoredRow Stored(size_t row) const;
  void Emit(const uint64_t* line);

  const uint8_t* planes_;
  PixelRows& rows_;
  const size_t width_, height_;
  std::vector<uint64_t> lines_;
  std::vector<uint32_t> colours_, secondColours_;
  uint64_t* above_;  // the values of the row above row_
  uint64_t* spare_;  // a lone row's values
  uint64_t* second_;  // a pair's second row's values
  size_t row_ = 0;  // the first row not yet emitted
  size_t column_;  // the open pair's next column; width_ when none is open
  bool pairOpen_ = false;
  bool over_ = false;  // every row emitted, or the rectangle complete
  colour_lanes::RowPair pair_{};
  colour_lanes::PairValues values_{};
  uintptr_t nextStep_ = 0;  // the decoded end from which Step runs
};

// Converts the planes, stored one after another, into rows until the source
// rectangle is complete; answers rows.Done().
bool TransformPlanes(const uint8_t* planes, const DecodeJob& job, PixelRows& rows);

}  // namespace picture
