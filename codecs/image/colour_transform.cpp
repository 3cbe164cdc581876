#include "codecs/image/colour_transform.h"

#include <emmintrin.h>

#include <utility>
#include <vector>

// A pixel's Y, U and V are the 16-bit lanes 0 to 2 of a vector half (lane 3
// stays 0), so that the three planes' chains of left neighbours run side by
// side; two rows are predicted together, one pixel apart, in the two halves.

namespace picture {
namespace {

__m128i Absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// PNG's Paeth predictor: of left, up and upLeft the one nearest to
// left + up - upLeft, ties going to left, then up.
__m128i Paeth(__m128i left, __m128i up, __m128i upLeft) {
  const __m128i toUp = _mm_sub_epi16(left, upLeft), toLeft = _mm_sub_epi16(up, upLeft);
  const __m128i distanceLeft = Absolute(toLeft), distanceUp = Absolute(toUp);
  const __m128i distanceUpLeft = Absolute(_mm_add_epi16(toLeft, toUp));
  const __m128i nearest = _mm_min_epi16(distanceLeft, _mm_min_epi16(distanceUp, distanceUpLeft));
  return Select(_mm_cmpeq_epi16(distanceLeft, nearest), left,
                Select(_mm_cmpeq_epi16(distanceUp, nearest), up, upLeft));
}

// The stored byte less 128 plus the prediction, modulo 256; the stored
// bytes' offset is added apart, off the chain of left neighbours.
__m128i Predicted(__m128i offsetStored, __m128i left, __m128i up, __m128i upLeft) {
  return _mm_and_si128(_mm_add_epi16(offsetStored, Paeth(left, up, upLeft)), _mm_set1_epi16(0xFF));
}

__m128i Offset(__m128i stored) { return _mm_add_epi16(stored, _mm_set1_epi16(-128)); }

__m128i Load(const uint64_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
void StoreLow(uint64_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
void StoreHigh(uint64_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_unpackhi_epi64(v, v)); }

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
// R = V + G - 128, modulo 256.
__m128i Colours(__m128i yuv) {
  const __m128i lane0 = _mm_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Lane 0 of each half: U + V, then G.
  const __m128i sum = _mm_add_epi16(_mm_srli_epi64(yuv, 16), _mm_srli_epi64(yuv, 32));
  const __m128i g =
      _mm_and_si128(_mm_sub_epi16(yuv, _mm_srai_epi16(_mm_sub_epi16(sum, _mm_set1_epi16(256)), 2)), lane0);
  // G in lanes 0 to 2 of each half, lane 3 left 0.
  const __m128i ggg = _mm_or_si128(g, _mm_or_si128(_mm_slli_epi64(g, 16), _mm_slli_epi64(g, 32)));
  // U, 0, V, 0 in each half.
  const __m128i uv = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(yuv, 16), lane0),
                                  _mm_and_si128(yuv, _mm_setr_epi16(0, 0, -1, 0, 0, 0, -1, 0)));
  const __m128i chroma = _mm_setr_epi16(-128, 0, -128, 0, -128, 0, -128, 0);
  const __m128i bgr = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(uv, ggg), chroma), _mm_set1_epi16(0xFF));
  return _mm_packus_epi16(bgr, bgr);
}

void FirstRow(const StoredRow& row, size_t width, uint64_t* out) {
  for (size_t x = 0; x < width; ++x) StoreLow(out + x, row.At(x));
}

void OneRow(const StoredRow& row, size_t width, const uint64_t* above, uint64_t* out) {
  __m128i left = row.At(0);
  StoreLow(out, left);
  for (size_t x = 1; x < width; ++x) {
    left = Predicted(Offset(row.At(x)), left, Load(above + x), Load(above + x - 1));
    StoreLow(out + x, left);
  }
}

// The colour of the pixel in the low half of yuv.
uint32_t Colour(__m128i yuv) { return uint32_t(_mm_cvtsi128_si32(Colours(yuv))); }

// Rows first and second (width 2 or more) below above: the low half holds
// first's pixel x, the high half second's pixel x - 1, whose left, upper and
// upper-left neighbours are then the halves of the vectors before. Their
// colours go to colourA and colourB on the way, off the chain of neighbours;
// only second's values are kept, in b, as the next rows' above.
void TwoRows(const StoredRow& first, const StoredRow& second, size_t width, const uint64_t* above, uint64_t* b,
             uint32_t* colourA, uint32_t* colourB) {
  const __m128i a0 = first.At(0);
  const __m128i a1 = Predicted(Offset(first.At(1)), a0, Load(above + 1), Load(above));
  const __m128i b0 = second.At(0);
  StoreLow(b, b0);
  colourA[0] = Colour(a0);
  colourA[1] = Colour(a1);
  colourB[0] = Colour(b0);
  __m128i value = _mm_unpacklo_epi64(a1, b0);  // first's x - 1, second's x - 2
  __m128i older = a0;                          // low half: first's x - 2
  for (size_t x = 2; x < width; ++x) {
    const __m128i offsetStored = Offset(_mm_unpacklo_epi64(first.At(x), second.At(x - 1)));
    const __m128i up = _mm_unpacklo_epi64(Load(above + x), value);
    const __m128i upLeft = _mm_unpacklo_epi64(Load(above + x - 1), older);
    older = value;
    value = Predicted(offsetStored, value, up, upLeft);
    StoreHigh(b + x - 1, value);
    const __m128i colours = Colours(value);
    colourA[x] = uint32_t(_mm_cvtsi128_si32(colours));
    colourB[x - 1] = uint32_t(_mm_cvtsi128_si32(_mm_srli_epi64(colours, 32)));
  }
  // Second's last pixel: left is the high half, up and upper left the low halves.
  const __m128i last = Predicted(Offset(second.At(width - 1)), _mm_unpackhi_epi64(value, value), value, older);
  StoreLow(b + width - 1, last);
  colourB[width - 1] = Colour(last);
}

void ConvertLine(const uint64_t* line, size_t width, uint32_t* colours) {
  size_t x = 0;
  for (; x + 2 <= width; x += 2)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(colours + x),
                     Colours(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x))));
  if (x < width) colours[x] = uint32_t(_mm_cvtsi128_si32(Colours(Load(line + x))));
}

}  // namespace

bool TransformPlanes(const uint8_t* planes, const DecodeJob& job, PixelRows& rows) {
  const size_t width = size_t(job.width), height = size_t(job.height), area = width * height;
  std::vector<uint64_t> lines(width * 3);
  std::vector<uint32_t> colours(width), secondColours(width);
  uint64_t* above = lines.data();
  uint64_t* a = above + width;
  uint64_t* b = a + width;
  auto row = [&](size_t r) {
    const uint8_t* y = planes + r * width;
    return StoredRow{y, y + area, y + 2 * area};
  };
  auto emit = [&](const uint64_t* line) {
    ConvertLine(line, width, colours.data());
    rows.ColourRow(colours.data());
  };
  FirstRow(row(0), width, above);
  emit(above);
  for (size_t r = 1; r < height && !rows.Done();) {
    if (r + 1 < height && width >= 2) {
      TwoRows(row(r), row(r + 1), width, above, b, colours.data(), secondColours.data());
      rows.ColourRow(colours.data());
      rows.ColourRow(secondColours.data());
      std::swap(above, b);
      r += 2;
    } else {
      OneRow(row(r), width, above, a);
      emit(a);
      std::swap(above, a);
      ++r;
    }
  }
  return rows.Done();
}

}  // namespace picture
