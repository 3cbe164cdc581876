/*
 * Measures and converts NUL-terminated Shift-JIS texts byte by byte, using IsSjisLeadByte to tell
 * pairs from single bytes.
 */
#include "script/core/sjis.h"

#include <cstring>

size_t SjisByteLength(const char* text, size_t n) {
  if (text == nullptr) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  size_t length = 0;
  for (size_t characters = 0; bytes[length] != 0 && (n == 0 || characters < n); ++characters) {
    // A lead byte right before the NUL counts as one byte, so the scan cannot step over the
    // terminator.
    if (IsSjisLeadByte(bytes[length]) && bytes[length + 1] != 0) {
      length += 2;
    } else {
      length += 1;
    }
  }
  return length;
}

size_t SjisCharCount(const char* text) {
  if (text == nullptr) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  size_t characters = 0;
  for (size_t i = 0; bytes[i] != 0; ++characters) {
    i += (IsSjisLeadByte(bytes[i]) && bytes[i + 1] != 0) ? 2 : 1;
  }
  return characters;
}

bool HasDoubleByteChar(const char* text) {
  for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    if (IsSjisLeadByte(*p)) return true;
  }
  return false;
}

// The result is never longer than n. A pair cut in two by n is copied unconverted.
size_t CopyConvertNewlines(char* destination, size_t n, const char* source) {
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n && uint8_t(source[i]) == 0x81 && uint8_t(source[i + 1]) == 0x5E) {
      destination[written++] = '\n';
      ++i;
    } else {
      destination[written++] = source[i];
    }
  }
  return written;
}
