#pragma once
// The name hash of the read-text index. Case-insensitive over a to z, the
// first byte included twice, '.' skipped; buckets take the low 12 bits.
#include <cstdint>

uint32_t HashName(const char* name);

inline uint32_t HashScriptName(const char* name) { return HashName(name) & 0xFFF; }
