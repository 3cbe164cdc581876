// The LZSS and range decoders: the edge cases of the format, round trips
// through the archive writer's packers, the shared range-coder vectors, and
// damaged streams that must be refused without writing past the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "codecs/merge/lzss_decoder.h"
#include "codecs/merge/member_unpack.h"
#include "codecs/merge/range_decoder.h"
#include "codecs/merge/writer/lzss_encoder.h"
#include "codecs/merge/writer/range_encoder.h"
#include "tests/codecs/merge/merge_fixture.h"
#include "tests/support/coder_vectors.h"
#include "tests/support/small_planes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The format as written down: an explicit ring, byte by byte.
Bytes RingDecode(const Bytes& source) {
  uint8_t ring[4096] = {};
  uint32_t at = 0xFEE, flags = 0;
  int left = 0;
  Bytes out;
  size_t i = 0;
  while (i < source.size()) {
    if (left == 0) {
      flags = source[i++];
      left = 8;
      if (i == source.size()) break;
    }
    if (flags & 1) {
      out.push_back(ring[at] = source[i++]);
      at = (at + 1) & 0xFFF;
    } else {
      if (i + 2 > source.size()) break;
      const uint32_t w = source[i] | source[i + 1] << 8;
      i += 2;
      for (uint32_t k = 0; k < (w >> 12) + 3; ++k) {
        const uint8_t b = ring[((w & 0xFFF) + k) & 0xFFF];
        out.push_back(ring[at] = b);
        at = (at + 1) & 0xFFF;
      }
    }
    flags >>= 1;
    --left;
  }
  return out;
}

// Decodes into a heap block of exactly capacity bytes, so that a write past
// it is caught by the address sanitizer.
bool Lzss(const Bytes& source, size_t capacity, Bytes* out) {
  auto block = std::make_unique<uint8_t[]>(capacity ? capacity : 1);
  size_t written = 0;
  const bool ok = LzssDecode(source.data(), source.size(), block.get(), capacity, &written);
  EXPECT_LE(written, capacity);
  out->assign(block.get(), block.get() + written);
  return ok;
}

TEST(LzssDecoder, FormatEdgeCases) {
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"reference to the zeroed ring at 0xFEE", {0x00, 0xEE, 0xFF}, Bytes(18, 0)},
      {"reference over the write position repeats the last byte", {0x01, 'a', 0xEE, 0x2F}, Bytes(6, 'a')},
      {"literals, then a reference back three", {0x07, 'x', 'y', 'z', 0xEE, 0x0F}, {'x', 'y', 'z', 'x', 'y', 'z'}},
      {"a flag byte with nothing after it ends the stream", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x00}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    Bytes out;
    EXPECT_TRUE(Lzss(c.stream, c.expected.size(), &out)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(RingDecode(c.stream), c.expected) << c.what;
  }
}

TEST(LzssDecoder, RefusesStreamsThatOutgrowTheOutputOrEndInAReference) {
  Bytes out;
  EXPECT_FALSE(Lzss({0x00, 0xEE, 0xFF}, 17, &out));
  EXPECT_FALSE(Lzss({0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 7, &out));
  EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(Lzss({0x00, 0xEE}, 100, &out));
}

std::vector<std::pair<const char*, Bytes>> RoundTripInputs() {
  Bytes wrap;  // repeats at distances up to the whole ring, well past 4 KB
  for (int i = 0; i < 20000; ++i) wrap.push_back(uint8_t((i % 4093) * 7 + (i / 9000)));
  return {
      {"empty", {}},
      {"one byte", {42}},
      {"literals", coder_vectors::Ramp(256)},
      {"runs", coder_vectors::Runs(10000)},
      {"one value", Bytes(5000, 0)},
      {"ring wrap", wrap},
      {"random", coder_vectors::LcgBytes(30000, 9)},
      {"mixed", merge_fixture::Mixed(50000, 1)},
  };
}

TEST(LzssDecoder, RoundTripsTheWriterOutput) {
  for (const auto& [what, input] : RoundTripInputs()) {
    const Bytes packed = LzssEncode(input.data(), input.size());
    EXPECT_LE(packed.size(), LzssStreamLimit(input.size())) << what;
    Bytes out;
    EXPECT_TRUE(Lzss(packed, input.size(), &out)) << what;
    EXPECT_EQ(out, input) << what;
    EXPECT_EQ(RingDecode(packed), input) << what;
  }
  // Repetitive data packs.
  const Bytes runs = coder_vectors::Runs(10000);
  EXPECT_LT(LzssEncode(runs.data(), runs.size()).size(), runs.size() / 4);
}

TEST(LzssDecoder, AgreesWithTheRingOnArbitraryStreams) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    Bytes stream = coder_vectors::LcgBytes(seed * 7 % 900, seed);
    // Fewer literal flags: more references, reaching before the start too.
    for (size_t i = 0; i < stream.size(); i += 17) stream[i] &= 0x21;
    const Bytes expected = RingDecode(stream);
    Bytes out;
    const bool ok = Lzss(stream, expected.size(), &out);
    EXPECT_EQ(out, Bytes(expected.begin(), expected.begin() + out.size())) << seed;
    if (ok) {
      EXPECT_EQ(out, expected) << seed;
    }
    if (!expected.empty()) {
      Lzss(stream, expected.size() - 1, &out);
      EXPECT_EQ(out, Bytes(expected.begin(), expected.begin() + out.size())) << seed;
    }
  }
}

TEST(RangeDecoder, DecodesTheSharedVectors) {
  for (const auto& c : coder_vectors::RangeCases()) {
    if (!c.coded) continue;
    Bytes out(c.input.size());
    EXPECT_TRUE(RangeDecodePlane(c.coded, c.codedSize, out.data(), out.size())) << c.name;
    EXPECT_EQ(out, c.input) << c.name;
    // The writer's coder is the same model.
    EXPECT_EQ(RangeEncodePlane(c.input.data(), c.input.size()), Bytes(c.coded, c.coded + c.codedSize)) << c.name;
  }
}

TEST(RangeDecoder, RoundTripsEveryInputTheWriterCodes) {
  auto inputs = RoundTripInputs();
  inputs.push_back({"three bytes", {1, 2, 3}});
  inputs.push_back({"260 bytes", coder_vectors::Sentence(260)});
  for (Bytes& input : small_planes::Inputs(40)) inputs.push_back({"small", std::move(input)});
  for (const auto& [what, input] : inputs) {
    const Bytes coded = RangeEncodeMember(input.data(), input.size());
    uint32_t length = 0;
    ASSERT_TRUE(RangeMemberLength(coded.data(), coded.size(), &length)) << what;
    EXPECT_EQ(length, input.size()) << what;
    Bytes out(input.size());
    size_t written = 0;
    EXPECT_TRUE(RangeDecodeMember(coded.data(), coded.size(), out.data(), out.size(), &written)) << what;
    EXPECT_EQ(out, input) << what;
    EXPECT_EQ(written, input.size()) << what;
  }
}

// Bytes whose counts, all below 256, sum to total: the writer keeps them as
// they are, so the table's total is exactly that. Flat spreads them evenly;
// skewed gives a few symbols nearly all of it and a tail of rare ones.
Bytes WithTotal(uint32_t total, bool skewed, uint32_t seed) {
  Bytes out;
  for (uint32_t s = 0; out.size() < total; ++s) {
    const uint32_t count = skewed ? std::max(24u, 250u >> std::min(s / 6, 8u)) : 200;
    out.insert(out.end(), std::min<size_t>(count, total - out.size()), uint8_t(s * 37));
  }
  std::shuffle(out.begin(), out.end(), std::mt19937(seed));
  return out;
}

// Totals up to 4096 and above it are decoded in two forms; both must agree
// with the coder on either side of the switch and far from it.
TEST(RangeDecoder, RoundTripsTotalsOnBothSidesOfTheFormSwitch) {
  struct Case {
    Bytes input;
    uint32_t total;  // the table's, 0 when the writer scales the counts
  };
  std::vector<Case> cases;
  const std::pair<uint32_t, bool> exact[] = {{256, false},  {256, true},  {1000, true}, {4095, false},
                                             {4096, false}, {4096, true}, {4097, false}, {4097, true},
                                             {8191, true},  {20000, false}};
  for (const auto& [total, skewed] : exact) cases.push_back({WithTotal(total, skewed, total), total});
  // A long plane of small differences around 128: a small total, and
  // hundreds of thousands of symbols for the reciprocal carried between them.
  std::mt19937 random(7);
  Bytes residuals(300000);
  for (uint8_t& b : residuals) {
    const int spread = int(random() % 4);
    b = uint8_t(128 + int(random() % (2 * spread + 1)) - spread);
  }
  cases.push_back({residuals, 0});
  for (const Case& c : cases) {
    const Bytes coded = RangeEncodePlane(c.input.data(), c.input.size());
    uint32_t total = 0;
    for (size_t i = 0; i < kRangeTableBytes; ++i) total += coded[i];
    SCOPED_TRACE(testing::Message() << "total " << total << ", " << c.input.size() << " bytes");
    if (c.total) {
      ASSERT_EQ(total, c.total);
    } else {
      ASSERT_LE(total, 4096u);
    }
    Bytes out(c.input.size());
    EXPECT_EQ(DecodePlane(coded.data(), coded.data() + kRangeTableBytes, uint32_t(coded.size() - kRangeTableBytes),
                          out.data(), uint32_t(out.size())),
              int32_t(coded.size() - kRangeTableBytes));
    EXPECT_EQ(out, c.input);
  }
}

TEST(RangeDecoder, RefusesDamagedPlanes) {
  const Bytes input = coder_vectors::Sentence(2048);
  const Bytes coded = RangeEncodePlane(input.data(), input.size());
  Bytes out(input.size());
  Bytes zeroTable = coded;
  std::fill(zeroTable.begin(), zeroTable.begin() + 256, 0);
  EXPECT_FALSE(RangeDecodePlane(zeroTable.data(), zeroTable.size(), out.data(), out.size()));
  EXPECT_FALSE(RangeDecodePlane(coded.data(), coded.size() - 8, out.data(), out.size()));
  EXPECT_FALSE(RangeDecodePlane(coded.data(), 259, out.data(), out.size()));
  // A member claiming more than its buffer holds.
  const Bytes member = RangeEncodeMember(input.data(), input.size());
  size_t written = 0;
  EXPECT_FALSE(RangeDecodeMember(member.data(), member.size(), out.data(), out.size() - 1, &written));
}

// Bounded fuzzing: damaged and truncated packed members of every method are
// unpacked into exact-size blocks; the sanitizers catch any stray access.
TEST(PackedDecoders, DamagedMembersStayInsideTheirBuffers) {
  const Bytes input = merge_fixture::Mixed(6000, 4);
  const Bytes lzss = LzssEncode(input.data(), input.size());
  const Bytes range = RangeEncodeMember(input.data(), input.size());
  const Bytes both = RangeEncodeMember(lzss.data(), lzss.size());
  const std::vector<std::pair<uint16_t, const Bytes*>> members = {{1, &lzss}, {2, &range}, {3, &both}};
  uint32_t x = 12345;
  auto random = [&x] { return x = x * 1103515245u + 12345u, x >> 8; };
  int refused = 0;
  for (const auto& [method, packed] : members) {
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = *packed;
      if (round % 3 == 0) {
        damaged.resize(random() % damaged.size());
      } else {
        for (int k = 0; k <= round % 5; ++k) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
      }
      auto block = std::make_unique<uint8_t[]>(input.size());
      const bool ok = UnpackMember(method, damaged.data(), damaged.size(), block.get(), input.size());
      if (!ok) ++refused;
      auto small = std::make_unique<uint8_t[]>(input.size() / 2);
      EXPECT_FALSE(UnpackMember(method, damaged.data(), damaged.size(), small.get(), input.size() / 2) &&
                   damaged == *packed);
    }
    auto block = std::make_unique<uint8_t[]>(input.size());
    ASSERT_TRUE(UnpackMember(method, packed->data(), packed->size(), block.get(), input.size())) << method;
    EXPECT_EQ(Bytes(block.get(), block.get() + input.size()), input) << method;
  }
  EXPECT_GT(refused, 300);
}

}  // namespace
