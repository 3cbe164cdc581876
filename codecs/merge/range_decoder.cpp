#include "codecs/merge/range_decoder.h"

#include <algorithm>
#include <new>

#include "codecs/merge/range_model.h"

bool BuildPlaneModel(const uint8_t table[256], PlaneModel* model) {
  RangeModel counts;
  counts.Build(table);
  if (counts.total == 0) return false;
  uint32_t size = 1;
  while (size < counts.total) size <<= 1;
  model->positions.reset(new (std::nothrow) PlanePosition[size]());
  if (!model->positions) return false;
  model->positionMask = size - 1;
  model->total = counts.total;
  model->step = 0x10000 / counts.total;
  model->rangeMask = counts.mask;
  for (uint32_t s = 0; s < 256; ++s) {
    if (!counts.freq[s]) continue;
    const uint64_t scale = (uint64_t(1) << 32) / (counts.freq[s] * model->step);
    const PlanePosition at{uint16_t(counts.cum[s]), uint8_t(counts.freq[s]), uint8_t(s),
                           uint32_t(scale > 0xFFFFFFFF ? 0xFFFFFFFF : scale)};
    for (uint32_t p = counts.cum[s]; p < counts.cum[s + 1]; ++p) model->positions[p] = at;
  }
  return true;
}

bool RangeDecodePlane(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t n) {
  if (sourceSize < kRangeTableBytes + 4 || n > UINT32_MAX) return false;
  // The count of bytes consumed is an int32_t; no stream reads that far.
  const size_t codedSize = std::min<size_t>(sourceSize - kRangeTableBytes, INT32_MAX);
  return DecodePlane(source, source + kRangeTableBytes, uint32_t(codedSize), destination, uint32_t(n)) >= 0;
}

bool RangeMemberLength(const uint8_t* source, size_t sourceSize, uint32_t* length) {
  const size_t first = kRangeMemberHeader + kRangeTableBytes;
  if (sourceSize < first + 4) return false;
  auto word = [&](size_t at) {
    return uint32_t(source[at]) | uint32_t(source[at + 1]) << 8 | uint32_t(source[at + 2]) << 16 |
           uint32_t(source[at + 3]) << 24;
  };
  *length = word(0) ^ word(first);
  return true;
}

bool RangeDecodeMember(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                       size_t capacity, size_t* written) {
  *written = 0;
  uint32_t length = 0;
  if (!RangeMemberLength(source, sourceSize, &length) || length > capacity) return false;
  if (!RangeDecodePlane(source + kRangeMemberHeader, sourceSize - kRangeMemberHeader, destination,
                        length))
    return false;
  *written = length;
  return true;
}
