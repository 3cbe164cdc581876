/*
 * Rebuilds colours from three stored planes, Y, U and V one after the other, and hands them to the
 * PixelRows from the top row down. The first row is taken as stored; later ones are predicted from
 * the row above, singly or in pairs as PairAt decides. NextUnit does one step and Wait works out
 * how much of the planes the following one needs, while Finish runs through all that is left.
 */
#include "codecs/image/colour_transform.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace picture {
namespace {

using colour_lanes::Colours;
using colour_lanes::Load;
using colour_lanes::Offset;
using colour_lanes::Predicted;
using colour_lanes::RowPair;
using colour_lanes::StoredRow;
using colour_lanes::StoreLow;

void FirstRow(const StoredRow& row, size_t width, uint64_t* out) {
  for (size_t x = 0; x < width; ++x) StoreLow(out + x, row.At(x));
}

// The rows above and out must be different memory: above's pixel x - 1 is still read after out's
// has been written.
void OneRow(const StoredRow& row, size_t width, const uint64_t* above, uint64_t* out) {
  __m128i left = row.At(0);
  StoreLow(out, left);
  for (size_t x = 1; x < width; ++x) {
    left = Predicted(Offset(row.At(x)), left, Load(above + x), Load(above + x - 1));
    StoreLow(out + x, left);
  }
}

// At width 2 the loop does not run: PairStart does three of the four pixels and PairEnd the last.
void TwoRows(const RowPair& pair, size_t width) {
  colour_lanes::PairValues values = colour_lanes::PairStart(pair);
  for (size_t x = 2; x < width; ++x) colour_lanes::PairColumn(pair, x, values);
  colour_lanes::PairEnd(pair, width, values);
}

void ConvertLine(const uint64_t* line, size_t width, uint32_t* colours) {
  size_t x = 0;
  for (; x + 2 <= width; x += 2)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(colours + x),
                     Colours(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x))));
  // An odd width leaves one pixel: at width 5 the loop does 0 to 3 and this does 4.
  if (x < width) colours[x] = uint32_t(_mm_cvtsi128_si32(Colours(Load(line + x))));
}

}  // namespace

// The three row pointers share lines_ and build on one another, so the members must be declared in
// this order. Later swaps exchange pointers, not pixels.
ColourPass::ColourPass(const uint8_t* planes, const DecodeJob& job, PixelRows& rows)
    : planes_(planes),
      rows_(rows),
      width_(size_t(job.width)),
      height_(size_t(job.height)),
      lines_(width_ * 3),
      colours_(width_),
      secondColours_(width_),
      above_(lines_.data()),
      spare_(above_ + width_),
      second_(spare_ + width_),
      column_(width_) {
  Wait();
}

StoredRow ColourPass::Stored(size_t row) const {
  const size_t area = width_ * height_;
  const uint8_t* y = planes_ + row * width_;
  return {y, y + area, y + 2 * area};
}

RowPair ColourPass::PairOf(size_t row) {
  return {Stored(row), Stored(row + 1), above_, second_, colours_.data(), secondColours_.data()};
}

void ColourPass::Emit(const uint64_t* line) {
  ConvertLine(line, width_, colours_.data());
  rows_.ColourRow(colours_.data());
}

void ColourPass::Wait() {
  if (row_ >= height_ || rows_.Done()) {
    over_ = true;
    // The highest address, so that no further step falls due.
    nextStep_ = UINTPTR_MAX;
    return;
  }
  const size_t end = row_ + (row_ > 0 && PairAt(row_) ? 2 : 1);
  // One past the last V byte the next unit reads; V is the last plane. For 100 x 50 pixels, row 0
  // needs 10,100 bytes, and a pair at row 1 needs 10,300.
  const uint8_t* needed = planes_ + 2 * width_ * height_ + end * width_;
  nextStep_ = std::max(nextStep_, reinterpret_cast<uintptr_t>(needed));
}

void ColourPass::ClosePair() {
  rows_.ColourRow(colours_.data());
  rows_.ColourRow(secondColours_.data());
  // The lower row's values become the row above for the next unit; the upper row's were not kept.
  std::swap(above_, second_);
  row_ += 2;
  Wait();
}

void ColourPass::NextUnit() {
  if (over_) return;
  if (pairOpen_) {
    // The columns from 2 on must have been done by now, as values_ has to hold the last one.
    colour_lanes::PairEnd(pair_, width_, values_);
    pairOpen_ = false;
    ClosePair();
    return;
  }
  if (row_ == 0) {
    FirstRow(Stored(0), width_, above_);
    Emit(above_);
    row_ = 1;
  } else if (PairAt(row_)) {
    pair_ = PairOf(row_);
    values_ = colour_lanes::PairStart(pair_);
    column_ = 2;
    pairOpen_ = true;
    // Leaves without Wait, because row_ moves on only when the pair is closed. Until then colours_
    // holds the pair's first row and must not be reused.
    return;
  } else {
    OneRow(Stored(row_), width_, above_, spare_);
    Emit(spare_);
    std::swap(above_, spare_);
    ++row_;
  }
  Wait();
}

bool ColourPass::Finish() {
  while (!over_) {
    // An open pair has to be ended before a new one starts, and the first row and single rows have
    // no pair loop.
    if (pairOpen_ || row_ == 0 || !PairAt(row_)) {
      Advance();
      continue;
    }
    // Whole pairs in one loop, as stored planes always take them.
    TwoRows(PairOf(row_), width_);
    ClosePair();
  }
  return rows_.Done();
}

bool TransformPlanes(const uint8_t* planes, const DecodeJob& job, PixelRows& rows) {
  return ColourPass(planes, job, rows).Finish();
}

}  // namespace picture
