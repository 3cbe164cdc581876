#pragma once
// Double-byte characters of code page 932, the code page of every name and
// text the modules share: a lead byte and the byte after it form one
// character, and that second byte may equal '\' or '/' without separating
// anything.

// 0x81-0x9F and 0xE0-0xFC, as the system reads names in that code page.
constexpr bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
