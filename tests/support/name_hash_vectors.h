#pragma once
// Test vectors of the name hash shared by the read-text index of the script
// engine and the archive index: both must give these values, so the two
// copies of the algorithm cannot drift apart. The hash upper-cases a to z in
// every byte, the first byte's seed included, skips '.', and takes bytes as
// signed 8-bit values.
#include <cstdint>

struct NameHashVector {
  const char* name;
  uint32_t hash;  // all 32 bits
};

inline constexpr NameHashVector kNameHashVectors[] = {
    {"", 0x00000000},
    {"a", 0x000010C2},
    {"A", 0x000010C2},
    {"start.mes", 0x3087B206},
    {"START.MES", 0x3087B206},
    {"Start.Mes", 0x3087B206},
    {"startmes", 0x3087B206},
    {"..a..", 0x00000BEF},
    {"\x82\xA0.mcg", 0x6E63A33B},
    {"bg\\room01.mca", 0x6E78C096},
    {"zz_9~", 0xB18A1DE4},
};
