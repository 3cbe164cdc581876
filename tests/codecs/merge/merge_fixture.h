#pragma once
// The fixture archive of the archive codec's tests: every method, a member
// over 4 KB, a Shift-JIS name and an empty member, each member's bytes made
// by rule so that a probe in another process can make them again.
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/merge/writer/archive_writer.h"
#include "tests/support/coder_vectors.h"

namespace merge_fixture {

inline constexpr char kArchiveName[] = "fixture.mrg";

// 2024-05-06 07:08:09 UTC plus i hours, as a FILETIME.
inline uint64_t MemberTime(int i) {
  return 133594528890000000ull + uint64_t(i) * 36000000000ull;
}

// Text, runs and noise in turns of 700 bytes: what LZSS and the range coder
// both find something in.
inline std::vector<uint8_t> Mixed(size_t n, uint32_t seed) {
  std::vector<uint8_t> out;
  const auto text = coder_vectors::Sentence(700), runs = coder_vectors::Runs(700);
  for (uint32_t part = 0; out.size() < n; ++part) {
    const auto noise = coder_vectors::LcgBytes(700, seed + part);
    const auto& piece = part % 3 == 0 ? text : part % 3 == 1 ? runs : noise;
    out.insert(out.end(), piece.begin(), piece.end());
  }
  out.resize(n);
  return out;
}

inline std::vector<ArchiveMember> Members() {
  std::vector<ArchiveMember> members = {
      {"stored.bin", coder_vectors::LcgBytes(5000, 3), 0, 0},
      {"Script.mes", coder_vectors::Sentence(9000), 1, 0},
      {"plane.mcg", coder_vectors::Runs(6000), 2, 0},
      {"mixed.acd", Mixed(7000, 11), 3, 0},
      {"noise.bin", coder_vectors::LcgBytes(3000, 5), 3, 0},  // LZSS does not pay: its stream outgrows the member
      {"ひらがな名.txt", coder_vectors::Sentence(300), kMethodSmallest, 0},
      {"empty.dat", {}, 2, 0},
  };
  for (size_t i = 0; i < members.size(); ++i) members[i].fileTime = MemberTime(int(i));
  return members;
}

}  // namespace merge_fixture
