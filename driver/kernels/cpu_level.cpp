#include "driver/kernels/cpu_level.h"

#include <cpuid.h>

CpuFeatures CpuFeaturesFromCpuid(uint32_t leaf1Edx, uint32_t extendedLeaf1Edx) {
  const bool mmx = leaf1Edx & (1u << 23);
  const bool sse = leaf1Edx & (1u << 25);
  const bool sse2 = leaf1Edx & (1u << 26);
  const bool extendedMmx = extendedLeaf1Edx & (1u << 30);
  int level = kCpuLevelPlain;
  if (sse2) {
    level = kCpuLevelSse2;
  } else if (sse || extendedMmx) {
    level = kCpuLevelSse;
  } else if (mmx) {
    level = kCpuLevelMmx;
  }
  return CpuFeatures{level, sse};
}

CpuFeatures DetectCpuFeatures() {
  unsigned eax, ebx, ecx, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    return CpuFeatures{kCpuLevelPlain, false};
  }
  unsigned extendedEdx = 0;
  if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000001u) {
    unsigned a, b, c;
    __get_cpuid(0x80000001u, &a, &b, &c, &extendedEdx);
  }
  return CpuFeaturesFromCpuid(edx, extendedEdx);
}
