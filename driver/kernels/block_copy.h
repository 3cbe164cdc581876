#pragma once
// The block copy that the video renderer uses to take in a decoded frame.
#include <cstdint>

using BlockCopy = void (*)(void* destination, const void* source, uint32_t count);

// Module-wide; set by SelectBlockCopy (the graphics device's constructor).
extern BlockCopy g_blockCopy;

// Plain at level 0, MMX at 1, SSE at 2 and 3.
void SelectBlockCopy(int cpuLevel);

// The forms move 4 (plain) or 8 (MMX, SSE) bytes at a time and copy any
// remainder byte by byte, so every count is copied whole.
void BlockCopyPlain(void* destination, const void* source, uint32_t count);
void BlockCopyMmx(void* destination, const void* source, uint32_t count);
void BlockCopySse(void* destination, const void* source, uint32_t count);
