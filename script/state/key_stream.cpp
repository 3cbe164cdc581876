/*
 * XORs a buffer with a freshly seeded stream, so calls share no state.
 */
#include "script/state/key_stream.h"

void ScrambleBytes(uint32_t skip, uint32_t n, uint8_t* buffer) {
  KeyStream stream(kScrambleSeedA, kScrambleSeedH);
  stream.Skip(skip);
  for (uint32_t i = 0; i < n; ++i) buffer[i] ^= stream.Next();
}
