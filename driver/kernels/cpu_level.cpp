/*
 * Turns CPUID feature bits into the level and SSE flag that steer kernel choice, settling for the
 * plain level when leaf 1 cannot be read.
 */
#include "driver/kernels/cpu_level.h"

#include <cpuid.h>

CpuFeatures CpuFeaturesFromCpuid(uint32_t leaf1Edx, uint32_t extendedLeaf1Edx) {
  return CpuFeatures{CpuLevelFromCpuid(leaf1Edx, extendedLeaf1Edx), (leaf1Edx & kCpuSse) != 0};
}

CpuFeatures DetectCpuFeatures() {
  unsigned eax, ebx, ecx, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    return CpuFeatures{kCpuLevelPlain, false};
  }
  unsigned extendedEdx = 0;
  // Without the extended leaf, its bits stay 0.
  if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000001u) {
    unsigned a, b, c;
    __get_cpuid(0x80000001u, &a, &b, &c, &extendedEdx);
  }
  return CpuFeaturesFromCpuid(edx, extendedEdx);
}
