#pragma once
// Scrambled picture data: each byte b becomes k XOR (b rotated left by one
// bit), where the running byte k starts at the key and grows, after each
// byte, by the count of bytes still to be processed (that byte counted).
#include <cstdint>

namespace picture {

void Descramble(uint8_t* bytes, uint32_t size, uint8_t key);
// The inverse, for the writers.
void Scramble(uint8_t* bytes, uint32_t size, uint8_t key);

}  // namespace picture
