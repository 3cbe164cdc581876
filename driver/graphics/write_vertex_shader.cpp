// Writes the vertex shader's token stream, little-endian, to the file named
// by the first argument; the driver library embeds that file as a resource.
#include <cstdio>

#include "driver/graphics/vertex_shader.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  for (uint32_t token : VertexShaderTokens()) {
    const unsigned char bytes[4] = {uint8_t(token), uint8_t(token >> 8), uint8_t(token >> 16),
                                    uint8_t(token >> 24)};
    std::fwrite(bytes, 1, 4, file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
