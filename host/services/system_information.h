#pragma once
// The pure rules of the information service: the operating-system word, the
// processor record and the choice of the measured processor clock.
#include <cstdint>

#include "host/memory/cpu_level.h"
#include "plugin/records.h"

inline constexpr uint32_t kPlatform9x = 1;  // VER_PLATFORM_WIN32_WINDOWS
inline constexpr uint32_t kPlatformNt = 2;  // VER_PLATFORM_WIN32_NT
inline constexpr uint32_t kProductWorkstation = 1;

// Version in bits 0-3, family in 8-11, edition in 16-19; 0 for a system
// outside the known list.
uint32_t OsVersionWord(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t productType);
OsVersion OsVersionFromWord(uint32_t word);

// 1-based place of the vendor string among the known vendors, compared
// without case; 0 when unknown.
uint32_t VendorIndex(const char* vendor);

// Vendor, signature and processor count; all zero for an unknown vendor.
CpuInfo CpuRecordFor(const CpuIdentity& cpu, uint32_t processors);

// Four clock measurements in MHz: the first of the first three that a later
// one repeats, else their mean rounded down.
uint32_t ChooseCpuClock(const uint32_t (&measured)[4]);
