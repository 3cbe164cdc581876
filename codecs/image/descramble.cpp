#include "codecs/image/descramble.h"

namespace picture {

// The running byte before byte i, in closed form: key plus the sum of
// size - j for j below i, that is key + i x size - i x (i - 1) / 2 (mod 256),
// so that every byte is independent of the one before.
inline uint8_t RunningByte(uint8_t key, uint32_t size, uint32_t i) {
  // i x (i - 1) wraps modulo 2^32, which keeps its half exact modulo 256.
  return uint8_t(key + i * size - (i * (i - 1)) / 2);
}

void Descramble(uint8_t* bytes, uint32_t size, uint8_t key) {
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t b = bytes[i];
    bytes[i] = uint8_t(RunningByte(key, size, i) ^ uint8_t(b << 1 | b >> 7));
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
