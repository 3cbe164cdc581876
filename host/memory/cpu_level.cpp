/*
 * Reads the processor's identity with CPUID and turns its feature bits into a store level. Without
 * CPUID, or without a leaf, the matching fields stay zero.
 */
#include "host/memory/cpu_level.h"

#include <cpuid.h>

#include <cstring>

CpuIdentity ReadCpuIdentity() {
  CpuIdentity identity{};
  unsigned int eax, ebx, ecx, edx;
  // On 32-bit processors __get_cpuid_max first toggles the ID flag.
  if (__get_cpuid_max(0, nullptr) == 0) return identity;
  identity.hasCpuid = true;
  __cpuid(0, eax, ebx, ecx, edx);
  // Leaf 0 returns the vendor text in EBX, EDX, ECX order; the zeroed thirteenth byte terminates
  // it.
  std::memcpy(identity.vendor + 0, &ebx, 4);
  std::memcpy(identity.vendor + 4, &edx, 4);
  std::memcpy(identity.vendor + 8, &ecx, 4);
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    identity.signature = eax;
    identity.features = edx;
  }
  if (__get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx)) identity.extendedFeatures = edx;
  return identity;
}

CpuLevel CpuLevelFromFeatures(uint32_t features, uint32_t extendedFeatures) {
  return CpuLevel(CpuLevelFromCpuid(features, extendedFeatures));
}
