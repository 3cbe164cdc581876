#pragma once
// The processor's capability level, read from CPUID, by which the driver
// chooses its kernel and matrix-routine variants.
#include <cstdint>

#include "plugin/cpu_level.h"

// The levels of CpuLevelFromCpuid.
inline constexpr int kCpuLevelPlain = 0;
inline constexpr int kCpuLevelMmx = 1;
inline constexpr int kCpuLevelSse = 2;
inline constexpr int kCpuLevelSse2 = 3;

struct CpuFeatures {
  int level;
  bool sse;  // the matrix routines take their SSE forms
};

// From CPUID leaf 1 EDX (bits 23 MMX, 25 SSE, 26 SSE2) and leaf 0x80000001
// EDX (bit 30, AMD extended MMX; 0 when the leaf is absent).
CpuFeatures CpuFeaturesFromCpuid(uint32_t leaf1Edx, uint32_t extendedLeaf1Edx);

CpuFeatures DetectCpuFeatures();
