/*
 * Copies a run of bytes with one of three interchangeable routines, reached through a module-wide
 * function pointer. The pointer starts at the plain form, so a copy works before SelectBlockCopy
 * has run; selection then swaps in a form suited to the processor level. Each form moves whole
 * blocks and leaves the tail to one shared byte loop.
 */
#include "driver/kernels/block_copy.h"

#include "driver/kernels/cpu_level.h"
#include "driver/kernels/cpu_target.h"

#include <cstring>
#include <mmintrin.h>
#include <xmmintrin.h>

namespace {

// Frame sizes are multiples of 4 bytes but not always of 8 (a 321-pixel-wide
// frame of odd height), so the vector forms finish with the remainder.
inline void CopyRemainder(uint8_t* to, const uint8_t* from, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    to[i] = from[i];
  }
}

}  // namespace

PLAIN_FORM void BlockCopyPlain(void* destination, const void* source, uint32_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  // Going through memcpy allows unaligned pointers; a count of 10 moves two words and leaves 2
  // bytes.
  for (; count >= 4; count -= 4, to += 4, from += 4) {
    uint32_t word;
    std::memcpy(&word, from, 4);
    std::memcpy(to, &word, 4);
  }
  CopyRemainder(to, from, count);
}

MMX_FORM void BlockCopyMmx(void* destination, const void* source, uint32_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  for (; count >= 8; count -= 8, to += 8, from += 8) {
    __m64 block;
    std::memcpy(&block, from, 8);
    std::memcpy(to, &block, 8);
  }
  // MMX registers share the x87 register stack, so the state is cleared before later
  // floating-point code uses it.
  _mm_empty();
  CopyRemainder(to, from, count);
}

// The MMX moves with the source prefetched 64 bytes ahead.
SSE_FORM void BlockCopySse(void* destination, const void* source, uint32_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  for (; count >= 8; count -= 8, to += 8, from += 8) {
    // With 72 bytes left, the 8-byte block at from + 64 still lies inside the source.
    if (count >= 72) {
      _mm_prefetch(reinterpret_cast<const char*>(from + 64), _MM_HINT_NTA);
    }
    __m64 block;
    std::memcpy(&block, from, 8);
    std::memcpy(to, &block, 8);
  }
  _mm_empty();
  CopyRemainder(to, from, count);
}

BlockCopy g_blockCopy = BlockCopyPlain;

void SelectBlockCopy(int cpuLevel) {
  if (cpuLevel >= kCpuLevelSse) {
    g_blockCopy = BlockCopySse;
  } else if (cpuLevel == kCpuLevelMmx) {
    g_blockCopy = BlockCopyMmx;
  } else {
    g_blockCopy = BlockCopyPlain;
  }
}
