#include "codecs/image/descramble.h"

namespace picture {

void Descramble(uint8_t* bytes, uint32_t size, uint8_t key) {
  uint8_t k = key;
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    bytes[i] = uint8_t(k ^ uint8_t(b << 1 | b >> 7));
    k = uint8_t(k + (size - i));
  }
}

void Scramble(uint8_t* bytes, uint32_t size, uint8_t key) {
  uint8_t k = key;
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t b = uint8_t(bytes[i] ^ k);
    bytes[i] = uint8_t(b >> 1 | b << 7);
    k = uint8_t(k + (size - i));
  }
}

}  // namespace picture
