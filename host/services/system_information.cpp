/*
 * Turns raw system and processor readings into the compact records the information service hands
 * out. It keeps no state and makes no system calls, so equal inputs give equal results.
 */
#include "host/services/system_information.h"

namespace {

constexpr const char* kVendors[] = {"GenuineIntel", "AuthenticAMD", "CyrixInstead",
                                    "CentaurHauls", "GenuineTMx86", "RiseRiseRise"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  // Equal only if both strings ended together, so a mere prefix does not match.
  return *a == *b;
}

}  // namespace

uint32_t OsVersionWord(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t productType) {
  if (platformId == kPlatform9x && major == 4) {
    if (minor == 0) return 0x00010101;
    if (minor == 10) return 0x00010102;
    if (minor == 90) return 0x00010103;
    return 0;
  }
  if (platformId == kPlatformNt) {
    if (major == 4) return 0x00010204;
    if (major == 5 && minor == 0) return 0x00010205;
    if (major == 5 && minor == 1) return 0x00010206;
    // Two systems share version 5.2, so the product type tells them apart.
    if (major == 5 && minor == 2) return productType == kProductWorkstation ? 0x00020206 : 0x00010207;
  }
  return 0;
}

OsVersion OsVersionFromWord(uint32_t word) {
  // For example, 0x00020206 unpacks to 6, 2, 2 and 0.
  return {uint8_t(word & 0xF), uint8_t((word >> 8) & 0xF), uint8_t((word >> 16) & 0xF),
          uint8_t(word >> 24)};
}

uint32_t VendorIndex(const char* vendor) {
  for (uint32_t i = 0; i < sizeof(kVendors) / sizeof(kVendors[0]); ++i) {
    if (SameIgnoringCase(vendor, kVendors[i])) return i + 1;
  }
  return 0;
}

CpuInfo CpuRecordFor(const CpuIdentity& cpu, uint32_t processors) {
  uint32_t vendor = cpu.hasCpuid ? VendorIndex(cpu.vendor) : 0;
  if (vendor == 0) return {};
  return {vendor, cpu.signature, 0, processors};
}

uint32_t ChooseCpuClock(const uint32_t (&measured)[4]) {
  for (int i = 0; i < 3; ++i) {
    // For 2400, 2399, 2401, 2399 the first value has no match, the second equals the fourth, and
    // 2399 is returned.
    for (int j = i + 1; j < 4; ++j) {
      if (measured[i] == measured[j]) return measured[i];
    }
  }
  // Summed in 64 bits, since four 32-bit values can exceed 2^32.
  uint64_t sum = uint64_t(measured[0]) + measured[1] + measured[2] + measured[3];
  return uint32_t(sum / 4);
}
