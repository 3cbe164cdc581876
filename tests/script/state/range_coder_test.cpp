#include "script/state/range_coder.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/coder_vectors.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Encodes, and when the coded form is kept, decodes it again.
struct RoundTrip {
  uint32_t codedSize;
  bool restored;
};

RoundTrip EncodeDecode(const Bytes& input) {
  Bytes coded(input.size());
  uint32_t n = uint32_t(input.size());
  uint32_t size = RangeEncode(input.data(), coded.data(), n);
  if (size >= n) return {size, true};
  Bytes back(n);
  int32_t used = RangeDecode(back.data(), n, coded.data(), size);
  return {size, used == int32_t(size) && back == input};
}

TEST(RangeCoderTest, MatchesSharedVectors) {
  for (const auto& c : coder_vectors::RangeCases()) {
    SCOPED_TRACE(c.name);
    uint32_t n = uint32_t(c.input.size());
    Bytes coded(n);
    uint32_t size = RangeEncode(c.input.data(), coded.data(), n);
    if (!c.coded) {
      EXPECT_EQ(size, n);
      continue;
    }
    ASSERT_EQ(size, c.codedSize);
    EXPECT_EQ(Bytes(coded.begin(), coded.begin() + size), Bytes(c.coded, c.coded + c.codedSize));
    Bytes back(n);
    EXPECT_EQ(RangeDecode(back.data(), n, c.coded, uint32_t(c.codedSize)), int32_t(c.codedSize));
    EXPECT_EQ(back, c.input);
  }
}

TEST(RangeCoderTest, RoundTripsPayloadsOfEveryShape) {
  struct Case {
    const char* name;
    Bytes input;
    bool mustCode;
  };
  Bytes allValues = coder_vectors::Repeat(0, 4096);
  for (int i = 0; i < 256; ++i) allValues[i * 16] = uint8_t(i);  // every value, zeros dominate
  Bytes skewed = coder_vectors::LcgBytes(65536, 3);
  for (uint8_t& b : skewed) b = b < 0xF0 ? 0 : b;
  const Case cases[] = {
      {"one repeated byte", coder_vectors::Repeat(0xFF, 65536), true},
      {"runs", coder_vectors::Runs(65536), true},
      {"text", coder_vectors::Sentence(4096), true},
      {"all 256 values", allValues, true},
      {"skewed random", skewed, true},
      {"random", coder_vectors::LcgBytes(4096, 99), false},
      {"flat", coder_vectors::Ramp(65536), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundTrip r = EncodeDecode(c.input);
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(r.codedSize < c.input.size(), c.mustCode) << r.codedSize;
  }
}

// Around the point where coding starts to pay, every size either answers n
// or gives a coded form below n that decodes back.
TEST(RangeCoderTest, SizesAroundBreakEven) {
  Bytes text = coder_vectors::Sentence(2000);
  uint32_t firstCoded = 0;
  for (uint32_t n = 255; n <= 1200; ++n) {
    Bytes input(text.begin(), text.begin() + n);
    RoundTrip r = EncodeDecode(input);
    ASSERT_TRUE(r.restored) << n;
    ASSERT_LE(r.codedSize, n) << n;
    if (n < kRangeCodeMinimum) {
      ASSERT_EQ(r.codedSize, n);
    }
    if (r.codedSize < n && !firstCoded) firstCoded = n;
  }
  EXPECT_GT(firstCoded, kRangeCodeMinimum);
  EXPECT_LT(firstCoded, 1200u);
}

TEST(RangeCoderTest, StopsAtTheThresholdAndAtOneRepeatedByte) {
  Bytes input = coder_vectors::Repeat(7, 261);
  Bytes coded(261);
  EXPECT_EQ(RangeEncode(input.data(), coded.data(), 260), 260u);
  EXPECT_EQ(RangeEncode(input.data(), coded.data(), 261), 261u);
}

// Damaged coded payloads fail instead of reading outside the source or the
// tables, and never hang.
TEST(RangeCoderTest, RefusesDamagedPayloads) {
  const Bytes input = coder_vectors::Runs(4096);
  Bytes coded(input.size());
  uint32_t size = RangeEncode(input.data(), coded.data(), uint32_t(input.size()));
  ASSERT_LT(size, input.size());
  coded.resize(size);
  Bytes out(input.size());

  Bytes noCounts(coded);
  std::fill(noCounts.begin(), noCounts.begin() + 256, 0);
  EXPECT_EQ(RangeDecode(out.data(), uint32_t(out.size()), noCounts.data(), size), -1);
  EXPECT_EQ(RangeDecode(out.data(), 10, coded.data(), 259), -1);
  // The whole coded stream is read to decode all bytes, so every shorter
  // payload runs out.
  for (uint32_t cut = kRangeTableSize; cut < size; ++cut) {
    Bytes shortened(coded.begin(), coded.begin() + cut);
    EXPECT_EQ(RangeDecode(out.data(), uint32_t(out.size()), shortened.data(), cut), -1) << cut;
  }
  // A lone count of 1 makes the coding unit 0 after the first symbols.
  Bytes tiny(coded);
  std::fill(tiny.begin(), tiny.begin() + 256, 0);
  tiny[0] = 1;
  EXPECT_EQ(RangeDecode(out.data(), uint32_t(out.size()), tiny.data(), size), -1);

  // A first code word of 0xFFFFFF00 or more lies past range x total (at most
  // 0xFFFFFF00 for a total of 256 or more), so the first symbol's position is
  // outside the table.
  uint32_t total = 0;
  for (uint32_t i = 0; i < kRangeTableSize; ++i) total += coded[i];
  ASSERT_GE(total, 256u);
  for (uint32_t last = 0; last < 256; ++last) {
    Bytes damaged(coded);
    damaged[256] = damaged[257] = damaged[258] = 0xFF;
    damaged[259] = uint8_t(last);
    EXPECT_EQ(RangeDecode(out.data(), uint32_t(out.size()), damaged.data(), size), -1) << last;
  }
}

}  // namespace
