/*
 * Writes a rectangle of alpha bytes into a tiled mask, using one template for both texel sizes.
 * The tile walk yields row stretches, and the lambda maps each back to its source bytes.
 */
#include "driver/kernels/mask_kernels.h"

#include "driver/kernels/cpu_target.h"
#include "driver/kernels/tile_walk.h"

namespace {

template <int TexelBytes>
PLAIN_FORM void MaskKernelOf(void* const* tiles, const int32_t* pitches, const unsigned char* alpha,
                             int sourceX, int sourceY, int endX, int endY, int startX, int startY,
                             int side, int tilesPerRow, int sourceWidth, int sourceHeight) {
  ForEachTileRun<TexelBytes>(
      tiles, pitches, startX, startY, endX - startX, endY - startY, side, tilesPerRow,
      [&](uint8_t* texels, int tx, int ty, int n) {
        // With startX 10 and sourceX 3, texel column 12 reads alpha column 5.
        const unsigned char* from =
            alpha + size_t(sourceY + ty - startY) * sourceWidth + (sourceX + tx - startX);
        for (int i = 0; i < n; ++i) {
          if constexpr (TexelBytes == 1) {
            texels[i] = from[i];
          } else {
            // Only the high nibble survives: 0xAB is stored as 0xA000.
            Store16(texels + 2 * i, uint16_t((from[i] & 0xF0) << 8));
          }
        }
      });
}

}  // namespace

const MaskKernel kMaskKernels[2] = {MaskKernelOf<1>, MaskKernelOf<2>};
