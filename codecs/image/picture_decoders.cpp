// The decoder table of the picture types '.' to '8'.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "codecs/image/decode_job.h"
#include "codecs/image/descramble.h"
#include "codecs/image/lzss_stream.h"
#include "codecs/image/pixel_rows.h"
#include "codecs/image/plane_coder.h"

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

bool Lzss(const uint8_t* data, uint32_t size, const DecodeJob& job, PixelRows& rows) {
  const uint32_t stride = rows.RowStride();
  std::vector<uint8_t> row(stride);
  uint32_t filled = 0;
  LzssDecode(data, size, [&](uint8_t b) {
    row[filled++] = b;
    if (filled < stride) return true;
    filled = 0;
    rows.Row(row.data());
    return !rows.Done();
  });
  return rows.Done();
}

inline uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int(left) + int(up) - int(upLeft);
  const int pa = p > left ? p - left : left - p;
  const int pb = p > up ? p - up : up - p;
  const int pc = p > upLeft ? p - upLeft : upLeft - p;
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upLeft;
}

// Undoes the prediction of one plane in place.
void Reconstruct(uint8_t* plane, int32_t width, int32_t height) {
  for (int32_t y = 1; y < height; ++y) {
    uint8_t* row = plane + size_t(y) * size_t(width);
    const uint8_t* up = row - width;
    for (int32_t x = 1; x < width; ++x)
      row[x] = uint8_t(row[x] + Paeth(row[x - 1], up[x], up[x - 1]) - 128);
  }
}

// Planes Y, U, V one after the other, predicted; converted with the inverse
// reversible colour transform.
bool ColourTransform(uint8_t* planes, const DecodeJob& job, PixelRows& rows) {
  const size_t area = size_t(job.width) * size_t(job.height);
  for (int i = 0; i < 3; ++i) Reconstruct(planes + i * area, job.width, job.height);
  std::vector<uint8_t> row(size_t(job.width) * 3);
  for (int32_t y = 0; y < job.height && !rows.Done(); ++y) {
    if (y < job.source.top) {
      rows.Row(row.data());
      continue;
    }
    const uint8_t* py = planes + size_t(y) * size_t(job.width);
    const uint8_t* pu = py + area;
    const uint8_t* pv = pu + area;
    for (int32_t x = 0; x < job.width; ++x) {
      const int u = pu[x], v = pv[x];
      const uint8_t g = uint8_t(py[x] - ((u + v - 256) >> 2));
      row[3 * x] = uint8_t(u + g - 128);
      row[3 * x + 1] = g;
      row[3 * x + 2] = uint8_t(v + g - 128);
    }
    rows.Row(row.data());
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
  std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[bytes]);
  if (!planes) return false;
  std::memcpy(planes.get(), job.data, bytes);
  return ColourTransform(planes.get(), job, rows);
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
