#pragma once
// Order-0 range coder of save-state payloads. The coded form is the 256-byte
// table of byte frequencies followed by the coded bytes.
#include <cstdint>

// Inputs below this size are never coded.
inline constexpr uint32_t kRangeCodeMinimum = 261;
inline constexpr uint32_t kRangeTableSize = 256;

// Codes n source bytes into destination, which must hold n bytes. Answers the
// coded size, or n when n is below kRangeCodeMinimum or coding does not pay;
// the caller keeps the coded form only when the answer is below n.
uint32_t RangeEncode(const uint8_t* source, uint8_t* destination, uint32_t n);

// Decodes exactly n bytes from a coded payload of sourceSize bytes. Answers
// the source bytes consumed, or -1 when the payload is damaged: a table with
// no counts, a symbol position outside the table, or coded bytes that run
// out before n bytes are decoded.
int32_t RangeDecode(uint8_t* destination, uint32_t n, const uint8_t* source,
                    uint32_t sourceSize);
