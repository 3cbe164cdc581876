#pragma once
// The processor level by which the host's memory routines and the driver's
// kernels both choose their widest stores, from CPUID leaf 1 EDX and leaf
// 0x80000001 EDX (0 when that leaf is absent).
#include <cstdint>

inline constexpr uint32_t kCpuMmx = 1u << 23;               // leaf 1
inline constexpr uint32_t kCpuSse = 1u << 25;               // leaf 1
inline constexpr uint32_t kCpuSse2 = 1u << 26;              // leaf 1
inline constexpr uint32_t kCpuAmdMmxExtensions = 1u << 30;  // leaf 0x80000001

// 0 no MMX, 1 MMX, 2 SSE or AMD's MMX extensions, 3 SSE2.
constexpr int CpuLevelFromCpuid(uint32_t leaf1Edx, uint32_t extendedLeaf1Edx) {
  if (leaf1Edx & kCpuSse2) return 3;
  if ((leaf1Edx & kCpuSse) || (extendedLeaf1Edx & kCpuAmdMmxExtensions)) return 2;
  if (leaf1Edx & kCpuMmx) return 1;
  return 0;
}
