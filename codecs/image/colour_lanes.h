#pragma once
// The vector steps of the colour transform (colour_transform.h). A pixel's Y,
// U and V are the 16-bit lanes 0 to 2 of a vector half (lane 3 stays 0), so
// that the three planes' chains of left neighbours run side by side; two rows
// are predicted together, one pixel apart, in the two halves.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace picture::colour_lanes {

inline __m128i Absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// PNG's Paeth predictor: of left, up and upLeft the one nearest to
// left + up - upLeft, ties going to left, then up.
inline __m128i Paeth(__m128i left, __m128i up, __m128i upLeft) {
  const __m128i toUp = _mm_sub_epi16(left, upLeft), toLeft = _mm_sub_epi16(up, upLeft);
  const __m128i distanceLeft = Absolute(toLeft), distanceUp = Absolute(toUp);
  const __m128i distanceUpLeft = Absolute(_mm_add_epi16(toLeft, toUp));
  const __m128i nearest = _mm_min_epi16(distanceLeft, _mm_min_epi16(distanceUp, distanceUpLeft));
  return Select(_mm_cmpeq_epi16(distanceLeft, nearest), left,
                Select(_mm_cmpeq_epi16(distanceUp, nearest), up, upLeft));
}

// The stored byte less 128 plus the prediction, modulo 256; the stored
// bytes' offset is added apart, off the chain of left neighbours.
inline __m128i Predicted(__m128i offsetStored, __m128i left, __m128i up, __m128i upLeft) {
  return _mm_and_si128(_mm_add_epi16(offsetStored, Paeth(left, up, upLeft)), _mm_set1_epi16(0xFF));
}

inline __m128i Offset(__m128i stored) { return _mm_add_epi16(stored, _mm_set1_epi16(-128)); }

inline __m128i Load(const uint64_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void StoreLow(uint64_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
// A store of the high half (movhps), which takes no shuffle.
inline void StoreHigh(uint64_t* p, __m128i v) { _mm_storeh_pi(reinterpret_cast<__m64*>(p), _mm_castsi128_ps(v)); }

// One picture row's stored bytes in the three planes.
struct StoredRow {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;

  // Pixel x in the low half.
  __m128i At(size_t x) const {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(uint32_t(y[x]) | uint32_t(u[x]) << 8 | uint32_t(v[x]) << 16)),
                             _mm_setzero_si128());
  }
};

// The colours of the pixels in the two halves of yuv, packed into the low 8
// bytes as 0x00RRGGBB: G = Y - ((U + V - 256) >> 2), B = U + G - 128,
// R = V + G - 128, modulo 256. Lane 3 of yuv is not read.
inline __m128i Colours(__m128i yuv) {
  const __m128i lane0 = _mm_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Lane 0 of each half: U + V, then G, which goes to every lane of its half.
  const __m128i sum = _mm_add_epi16(_mm_srli_epi64(yuv, 16), _mm_srli_epi64(yuv, 32));
  const __m128i g = _mm_sub_epi16(yuv, _mm_srai_epi16(_mm_sub_epi16(sum, _mm_set1_epi16(256)), 2));
  const __m128i gggg = _mm_shufflehi_epi16(_mm_shufflelo_epi16(g, 0), 0);
  // U, 0, V, 0 in each half.
  const __m128i uv = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(yuv, 16), lane0),
                                  _mm_and_si128(yuv, _mm_setr_epi16(0, 0, -1, 0, 0, 0, -1, 0)));
  const __m128i chroma = _mm_setr_epi16(-128, 0, -128, 0, -128, 0, -128, 0);
  const __m128i bgr = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(uv, gggg), chroma),
                                    _mm_setr_epi16(0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0));
  return _mm_packus_epi16(bgr, bgr);
}

// The colour of the pixel in the low half of yuv.
inline uint32_t Colour(__m128i yuv) { return uint32_t(_mm_cvtsi128_si32(Colours(yuv))); }

// Rows first and second (width 2 or more) below above, predicted together:
// the low half holds first's pixel x, the high half second's pixel x - 1,
// whose left, upper and upper-left neighbours are then the halves of the
// vectors before. Their colours go to colourA and colourB on the way, off the
// chain of neighbours; only second's values are kept, in below, as the next
// rows' above.
struct RowPair {
  StoredRow first, second;
  const uint64_t* above;
  uint64_t* below;
  uint32_t* colourA;
  uint32_t* colourB;
};

// The values carried from one column of a pair to the next.
struct PairValues {
  __m128i value;  // first's x - 1, second's x - 2
  __m128i older;  // low half: first's x - 2
};

// Columns 0 and 1 of first and 0 of second.
inline PairValues PairStart(const RowPair& p) {
  const __m128i a0 = p.first.At(0);
  const __m128i a1 = Predicted(Offset(p.first.At(1)), a0, Load(p.above + 1), Load(p.above));
  const __m128i b0 = p.second.At(0);
  StoreLow(p.below, b0);
  p.colourA[0] = Colour(a0);
  p.colourA[1] = Colour(a1);
  p.colourB[0] = Colour(b0);
  return {_mm_unpacklo_epi64(a1, b0), a0};
}

// First's column x and second's x - 1, for x from 2 to width - 1.
inline void PairColumn(const RowPair& p, size_t x, PairValues& values) {
  const __m128i offsetStored = Offset(_mm_unpacklo_epi64(p.first.At(x), p.second.At(x - 1)));
  const __m128i left = values.value;
  const __m128i up = _mm_unpacklo_epi64(Load(p.above + x), left);
  const __m128i upLeft = _mm_unpacklo_epi64(Load(p.above + x - 1), values.older);
  // Kept in a local: the stores below may alias values for all the compiler knows.
  const __m128i value = Predicted(offsetStored, left, up, upLeft);
  values = {value, left};
  StoreHigh(p.below + x - 1, value);
  const __m128i colours = Colours(value);
  p.colourA[x] = uint32_t(_mm_cvtsi128_si32(colours));
  p.colourB[x - 1] = uint32_t(_mm_cvtsi128_si32(_mm_srli_epi64(colours, 32)));
}

// Second's last pixel: left is the high half, up and upper left the low halves.
inline void PairEnd(const RowPair& p, size_t width, const PairValues& values) {
  const __m128i last = Predicted(Offset(p.second.At(width - 1)), _mm_unpackhi_epi64(values.value, values.value),
                                 values.value, values.older);
  StoreLow(p.below + width - 1, last);
  p.colourB[width - 1] = Colour(last);
}

}  // namespace picture::colour_lanes
