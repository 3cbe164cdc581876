#pragma once
// YUV 4:2:0 frame → YUY2 rows (Y0 U Y1 V per pixel pair), the format the
// video renderer takes. Each chroma row serves two luma rows; an odd width's
// last word repeats its last luma sample.
#include <cstdint>

#include "driver/media/video_decoder.h"

namespace mpeg {

// out holds frame.height rows of rowBytes bytes (at least Yuy2RowBytes(width)).
void ConvertToYuy2(const Yuv420Frame& frame, uint8_t* out, int rowBytes);

}  // namespace mpeg
