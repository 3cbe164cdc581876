#pragma once
// The order-0 range decoder of the coded picture planes: a 256-byte table of
// byte frequencies, then the coded bytes, whose first four (most significant
// first) are the initial code. Its tables live per call, because frames of
// animations decode on the render thread while pictures decode on the game
// thread.
#include <cstdint>

namespace picture {

// Decodes exactly n bytes into out from the coded bytes that follow table.
// Answers the coded bytes consumed, or -1 for a damaged plane: a table
// without counts, a symbol position outside the table, or coded bytes that
// run out before n bytes are decoded.
int32_t DecodePlane(const uint8_t table[256], const uint8_t* coded, uint32_t codedSize,
                    uint8_t* out, uint32_t n);

}  // namespace picture
