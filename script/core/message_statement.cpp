// The message statement: [124][string slot][flag][number][3 0xE4 L]
// [0x11 line NUL]...[5]. Collects the lines into the string slot and tells
// through the flag whether the player has read the message before.
#include <vector>

#include "script/core/code_bytes.h"
#include "script/core/shell.h"
#include "script/core/sjis.h"

int SHELL::OpMessage() {
  if (arguments[0].type != kArgString || arguments[1].type != kArgFlag ||
      arguments[2].type != kArgInteger) {
    return ErrBadArgument;
  }
  const uint32_t slot = uint32_t(arguments[0].value);
  if (slot >= kStringSlotCount) return ErrStringSlot;
  uint8_t byte;
  uint32_t closing;
  if (!CodeByte(pc, &byte) || byte != kChainStart) return ErrBadArgument;
  if (int result = ReadBlockHead(pc, &closing)) return result;
  if (!CodeByte(closing, &byte) || byte != kChainEnd) return ErrBadArgument;

  // A number past the script's own count reads bits of another name's range;
  // only the bitmap's end is a limit.
  const uint32_t bit = readBitBase + uint32_t(arguments[2].value);
  if (bit >= ReadTextIndex::kBitCount) return ErrLimit;
  if (int result = SetFlag(uint32_t(arguments[1].value), readText.IsRead(bit))) return result;
  readText.MarkRead(bit);
  FreeString(slot);

  pc += kBlockHeadBytes;
  while (pc < closing) {
    if (!CodeByte(pc, &byte) || byte != kTextLine) return ErrBadArgument;
    const char* text;
    uint32_t nul;
    if (!CodeText(pc + 1, &text, &nul) || nul >= closing) return ErrBadFile;
    const uint32_t length = nul - (pc + 1);
    std::vector<char> line(length + 2, 0);
    size_t written = 0;
    bool hadSlash = false;
    for (uint32_t i = 0; i < length; ++i) {
      if (uint8_t(text[i]) == 0x81 && i + 1 < length && uint8_t(text[i + 1]) == 0x5E) {
        hadSlash = true;
        // A slash that ends the message's last line breaks nothing.
        uint8_t third = 0;
        CodeByte(pc + 1 + i + 3, &third);
        if (third != kChainEnd) line[written++] = '\n';
        ++i;
      } else {
        line[written++] = text[i];
      }
    }
    // Double-byte lines that follow one another are joined with a break.
    uint8_t next = 0, nextFirst = 0;
    if (!hadSlash && HasDoubleByteChar(text) && CodeByte(nul + 1, &next) && next == kTextLine &&
        CodeByte(nul + 2, &nextFirst) && IsSjisLeadByte(nextFirst)) {
      line[written] = '\n';
    }
    if (int result = AppendString(slot, line.data())) return result;
    pc = nul + 1;
  }
  pc = closing + 1;
  return 0;
}
