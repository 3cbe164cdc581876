// The archive's name hash and key streams against the vectors the script
// engine's copies pass too, and XorKey from any key position.
#include <gtest/gtest.h>

#include <vector>

#include "codecs/merge/member_key.h"
#include "codecs/merge/name_hash.h"
#include "tests/support/coder_vectors.h"
#include "tests/support/name_hash_vectors.h"

namespace {

// Checks the hash, the key stream and the XOR step separately, without an archive. The first and
// third tests compare with shared tables, while the last checks XorKey against its definition,
// byte by byte. The bucket is the low 13 bits of the hash, a number from 0 to 8191.
TEST(MergeNameHash, MatchesTheSharedVectors) {
  for (const NameHashVector& v : kNameHashVectors) {
    EXPECT_EQ(HashMemberName(v.name), v.hash) << v.name;
    EXPECT_EQ(MemberBucket(v.name), v.hash & 0x1FFF) << v.name;
  }
}

TEST(MergeNameHash, FileNamePartFollowsTheLastBackslash) {
  EXPECT_STREQ(FileNamePart("C:\\game\\data\\a.mrg"), "a.mrg");
  EXPECT_STREQ(FileNamePart("a.mrg"), "a.mrg");
  EXPECT_STREQ(FileNamePart("dir\\"), "");
}

TEST(MergeKeyStream, MatchesTheSharedVectors) {
  for (const auto& c : coder_vectors::kKeyStreamCases) {
    // The stream is made from its beginning, and only the 16 bytes after the skipped part are
    // compared.
    std::vector<uint8_t> stream(c.skip + 16);
    FillKeyStream(c.a, c.h, stream.data(), stream.size());
    EXPECT_EQ(std::vector<uint8_t>(stream.begin() + c.skip, stream.end()),
              std::vector<uint8_t>(c.bytes, c.bytes + 16))
        << "a " << c.a << " skip " << c.skip;
  }
}

TEST(MergeKeyStream, XorKeyTakesKeyBytesFromTheStartPositionModulo256) {
  const MemberKey key = MakeKey(0x12345678, 0x9ABCDEF0);
  // The starts lie around the 256-byte wrap and beyond 32 bits, where 0x100000003 must begin at
  // key byte 3. The lengths lie around 8 and 256 bytes.
  for (uint64_t start : {0ull, 1ull, 7ull, 255ull, 256ull, 1000ull, 0x100000003ull})
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 255u, 256u, 257u, 1500u}) {
      std::vector<uint8_t> bytes = coder_vectors::LcgBytes(n, uint32_t(n + start));
      const std::vector<uint8_t> original = bytes;
      XorKey(bytes.data(), key, start, n);
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(bytes[i], original[i] ^ key.bytes[(start + i) % 256]) << "start " << start << " n " << n << " i " << i;
    }
}

}  // namespace
