// Registers, flags, string slots and extended memory.
#include <cstring>

#include "tests/script/core/script_fixture.h"

namespace {

TEST_F(ScriptTest, FlagsAreBitsMostSignificantFirst) {
  SHELL& shell = Shell();
  // A flag holds one bit, so any non-zero value such as 5 reads back as 1.
  EXPECT_EQ(shell.SetFlag(1023, 5), 0);
  EXPECT_EQ(Flag(1023), 1);
  EXPECT_EQ(shell.SetFlag(1024, 1), ErrFlagIndex);
  int32_t value;
  EXPECT_EQ(shell.GetFlag(1024, &value), ErrFlagIndex);
  EXPECT_EQ(shell.SetFlag(0, 1), 0);
  EXPECT_EQ(shell.SetFlag(7, 1), 0);
  // Flag 0 is the top bit of byte 0 and flag 7 the lowest, which gives 0x80 + 0x01. Flag 1023 is
  // the lowest bit of byte 127.
  EXPECT_EQ(shell.flags[0], 0x81);
  EXPECT_EQ(shell.flags[127], 0x01);
  EXPECT_EQ(shell.SetFlag(0, 0), 0);
  // Clearing flag 0 must leave its neighbour in the same byte alone.
  EXPECT_EQ(shell.flags[0], 0x01);
}

TEST_F(ScriptTest, RegistersCheckTheirIndex) {
  SHELL& shell = Shell();
  EXPECT_EQ(shell.SetRegister(1023, -7), 0);
  // Registers are signed, so a negative value has to come back unchanged.
  EXPECT_EQ(Register(1023), -7);
  EXPECT_EQ(shell.SetRegister(1024, 1), ErrRegisterIndex);
  int32_t value;
  EXPECT_EQ(shell.GetRegister(1024, &value), ErrRegisterIndex);
}

// One pair of bounds tried on both banks, with sample entries that must be cleared and others that
// must stay, chosen next to the edges of the range.
struct ClearCase {
  uint32_t first, end;
  // Any non-zero value means refused. The test turns it into the error of the bank in question, as
  // registers and flags report different codes.
  int code;
  std::vector<uint32_t> cleared, kept;
};

// (0, 0) clears all, a lone first one entry, else the half-open range.
const ClearCase kClearCases[] = {
    {0, 1024, 0, {0, 500, 1023}, {}},
    {0, 0, 0, {0, 10, 1023}, {}},
    {10, 0, 0, {10}, {9, 11}},
    {10, 12, 0, {10, 11}, {9, 12}},
    {0, 1025, -1, {}, {0, 1023}},
    {1024, 0, -1, {}, {1023}},
};

TEST_F(ScriptTest, ClearRangesOfRegistersAndFlags) {
  for (const ClearCase& c : kClearCases) {
    // Each case starts from entries that are all 1, so nothing cleared by the case before can pass
    // for a result.
    for (uint32_t i = 0; i < 1024; ++i) {
      Shell().SetRegister(i, 1);
      Shell().SetFlag(i, 1);
    }
    EXPECT_EQ(Shell().ClearRegisters(c.first, c.end), c.code == 0 ? 0 : int(ErrRegisterIndex));
    EXPECT_EQ(Shell().ClearFlags(c.first, c.end), c.code == 0 ? 0 : int(ErrFlagIndex));
    for (uint32_t i : c.cleared) {
      EXPECT_EQ(Register(i), 0) << c.first << "," << c.end << " register " << i;
      EXPECT_EQ(Flag(i), 0) << c.first << "," << c.end << " flag " << i;
    }
    for (uint32_t i : c.kept) {
      EXPECT_EQ(Register(i), 1) << c.first << "," << c.end << " register " << i;
      EXPECT_EQ(Flag(i), 1) << c.first << "," << c.end << " flag " << i;
    }
  }
}

// The one case where the two differ: first equal to end.
TEST_F(ScriptTest, ClearFlagsOfAnEqualPairClearsThatFlag) {
  Shell().SetRegister(10, 1);
  Shell().SetFlag(10, 1);
  // For registers 10, 10 is an empty range, which succeeds and changes nothing.
  EXPECT_EQ(Shell().ClearRegisters(10, 10), 0);
  EXPECT_EQ(Shell().ClearFlags(10, 10), 0);
  EXPECT_EQ(Register(10), 1);
  EXPECT_EQ(Flag(10), 0);
  // An equal pair is still checked against the size: flag 1024 does not exist.
  EXPECT_EQ(Shell().ClearFlags(1024, 1024), ErrFlagIndex);
}

TEST_F(ScriptTest, StringSlotsKeepCountsOfTheGivenText) {
  SHELL& shell = Shell();
  // "あ／b": a double-byte character, the full-width slash, and b.
  const char text[] = "\x82\xA0\x81\x5E" "b";
  // The literal is split before the b because b is a hex digit and would be read as part of the
  // escape. The last argument 0 takes the whole text, and the full-width slash is stored as a line
  // break.
  ASSERT_EQ(shell.SetString(0, text, 0), 0);
  EXPECT_EQ(String(0), "\x82\xA0\nb");
  EXPECT_EQ(shell.strings[0].characters, 3u);
  // The count follows the given text and not the stored one: 2 + 2 + 1 bytes and the closing zero
  // make 6, although the slash shrank to one byte.
  EXPECT_EQ(shell.strings[0].bytes, 6u);
  ASSERT_EQ(shell.AppendString(0, "cd"), 0);
  EXPECT_EQ(String(0), "\x82\xA0\nbcd");
  EXPECT_EQ(shell.strings[0].characters, 5u);
  // Appending adds the two bytes of the text and its own closing zero, so 6 becomes 9.
  EXPECT_EQ(shell.strings[0].bytes, 9u);
  // Appending to a slot that was never set works like setting it.
  ASSERT_EQ(shell.AppendString(1, "x"), 0);
  EXPECT_EQ(String(1), "x");

  const char* out;
  EXPECT_EQ(shell.SetString(768, "a", 0), ErrStringSlot);
  EXPECT_EQ(shell.AppendString(768, "a"), ErrStringSlot);
  EXPECT_EQ(shell.FreeString(768), ErrStringSlot);
  EXPECT_EQ(shell.GetString(768, &out), ErrStringSlot);
  EXPECT_EQ(shell.SetString(0, nullptr, 0), ErrBadArgument);
  EXPECT_EQ(shell.GetString(0, nullptr), ErrBadArgument);
  EXPECT_EQ(shell.FreeString(0), 0);
  // A freed slot reports an error and does not hand out an empty text.
  EXPECT_EQ(shell.GetString(0, &out), ErrStringEmpty);
}

TEST_F(ScriptTest, SetStringTakesTheFirstCharacters) {
  // The limit counts characters, not bytes: two double-byte characters and the x make three
  // characters in five bytes.
  ASSERT_EQ(Shell().SetString(2, "\x82\xA0\x82\xA2xyz", 3), 0);
  EXPECT_EQ(String(2), "\x82\xA0\x82\xA2x");
  EXPECT_EQ(Shell().strings[2].characters, 3u);
}

TEST_F(ScriptTest, ExtendedMemoryChecksItsRanges) {
  SHELL& shell = Shell();
  uint8_t buffer[16] = {};
  EXPECT_EQ(shell.ReadExtMemory(buffer, 0, 4), ErrNoExtMemory);
  EXPECT_EQ(shell.WriteExtMemory(buffer, 0, 4), ErrNoExtMemory);
  EXPECT_EQ(shell.AllocateExtMemory(0), ErrBufferArgument);
  ASSERT_EQ(shell.AllocateExtMemory(8), 0);
  EXPECT_EQ(shell.GetExtMemorySize(), 8u);
  const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(shell.WriteExtMemory(data, 0, 8), 0);
  EXPECT_EQ(shell.WriteExtMemory(data, 1, 8), ErrBufferArgument);
  // In 32 bits the sum of offset and size wraps to 1, which would look like a valid end. The check
  // must not rely on that sum.
  EXPECT_EQ(shell.WriteExtMemory(data, 0xFFFFFFFF, 2), ErrBufferArgument);
  EXPECT_EQ(shell.WriteExtMemory(nullptr, 0, 1), ErrBufferArgument);
  EXPECT_EQ(shell.WriteExtMemory(data, 0, 0), ErrBufferArgument);
  // A read larger than the block is cut to the block at offset 0 only.
  EXPECT_EQ(shell.ReadExtMemory(buffer, 0, 16), 0);
  EXPECT_EQ(std::memcmp(buffer, data, 8), 0);
  // Only eight bytes are copied, so the rest of the caller's buffer keeps its zeros.
  EXPECT_EQ(buffer[8], 0);
  EXPECT_EQ(shell.ReadExtMemory(buffer, 1, 16), ErrBufferArgument);
  // Offset 6 plus 2 ends exactly at the block's end and is allowed. The first byte read is the
  // seventh, with value 7.
  EXPECT_EQ(shell.ReadExtMemory(buffer, 6, 2), 0);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(shell.ReadExtMemory(buffer, 0, 0), ErrBufferArgument);
  EXPECT_EQ(shell.ZeroExtMemory(), 0);
  EXPECT_EQ(shell.ReadExtMemory(buffer, 0, 8), 0);
  EXPECT_EQ(buffer[7], 0);
}

}  // namespace
