#pragma once
// Shift-JIS text routines of the string slots and messages. A lead byte
// (0x80-0x9F, 0xE0-0xFF) and the byte after it form one character; the
// full-width slash 0x81 0x5E stands for a line break in script texts.
#include <cstddef>
#include <cstdint>

#include "plugin/double_byte.h"

// Wider than the system's rule: the engine's texts count and split 0x80 and
// 0xFD-0xFF as lead bytes too (any byte whose high nibble is 8, 9, E or F),
// and scripts and saved byte counts rely on that reading.
inline bool IsSjisLeadByte(uint8_t byte) { return IsCp932LeadByte(byte) || byte == 0x80 || byte >= 0xFD; }

// Bytes taken by the first n characters of text, stopping at the NUL; n 0
// gives the whole length; null text gives 0.
size_t SjisByteLength(const char* text, size_t n);

// Characters of a NUL-terminated text, double-byte pairs counted once.
size_t SjisCharCount(const char* text);

bool HasDoubleByteChar(const char* text);

// Copies n source bytes, each 0x81 0x5E pair (found byte by byte) becoming
// one '\n'; answers the bytes written (no NUL is added).
size_t CopyConvertNewlines(char* destination, size_t n, const char* source);
