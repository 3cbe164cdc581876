// Registers, flags, string slots and extended memory of a context.
#include <algorithm>
#include <cstring>

#include "script/core/shell.h"
#include "script/core/sjis.h"

// Flags are packed eight to a byte with the highest bit first: index 10 is byte 1, mask 0x80 >> 2
// = 0x20. Any nonzero value sets the bit, so GetFlag reads back 1, not the value given here.
int SHELL::SetFlag(uint32_t index, int32_t value) {
  if (index >= flagCount) return ErrFlagIndex;
  const uint8_t bit = uint8_t(0x80 >> (index & 7));
  if (value != 0) {
    flags[index >> 3] |= bit;
  } else {
    flags[index >> 3] &= uint8_t(~bit);
  }
  return 0;
}

int SHELL::SetRegister(uint32_t index, int32_t value) {
  if (index >= registerCount) return ErrRegisterIndex;
  registers[index] = value;
  return 0;
}

int SHELL::GetFlag(uint32_t index, int32_t* out) const {
  if (index >= flagCount) return ErrFlagIndex;
  *out = (flags[index >> 3] & (0x80 >> (index & 7))) != 0;
  return 0;
}

int SHELL::GetRegister(uint32_t index, int32_t* out) const {
  if (index >= registerCount) return ErrRegisterIndex;
  *out = registers[index];
  return 0;
}

// Clears the half-open range from first up to, not including, end. Only end is checked here; a
// lone first is checked by SetFlag. A nonzero end below first clears nothing and still returns 0.
int SHELL::ClearFlags(uint32_t first, uint32_t end) {
  if (end > flagCount) return ErrFlagIndex;
  // Two zeros mean the whole bank; flag 0 alone is cleared with first 0 and end 1.
  if (first == 0 && end == 0) end = flagCount;
  // A lone first (end 0 or end equal to first) names one flag.
  if (first != 0 && (end == 0 || end == first)) return SetFlag(first, 0);
  for (uint32_t i = first; i < end; ++i) SetFlag(i, 0);
  return 0;
}

int SHELL::ClearRegisters(uint32_t first, uint32_t end) {
  if (end > registerCount) return ErrRegisterIndex;
  if (first == 0 && end == 0) end = registerCount;
  // A lone first (end 0) names one register; first equal to end clears none.
  if (first != 0 && end == 0) return SetRegister(first, 0);
  // The guard matters because std::fill needs an ordered range; a first beyond a nonzero end is
  // accepted and clears nothing.
  if (first < end) std::fill(registers.begin() + first, registers.begin() + end, 0);
  return 0;
}

namespace {

// The slot's stored form of bytes bytes of text: newlines converted, then
// zero-padded to count bytes (the given length + 1).
std::vector<char> StoredText(const char* prefix, size_t prefixBytes, const char* text,
                             size_t textBytes, size_t count) {
  // The larger of the two sizes leaves room for both parts and a closing NUL even when count is
  // smaller.
  std::vector<char> stored(std::max(count, prefixBytes + textBytes + 1), 0);
  // The prefix is copied as it stands, since it comes from a slot whose newlines were converted
  // when it was stored.
  if (prefixBytes != 0) std::memcpy(stored.data(), prefix, prefixBytes);
  CopyConvertNewlines(stored.data() + prefixBytes, textBytes, text);
  return stored;
}

}  // namespace

int SHELL::SetString(uint32_t slot, const char* text, uint32_t characters) {
  if (text == nullptr) return ErrBadArgument;
  if (slot >= kStringSlotCount) return ErrStringSlot;
  const size_t length = SjisByteLength(text, characters);
  // This private copy ends at the cut, so the character count below covers just the kept part. It
  // also stays readable when text points into this same slot, whose buffer is replaced before the
  // count is taken.
  const std::string given(text, length);
  StringSlot& record = strings[slot];
  record.text = StoredText(nullptr, 0, given.c_str(), length, length + 1);
  record.characters = uint32_t(SjisCharCount(given.c_str()));
  record.bytes = uint32_t(length + 1);
  return 0;
}

// Hands out a pointer into the slot's own buffer, not a copy; it must not be used after SetString,
// AppendString or FreeString has replaced that buffer.
int SHELL::GetString(uint32_t slot, const char** out) const {
  if (out == nullptr) return ErrBadArgument;
  if (slot >= kStringSlotCount) return ErrStringSlot;
  if (strings[slot].empty()) return ErrStringEmpty;
  *out = strings[slot].text.data();
  return 0;
}

int SHELL::AppendString(uint32_t slot, const char* text) {
  if (text == nullptr) return ErrBadArgument;
  if (slot >= kStringSlotCount) return ErrStringSlot;
  StringSlot& record = strings[slot];
  if (record.empty()) return SetString(slot, text, 0);
  const size_t added = std::strlen(text);
  // Without this, adding nothing to a text of no characters would still grow the byte count by
  // one.
  if (added == 0 && record.characters == 0) return 0;
  const char* old = record.text.data();
  // A record of no characters contributes no prefix; its zero is not passed on as a character
  // count.
  const size_t oldBytes = record.characters == 0 ? 0 : SjisByteLength(old, record.characters);
  // The old count already includes a NUL and one more is added: "abc" (4) plus "de" gives 4 + 2 +
  // 1 = 7, five text bytes and two zeros.
  const uint32_t bytes = record.bytes + uint32_t(added) + 1;
  // The joined text is built in a new buffer because old, and possibly text, points into the
  // record; the record's buffer is replaced last.
  std::vector<char> joined = StoredText(old, oldBytes, text, added, bytes);
  record.characters = uint32_t(SjisCharCount(joined.data()));
  record.bytes = bytes;
  record.text = std::move(joined);
  return 0;
}

int SHELL::FreeString(uint32_t slot) {
  if (slot >= kStringSlotCount) return ErrStringSlot;
  strings[slot] = StringSlot{};
  return 0;
}

uint32_t SHELL::AllocTempString() {
  // The counter stops at the end of the records: every later temporary is
  // slot 768, which the string operations refuse, and FreeTempStrings never
  // reaches past the last record.
  if (nextTempString < kStringSlotCount) return nextTempString++;
  return kStringSlotCount;
}

void SHELL::FreeTempStrings() {
  // A statement waiting to be resumed runs again with the arguments it already has, so its
  // temporaries must survive until then.
  if (resume != 0) return;
  for (uint32_t slot = kFirstTempString; slot < nextTempString && slot < kStringSlotCount; ++slot) {
    strings[slot] = StringSlot{};
  }
  nextTempString = kFirstTempString;
}

// Replaces an existing block, discarding its contents; a size of 0 is refused and leaves the old
// block in place.
int SHELL::AllocateExtMemory(uint32_t size) {
  if (size == 0) return ErrBufferArgument;
  extMemory.assign(size, 0);
  return 0;
}

int SHELL::ReadExtMemory(void* destination, uint32_t offset, uint32_t size) const {
  if (extMemory.empty()) return ErrNoExtMemory;
  if (destination == nullptr || size == 0) return ErrBufferArgument;
  const uint32_t blockSize = GetExtMemorySize();
  // The size is clipped before the offset is tested. With a block of 100, reading 150 from offset
  // 0 copies 100 bytes, while the same read from offset 1 is refused.
  size = std::min(size, blockSize);
  if (offset > blockSize - size) return ErrBufferArgument;
  std::memcpy(destination, extMemory.data() + offset, size);
  return 0;
}

int SHELL::WriteExtMemory(const void* source, uint32_t offset, uint32_t size) {
  if (extMemory.empty()) return ErrNoExtMemory;
  const uint32_t blockSize = GetExtMemorySize();
  // Unlike a read, an oversized write is refused, not clipped. Comparing offset with blockSize -
  // size avoids the overflow that offset + size could have, and the size test before it keeps the
  // subtraction from wrapping.
  if (source == nullptr || size == 0 || size > blockSize || offset > blockSize - size) {
    return ErrBufferArgument;
  }
  std::memcpy(extMemory.data() + offset, source, size);
  return 0;
}

// Succeeds without a block too, where there is nothing to fill.
int SHELL::ZeroExtMemory() {
  std::fill(extMemory.begin(), extMemory.end(), 0);
  return 0;
}
