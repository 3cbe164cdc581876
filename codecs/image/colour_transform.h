#pragma once
// The colour-transform writer: planes Y, U, V of width x height bytes, each
// predicted (the first row and column as stored, every other byte as
// X - Paeth + 128 over its left, upper and upper-left neighbours), converted
// with the inverse reversible colour transform of JPEG 2000, chroma offset
// 128. Pixels are taken one at a time in row order, so that the last plane
// can be converted while it is still being decoded.
//
// A pixel's Y, U and V are the 16-bit lanes 0 to 2 of one vector (lane 3
// stays 0): the three planes' chains of left neighbours run side by side.
#include <emmintrin.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "codecs/image/decode_job.h"
#include "codecs/image/pixel_rows.h"

namespace picture {

class ColourTransform {
 public:
  // y and u: the whole first two planes; rows: where the pixels go.
  ColourTransform(const uint8_t* y, const uint8_t* u, const DecodeJob& job, PixelRows& rows)
      : y_(y), u_(u), width_(size_t(job.width)), height_(job.height), rows_(rows),
        lines_(width_ * 2), colours_(width_) {
    above_ = lines_.data();
    line_ = lines_.data() + width_;
  }

  // Takes the next pixel, whose stored V byte is v.
  void Pixel(uint8_t v) {
    if (done_) return;
    const size_t at = row_ * width_ + x_;
    __m128i value = _mm_unpacklo_epi8(
        _mm_cvtsi32_si128(int(uint32_t(y_[at]) | uint32_t(u_[at]) << 8 | uint32_t(v) << 16)), _mm_setzero_si128());
    if (row_ > 0 && x_ > 0) {
      const __m128i up = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above_ + x_));
      const __m128i upLeft = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above_ + x_ - 1));
      value = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(value, Paeth(left_, up, upLeft)), _mm_set1_epi16(-128)),
                            _mm_set1_epi16(0xFF));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(line_ + x_), value);
    colours_[x_] = Colour(value);
    left_ = value;
    if (++x_ < width_) return;
    rows_.ColourRow(colours_.data());
    std::swap(above_, line_);
    x_ = 0;
    done_ = ++row_ == size_t(height_) || rows_.Done();
  }

  // Every row of the source rectangle has been written.
  bool Done() const { return rows_.Done(); }

 private:
  static __m128i Absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

  static __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
  }

  // PNG's Paeth predictor: of left, up and upLeft the one nearest to
  // left + up - upLeft, ties going to left, then up.
  static __m128i Paeth(__m128i left, __m128i up, __m128i upLeft) {
    const __m128i toUp = _mm_sub_epi16(left, upLeft), toLeft = _mm_sub_epi16(up, upLeft);
    const __m128i distanceLeft = Absolute(toLeft), distanceUp = Absolute(toUp);
    const __m128i distanceUpLeft = Absolute(_mm_add_epi16(toLeft, toUp));
    const __m128i nearest = _mm_min_epi16(distanceLeft, _mm_min_epi16(distanceUp, distanceUpLeft));
    return Select(_mm_cmpeq_epi16(distanceLeft, nearest), left,
                  Select(_mm_cmpeq_epi16(distanceUp, nearest), up, upLeft));
  }

  // G = Y - ((U + V - 256) >> 2), B = U + G - 128, R = V + G - 128, modulo
  // 256. Answers 0xRRGGBB.
  static uint32_t Colour(__m128i yuv) {
    const __m128i sum = _mm_add_epi16(_mm_shufflelo_epi16(yuv, _MM_SHUFFLE(3, 3, 3, 1)),
                                      _mm_shufflelo_epi16(yuv, _MM_SHUFFLE(3, 3, 3, 2)));
    const __m128i g = _mm_sub_epi16(yuv, _mm_srai_epi16(_mm_sub_epi16(sum, _mm_set1_epi16(256)), 2));
    const __m128i ggg = _mm_and_si128(_mm_shufflelo_epi16(g, _MM_SHUFFLE(3, 0, 0, 0)),
                                      _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0));
    // Lanes U, 0, V, 0, less 128 in lanes 0 and 2.
    const __m128i uv = _mm_shufflelo_epi16(_mm_and_si128(yuv, _mm_setr_epi16(0, -1, -1, 0, 0, 0, 0, 0)),
                                           _MM_SHUFFLE(3, 2, 3, 1));
    const __m128i bgr = _mm_add_epi16(_mm_add_epi16(uv, ggg), _mm_setr_epi16(-128, 0, -128, 0, 0, 0, 0, 0));
    const __m128i bytes = _mm_and_si128(bgr, _mm_set1_epi16(0xFF));
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(bytes, bytes)));
  }

  const uint8_t* y_;
  const uint8_t* u_;
  const size_t width_;
  const int32_t height_;
  PixelRows& rows_;
  std::vector<uint64_t> lines_;    // two lines of reconstructed lanes
  std::vector<uint32_t> colours_;  // the row being converted
  uint64_t* above_;
  uint64_t* line_;
  __m128i left_ = _mm_setzero_si128();
  size_t row_ = 0, x_ = 0;
  bool done_ = false;
};

}  // namespace picture
