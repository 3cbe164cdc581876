// The decoder table of the picture types '.' to '8'.
#include <emmintrin.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "codecs/image/decode_job.h"
#include "codecs/image/descramble.h"
#include "codecs/image/pixel_rows.h"
#include "codecs/image/plane_coder.h"
#include "codecs/merge/lzss_decoder.h"

namespace picture {
namespace {

enum class Method { Raw, Lzss, CodedPlanes, StoredPlanes };

struct TypeRule {
  Method method;
  int palette;      // 1 palette, 0 triples, -1 by the picture's palette
  bool alpha;       // the writer takes alpha when the job has it
  bool scrambled;   // the key descrambles the whole data
};

// Index: type - '.'.
constexpr TypeRule kRules[] = {
    {Method::Raw, -1, true, false},          // '.'
    {Method::Lzss, -1, true, true},          // '/'
    {Method::CodedPlanes, 0, true, false},   // '0' (the key descrambles each table)
    {Method::Lzss, -1, true, true},          // '1': rows padded to 4 bytes
    {Method::CodedPlanes, 0, true, false},   // '2'
    {Method::Lzss, 1, false, false},         // '3'
    {Method::Lzss, 1, true, false},          // '4'
    {Method::Lzss, 0, false, false},         // '5'
    {Method::Lzss, 0, true, false},          // '6'
    {Method::StoredPlanes, 0, false, false}, // '7'
    {Method::StoredPlanes, 0, true, false},  // '8'
};

// Whether the type's writer is the one with alpha by the table, whatever the
// job holds; frames have no alpha buffer for those.
constexpr bool kAlphaWriter[] = {false, false, false, false, false, false, true, false, true, false, true};

bool Raw(const DecodeJob& job, PixelRows& rows) {
  const uint32_t stride = rows.RowStride();
  for (uint32_t pos = 0; !rows.Done(); pos += stride) {
    if (job.size - pos < stride) return false;
    rows.Row(job.data + pos);
  }
  return true;
}

// The whole stream up to the rectangle's last row is unpacked first: the
// unpacking then runs without a call per byte and copies references by word.
bool Lzss(const uint8_t* data, uint32_t size, const DecodeJob& job, PixelRows& rows) {
  // Rows past the picture's last are never decoded.
  if (job.source.bottom > job.height) return false;
  const size_t stride = rows.RowStride();
  const size_t needed = stride * size_t(job.source.bottom);
  // Room for the reference that crosses the last needed byte; more than that
  // stops the unpacking, which is then no failure.
  const size_t capacity = needed + kLzssMaxLength;
  std::unique_ptr<uint8_t[]> unpacked(new (std::nothrow) uint8_t[capacity]);
  if (!unpacked) return false;
  size_t written = 0;
  ::LzssDecode(data, size, unpacked.get(), capacity, &written);
  if (written < needed) return false;
  for (const uint8_t* row = unpacked.get(); !rows.Done(); row += stride) rows.Row(row);
  return true;
}

// Reconstruction and colour transform work on one pixel's Y, U and V at
// once, as the 16-bit lanes 0 to 2 of a vector (lane 3 stays 0).
inline __m128i Lanes(uint32_t packed) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(packed)), _mm_setzero_si128()); }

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

// The inverse reversible colour transform of one pixel's lanes Y, U, V:
// G = Y - ((U + V - 256) >> 2), B = U + G - 128, R = V + G - 128, modulo 256.
// Answers 0xRRGGBB.
inline uint32_t Colour(__m128i yuv) {
  const __m128i sum = _mm_add_epi16(_mm_shufflelo_epi16(yuv, _MM_SHUFFLE(3, 3, 3, 1)),
                                    _mm_shufflelo_epi16(yuv, _MM_SHUFFLE(3, 3, 3, 2)));
  const __m128i g = _mm_sub_epi16(yuv, _mm_srai_epi16(_mm_sub_epi16(sum, _mm_set1_epi16(256)), 2));
  const __m128i gs = _mm_shufflelo_epi16(g, _MM_SHUFFLE(3, 0, 0, 0));
  // Lanes U, 0, V, 0 plus G, G, G, 0, less 128 in lanes 0 and 2.
  const __m128i uv = _mm_shufflelo_epi16(_mm_and_si128(yuv, _mm_setr_epi16(0, -1, -1, 0, 0, 0, 0, 0)),
                                         _MM_SHUFFLE(3, 2, 3, 1));
  const __m128i bgr = _mm_add_epi16(_mm_add_epi16(uv, _mm_and_si128(gs, _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0))),
                                    _mm_setr_epi16(-128, 0, -128, 0, 0, 0, 0, 0));
  const __m128i bytes = _mm_and_si128(bgr, _mm_set1_epi16(0xFF));
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(bytes, bytes)));
}

// Planes Y, U, V one after the other, each predicted: the first row and
// column as stored, every other byte as X - Paeth + 128. A row of all three
// planes is reconstructed into a line of lanes while the line above is kept,
// and each pixel is converted as soon as it is whole.
bool ColourTransform(const uint8_t* planes, const DecodeJob& job, PixelRows& rows) {
  const size_t width = size_t(job.width), area = width * size_t(job.height);
  std::vector<uint32_t> stored(width), colours(width);
  std::vector<uint64_t> lines(width * 2);
  uint64_t* above = lines.data();
  uint64_t* line = lines.data() + width;
  const __m128i low = _mm_set1_epi16(0xFF), offset = _mm_set1_epi16(-128);
  const uint8_t* sy = planes;
  for (int32_t y = 0; y < job.height && !rows.Done(); ++y, sy += width) {
    const uint8_t* su = sy + area;
    const uint8_t* sv = su + area;
    for (size_t x = 0; x < width; ++x) stored[x] = uint32_t(sy[x]) | uint32_t(su[x]) << 8 | uint32_t(sv[x]) << 16;
    __m128i left = Lanes(stored[0]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(line), left);
    colours[0] = Colour(left);
    for (size_t x = 1; x < width; ++x) {
      __m128i value = Lanes(stored[x]);
      if (y > 0) {
        const __m128i up = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + x));
        const __m128i upLeft = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(above + x - 1));
        value = _mm_and_si128(_mm_add_epi16(_mm_add_epi16(value, Paeth(left, up, upLeft)), offset), low);
      }
      _mm_storel_epi64(reinterpret_cast<__m128i*>(line + x), value);
      colours[x] = Colour(value);
      left = value;
    }
    rows.ColourRow(colours.data());
    std::swap(above, line);
  }
  return rows.Done();
}

bool CodedPlanes(const DecodeJob& job, PixelRows& rows) {
  const size_t area = size_t(job.width) * size_t(job.height);
  std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[area * 3]);
  if (!planes) return false;
  uint32_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (job.size - pos < 256) return false;
    uint8_t table[256];
    std::memcpy(table, job.data + pos, 256);
    if (job.key) Descramble(table, 256, job.key);
    pos += 256;
    const int32_t used = DecodePlane(table, job.data + pos, job.size - pos, planes.get() + i * area,
                                     uint32_t(area));
    if (used < 0) return false;
    pos += uint32_t(used);
  }
  return ColourTransform(planes.get(), job, rows);
}

bool StoredPlanes(const DecodeJob& job, PixelRows& rows) {
  const size_t bytes = size_t(job.width) * size_t(job.height) * 3;
  if (job.size < bytes) return false;
  return ColourTransform(job.data, job, rows);
}

}  // namespace

bool TypeTakesAlpha(uint8_t type) { return type >= '.' && type <= '8' && kRules[type - '.'].alpha; }

bool DecodePicture(uint8_t type, const DecodeJob& job) {
  if (type < '.' || type > '8') return false;
  if (job.width <= 0 || job.height <= 0 || !job.data || job.size == 0 || !job.destination) return false;
  const TypeRule& rule = kRules[type - '.'];
  if (job.frame && kAlphaWriter[type - '.']) return false;
  const bool palette = rule.palette == 1 || (rule.palette == -1 && job.palette);
  if (rule.palette == 1 && !job.palette) return false;
  // An empty rectangle writes nothing and needs no data.
  if (job.source.left >= job.source.right || job.source.top >= job.source.bottom) return false;
  PixelRows rows(job, palette, rule.alpha && !job.frame);
  switch (rule.method) {
    case Method::Raw:
      return Raw(job, rows);
    case Method::Lzss:
      if (rule.scrambled && job.key) {
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[job.size]);
        if (!copy) return false;
        std::memcpy(copy.get(), job.data, job.size);
        Descramble(copy.get(), job.size, job.key);
        return Lzss(copy.get(), job.size, job, rows);
      }
      return Lzss(job.data, job.size, job, rows);
    case Method::CodedPlanes:
      return CodedPlanes(job, rows);
    case Method::StoredPlanes:
      return StoredPlanes(job, rows);
  }
  return false;
}

}  // namespace picture
