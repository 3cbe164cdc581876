// The read-text index's name hash against the vectors the archive index
// shares, and the index's ranges of read bits.
#include "script/core/name_hash.h"
#include "script/core/read_text_index.h"
#include "tests/script/core/script_fixture.h"
#include "tests/support/name_hash_vectors.h"

namespace {

// Checks the name hash against shared vectors, then how the index hands out ranges of read bits,
// and last how Load behaves when a script's range doesn't fit. The script hash has to equal the
// low 12 bits of the full one, so 0x12345 would become 0x345.
TEST(NameHash, MatchesTheSharedVectors) {
  for (const NameHashVector& v : kNameHashVectors) {
    EXPECT_EQ(HashName(v.name), v.hash) << v.name;
    EXPECT_EQ(HashScriptName(v.name), v.hash & 0xFFF) << v.name;
  }
}

TEST(ReadTextIndex, NamesKeepTheirRangeWhateverTheirCase) {
  ReadTextIndex index;
  uint32_t first = 77;
  // A count of zero succeeds but records nothing, so the output keeps its 77 and Find fails
  // afterwards.
  EXPECT_EQ(index.Register("a.mes", 0, &first), 0);
  EXPECT_EQ(first, 77u);  // nothing registered
  EXPECT_EQ(index.Find("a.mes", &first), ErrOpenFailed);
  EXPECT_EQ(index.Register("a.mes", 10, &first), 0);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(index.Register("b.mes", 5, &first), 0);
  EXPECT_EQ(first, 10u);
  // A known name gets its old range back and the new count of 99 is ignored, so the next free bit
  // stays at 10 + 5 = 15.
  EXPECT_EQ(index.Register("A.MES", 99, &first), 0);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(index.nextFreeReadBit, 15u);
  EXPECT_EQ(index.Find("B.mes", &first), 0);
  EXPECT_EQ(first, 10u);
}

TEST(ReadTextIndex, RangesStopAtTheBitmapsEnd) {
  ReadTextIndex index;
  uint32_t first = 0;
  EXPECT_EQ(index.Register("big.mes", ReadTextIndex::kBitCount - 1, &first), 0);
  // One bit is left, so a request for two fails and must not leave the name behind.
  EXPECT_EQ(index.Register("two.mes", 2, &first), ErrLimit);
  EXPECT_EQ(index.Find("two.mes", &first), ErrOpenFailed);
  EXPECT_EQ(index.Register("one.mes", 1, &first), 0);
  EXPECT_EQ(first, ReadTextIndex::kBitCount - 1);
  // Added to the next free bit, this count would wrap around 32 bits and look small.
  EXPECT_EQ(index.Register("more.mes", 0xFFFFFFFF, &first), ErrLimit);
  EXPECT_EQ(index.nextFreeReadBit, ReadTextIndex::kBitCount);
  // A next free bit past the end (a damaged history) gives no new range.
  index.nextFreeReadBit = ReadTextIndex::kBitCount + 5;
  EXPECT_EQ(index.Register("late.mes", 1, &first), ErrLimit);
}

TEST_F(ScriptTest, ScriptsThatWouldPassTheBitmapAreRefused) {
  ScriptAssembler script;
  script.End();
  // One message more than the bitmap holds; 0x80000 fills it exactly.
  AddFile("huge.mes", script, {.overrideMessageCount = true, .messageCount = 0x80001});
  AddFile("fits.mes", script, {.overrideMessageCount = true, .messageCount = 0x80000});
  AddFile("one.mes", script, {.overrideMessageCount = true, .messageCount = 1});
  EXPECT_EQ(Shell().Load("huge.mes", 0), ErrLimit);
  // A refused load leaves no script to run.
  EXPECT_EQ(Step().code, ErrNoScript);
  EXPECT_EQ(Shell().Load("huge.mes", kOwnerSubScript | 1), ErrLimit);
  EXPECT_TRUE(Shell().subScripts[1].image.empty());
  EXPECT_EQ(Shell().Load("fits.mes", 0), 0);
  EXPECT_EQ(Shell().Load("one.mes", kOwnerSubScript | 1), ErrLimit);
  // A name already in the index keeps its range.
  EXPECT_EQ(Shell().Load("FITS.MES", 0), ErrOpenFailed);
  // The host matches names exactly, so the file must exist in this spelling before the index can
  // find the range.
  host_.files["FITS.MES"] = host_.files["fits.mes"];
  EXPECT_EQ(Shell().Load("FITS.MES", 0), 0);
}

}  // namespace
