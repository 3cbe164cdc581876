#pragma once
// The variable-length codes and fixed tables of MPEG-1 video (ISO/IEC
// 11172-2, annex B and the default quantiser matrix).
#include <cstdint>

#include "driver/media/vlc_table.h"

namespace mpeg {

// Macroblock address increment: 1-33, or these two.
inline constexpr int kMbaStuffing = 34;
inline constexpr int kMbaEscape = 35;  // adds 33 to the increment that follows

// Macroblock type bits.
enum MacroblockFlags : int {
  kMbQuant = 1,
  kMbForward = 2,
  kMbBackward = 4,
  kMbPattern = 8,
  kMbIntra = 16,
};

// DCT coefficients: run << 8 | level (sign bit follows), or these two.
inline constexpr int kDctEndOfBlock = -1;
inline constexpr int kDctEscape = -2;

struct VideoTables {
  VlcTable addressIncrement;
  VlcTable typeI;
  VlcTable typeP;
  VlcTable typeB;
  VlcTable blockPattern;
  VlcTable motionCode;  // magnitude 0-16, sign bit follows a nonzero one
  VlcTable dcSizeLuma;
  VlcTable dcSizeChroma;
  VlcTable coefficients;  // every coefficient but a non-intra block's first
};

const VideoTables& Tables();

// Zig-zag scan position → raster index in the 8x8 block.
extern const uint8_t kZigZag[64];
// Default intra quantiser matrix, raster order.
extern const uint8_t kDefaultIntraMatrix[64];

}  // namespace mpeg
