// Writes the blank cursor file to the path given as the first argument; the
// input device embeds that file as a resource.
#include <cstdio>

#include "devices/input/blank_cursor.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  const std::vector<uint8_t> bytes = BlankCursorFile();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
