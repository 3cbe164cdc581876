#pragma once
#include <cstdint>

// The size a request is served with: a multiple of 16, at least 16. 0 when
// that size plus the block's overhead would not fit in 32 bits, so that
// requests near 4 GiB fail instead of wrapping into a small block.
inline uint32_t BlockSizeFor(uint32_t size, uint32_t overhead) {
  uint64_t rounded = size == 0 ? 16 : (uint64_t(size) + 15) & ~uint64_t(15);
  if (rounded + overhead > UINT32_MAX) return 0;
  return uint32_t(rounded);
}

// Round p + overhead - 1 down to a multiple of 16: the block address inside a
// raw allocation of size + overhead bytes.
inline void* AlignedBlockIn(void* raw, uint32_t overhead) {
  return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(raw) + overhead - 1) & ~uintptr_t(15));
}
