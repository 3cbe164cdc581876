#pragma once
// 128-bit interface ids, passed by value as four 32-bit words: Data1, then
// Data2 | Data3 << 16, then the eight Data4 bytes as two little-endian words.
#include <cstdint>
#include <cstring>

struct InterfaceId {
  uint32_t word[4];
};
static_assert(sizeof(InterfaceId) == 16);

constexpr InterfaceId MakeInterfaceId(uint32_t data1, uint16_t data2, uint16_t data3,
                                      const uint8_t (&data4)[8]) {
  auto le32 = [&](int i) {
    return uint32_t(data4[i]) | uint32_t(data4[i + 1]) << 8 | uint32_t(data4[i + 2]) << 16 |
           uint32_t(data4[i + 3]) << 24;
  };
  return InterfaceId{{data1, uint32_t(data2) | uint32_t(data3) << 16, le32(0), le32(4)}};
}

// Ids compare byte for byte over all 16 bytes.
inline bool SameInterfaceId(const InterfaceId& a, const InterfaceId& b) {
  return std::memcmp(&a, &b, sizeof(InterfaceId)) == 0;
}

inline constexpr InterfaceId IID_ISystem = MakeInterfaceId(
    0x2E57E0D5, 0xBB76, 0x418B, {0x92, 0x22, 0x5F, 0x50, 0xDC, 0xFD, 0xD9, 0x5F});
inline constexpr InterfaceId IID_IDriver = MakeInterfaceId(
    0x2988C9AA, 0x13B3, 0x471F, {0x89, 0x8F, 0x9C, 0xC8, 0x1F, 0x5E, 0xC2, 0xE1});
inline constexpr InterfaceId IID_ICodec = MakeInterfaceId(
    0xE9F8CFDE, 0xB053, 0x46B7, {0x9F, 0x83, 0x34, 0xFF, 0x3C, 0x98, 0x6E, 0xA9});
inline constexpr InterfaceId IID_IMemory = MakeInterfaceId(
    0x914FBFA8, 0x053F, 0x438B, {0x92, 0x3D, 0xAE, 0x5C, 0xA1, 0x41, 0x47, 0x3C});
inline constexpr InterfaceId IID_AddWindowHook = MakeInterfaceId(
    0x807F75F9, 0xCA0B, 0x4905, {0xAF, 0xBE, 0xD2, 0xAA, 0x59, 0x66, 0x8F, 0x71});
