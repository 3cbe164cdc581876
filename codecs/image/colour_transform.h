#pragma once
// The colour-transform writer: planes Y, U, V of width x height bytes, each
// predicted (the first row and column as stored, every other byte as
// X - Paeth + 128 over its left, upper and upper-left neighbours), converted
// with the inverse reversible colour transform of JPEG 2000, chroma offset
// 128.
#include <cstdint>

#include "codecs/image/decode_job.h"
#include "codecs/image/pixel_rows.h"

namespace picture {

// Converts the planes, stored one after another, into rows until the source
// rectangle is complete; answers rows.Done().
bool TransformPlanes(const uint8_t* planes, const DecodeJob& job, PixelRows& rows);

}  // namespace picture
