#pragma once
// Processor identification: what CPUID tells the allocator (which stores to
// use) and the information service (vendor, signature, features).
#include <cstdint>

#include "plugin/cpu_level.h"

// The store widths the memory routines can use, narrowest first: the levels
// of CpuLevelFromCpuid.
enum class CpuLevel : int {
  kPlain = 0,  // 4-byte stores
  kMmx = 1,    // 8-byte stores
  kSse = 2,    // 8-byte non-temporal stores (SSE or AMD's MMX extensions)
  kSse2 = 3,   // 16-byte non-temporal stores
};

inline constexpr uint32_t kCpuTimeStampCounter = 1u << 4;  // leaf 1 EDX

struct CpuIdentity {
  bool hasCpuid;              // the ID flag of EFLAGS can be toggled
  char vendor[13];            // leaf 0, terminated
  uint32_t signature;         // leaf 1 EAX
  uint32_t features;          // leaf 1 EDX
  uint32_t extendedFeatures;  // leaf 0x80000001 EDX, 0 when that leaf is missing
};

CpuIdentity ReadCpuIdentity();

CpuLevel CpuLevelFromFeatures(uint32_t features, uint32_t extendedFeatures);
