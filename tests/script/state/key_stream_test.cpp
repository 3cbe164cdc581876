/*
 * Compares the key stream with shared vectors and ties ScrambleBytes to it. Scrambling zeros
 * exposes the stream itself, and scrambling data twice with one skip restores it. A KeyStream is
 * built from two seeds, then moved ahead with Skip before its bytes are drawn with Next.
 */
#include "script/state/key_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/coder_vectors.h"

namespace {

TEST(KeyStreamTest, MatchesSharedVectors) {
  for (const auto& c : coder_vectors::kKeyStreamCases) {
    KeyStream stream(c.a, c.h);
    stream.Skip(c.skip);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(stream.Next(), c.bytes[i]) << c.a << " " << c.skip << " " << i;
  }
}

TEST(ScrambleBytesTest, IsTheSeededStreamAfterTheSkip) {
  // Over zeros the scrambled output is the bare stream, so it can be compared byte by byte.
  std::vector<uint8_t> zeros(64, 0);
  ScrambleBytes(5, 64, zeros.data());
  KeyStream stream(kScrambleSeedA, kScrambleSeedH);
  stream.Skip(5);
  for (uint8_t b : zeros) EXPECT_EQ(b, stream.Next());
}

TEST(ScrambleBytesTest, TwiceIsTheIdentityForEverySkip) {
  const std::vector<uint8_t> original = coder_vectors::LcgBytes(300, 1);
  std::vector<uint8_t> previous;
  for (uint32_t skip = 0; skip < 256; ++skip) {
    std::vector<uint8_t> data = original;
    ScrambleBytes(skip, uint32_t(data.size()), data.data());
    EXPECT_NE(data, original) << skip;
    EXPECT_NE(data, previous) << skip;  // the skip changes the stream
    previous = data;
    ScrambleBytes(skip, uint32_t(data.size()), data.data());
    EXPECT_EQ(data, original) << skip;
  }
}

}  // namespace
