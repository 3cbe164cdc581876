/*
 * Fills the five YUV to RGB tables at compile time, so frame conversion reads constant data with
 * no start-up step.
 */
#include "driver/kernels/yuv_tables.h"

namespace {

constexpr YuvToRgbTables BuildYuvToRgbTables() {
  YuvToRgbTables t{};
  for (int v = 0; v < 256; ++v) {
    const int luma = (v - 16) * 256 / 220;
    // Byte 240 gives 260 here, clamped to 255.
    t.luma[v] = luma < 0 ? 0 : luma > 255 ? 255 : luma;
    t.vRed[v] = int32_t(1.402 * (v - 128));
    t.uGreen[v] = int32_t(-0.34414 * (v - 128));
    t.vGreen[v] = int32_t(-0.71414 * (v - 128));
    t.uBlue[v] = int32_t(1.772 * (v - 128));
  }
  return t;
}

}  // namespace

constexpr YuvToRgbTables kYuvToRgb = BuildYuvToRgbTables();
