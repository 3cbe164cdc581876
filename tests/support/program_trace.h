#pragma once
// What a run of the test build of the game module left in its folder: the
// game commands of "trace.log" and the pixels of its "captureNN.bmp" frames.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct TracedCommand {
  int32_t id;
  uint32_t frame;
  uint32_t ms;
  std::map<uint32_t, int32_t> registers;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
// The game commands of the trace in FOLDER (a path with a trailing backslash).
std::vector<TracedCommand> ReadTrace(const std::string& folder);
// The colour (0xRRGGBB) at (x, y) of the 24-bit bottom-up BMP file BYTES;
// 0xFFFFFFFF outside it.
uint32_t BmpPixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y);

}  // namespace testsupport
