/*
 * Reads back what a run left in its folder: a file as bytes, the "C" lines of the trace as
 * records, and one pixel of a bitmap already in memory. ReadBytes and ReadTrace answer an empty
 * vector when the file cannot be opened. BmpPixel turns such an empty buffer into 0xFFFFFFFF,
 * which no 24-bit colour can equal.
 */
#include "tests/support/program_trace.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<TracedCommand> ReadTrace(const std::string& folder) {
  std::vector<TracedCommand> commands;
  std::ifstream in(folder + "trace.log");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("C ", 0) != 0) continue;
    std::istringstream fields(line.substr(2));
    TracedCommand command{};
    fields >> command.id >> command.frame >> command.ms;
    for (std::string item; fields >> item;) {
      const size_t equals = item.find('=');
      // The key starts after the leading letter: "r40=-2" has its equals sign at 3, so two
      // characters give 40.
      command.registers[std::stoul(item.substr(1, equals - 1))] = std::stoi(item.substr(equals + 1));
    }
    commands.push_back(command);
  }
  return commands;
}

uint32_t BmpPixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y) {
  if (bytes.size() < 54) return 0xFFFFFFFF;
  int32_t width = 0, height = 0;
  uint32_t offset = 0;
  std::memcpy(&offset, &bytes[10], 4);
  std::memcpy(&width, &bytes[18], 4);
  std::memcpy(&height, &bytes[22], 4);
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
  // Rows are padded to four bytes: a width of 3 takes 12 bytes, not 9.
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  const size_t at = offset + size_t(height - 1 - y) * row + size_t(x) * 3;
  if (at + 3 > bytes.size()) return 0xFFFFFFFF;
  return uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at];
}

}  // namespace testsupport
