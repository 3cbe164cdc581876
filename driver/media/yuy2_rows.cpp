/*
 * Interleaves planar luma and chroma into packed four-byte words, stepping each buffer by its own
 * row stride.
 */
#include "driver/media/yuy2_rows.h"

namespace mpeg {

void ConvertToYuy2(const Yuv420Frame& frame, uint8_t* out, int rowBytes) {
  const int pairs = frame.width / 2;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* luma = frame.planes[0] + y * frame.pitches[0];
    const uint8_t* cb = frame.planes[1] + (y >> 1) * frame.pitches[1];
    const uint8_t* cr = frame.planes[2] + (y >> 1) * frame.pitches[2];
    uint8_t* row = out + y * rowBytes;
    for (int pair = 0; pair < pairs; ++pair) {
      row[0] = luma[2 * pair];
      row[1] = cb[pair];
      row[2] = luma[2 * pair + 1];
      row[3] = cr[pair];
      row += 4;
    }
    // Width 5 gives pairs = 2: the last word takes luma[4] twice, cb[2] and cr[2], so chroma rows
    // need three samples.
    if (frame.width & 1) {
      row[0] = row[2] = luma[2 * pairs];
      row[1] = cb[pairs];
      row[3] = cr[pairs];
    }
  }
}

}  // namespace mpeg
