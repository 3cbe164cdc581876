// The decoder table of the picture types '.' to '8'.
#include <cstring>
#include <memory>
#include <new>

#include "codecs/image/colour_transform.h"
#include "codecs/image/decode_job.h"
#include "codecs/image/descramble.h"
#include "codecs/image/pixel_rows.h"
#include "codecs/merge/lzss_decoder.h"
#include "codecs/merge/range_decoder.h"
#include "codecs/merge/range_plane_loop.h"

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
  // A rectangle wholly above the picture draws nothing; rows past the
  // picture's last are never decoded.
  if (rows.Done()) return true;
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

bool CodedPlanes(const DecodeJob& job, PixelRows& rows) {
  const size_t area = size_t(job.width) * size_t(job.height);
  std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[area * 3]);
  if (!planes) return false;
  // The colour pass runs beside the last plane's decoding: both are chains of
  // dependent steps, which the core then overlaps.
  ColourPass pass(planes.get(), job, rows);
  uint32_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (job.size - pos < 256) return false;
    uint8_t table[256];
    std::memcpy(table, job.data + pos, 256);
    if (job.key) Descramble(table, 256, job.key);
    pos += 256;
    const uint8_t* coded = job.data + pos;
    uint8_t* plane = planes.get() + i * area;
    const int32_t used = i < 2 ? DecodePlane(table, coded, job.size - pos, plane, uint32_t(area))
                               : DecodePlaneBeside(table, coded, job.size - pos, plane, uint32_t(area), pass);
    if (used < 0) return false;
    pos += uint32_t(used);
  }
  return pass.Finish();
}

bool StoredPlanes(const DecodeJob& job, PixelRows& rows) {
  if (job.size < size_t(job.width) * size_t(job.height) * 3) return false;
  return TransformPlanes(job.data, job, rows);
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
