/*
 * Expands byte frequencies into a table with one entry per symbol position, so a symbol is found
 * by a single masked lookup.
 */
#include "codecs/image/plane_coder.h"

#include <new>

#include "codecs/image/range_model.h"

namespace picture {

bool BuildPlaneModel(const uint8_t table[256], PlaneModel* model) {
  RangeModel counts;
  counts.Build(table);
  if (counts.total == 0) return false;
  uint32_t size = 1;
  while (size < counts.total) size <<= 1;
  // A total of 300 gives 512 entries and mask 511; positions 300 to 511 stay zero.
  model->positions.reset(new (std::nothrow) PlanePosition[size]());
  if (!model->positions) return false;
  model->positionMask = size - 1;
  model->total = counts.total;
  model->step = 0x10000 / counts.total;
  model->rangeMask = counts.mask;
  for (uint32_t s = 0; s < 256; ++s) {
    if (!counts.freq[s]) continue;
    // A 32-bit fixed-point reciprocal; frequency 1 with step 1 gives 2^32, hence the cap.
    const uint64_t scale = (uint64_t(1) << 32) / (counts.freq[s] * model->step);
    const PlanePosition at{uint16_t(counts.cum[s]), uint8_t(counts.freq[s]), uint8_t(s),
                           uint32_t(scale > 0xFFFFFFFF ? 0xFFFFFFFF : scale)};
    for (uint32_t p = counts.cum[s]; p < counts.cum[s + 1]; ++p) model->positions[p] = at;
  }
  return true;
}

}  // namespace picture
