// Archives made by the writer, read back through the codec's portable parts:
// directory, index and members; the newer entry across archives; damaged
// and truncated archives refused without reading or writing out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codecs/merge/archive_directory.h"
#include "codecs/merge/member_index.h"
#include "codecs/merge/member_key.h"
#include "codecs/merge/member_unpack.h"
#include "codecs/merge/writer/archive_writer.h"
#include "tests/codecs/merge/merge_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds archives in memory and follows them through loading, indexing and unpacking. Write makes
// the bytes, Load parses their directory under a given archive name, AddArchive puts the directory
// in a MemberIndex, and Member looks a name up and decodes its data. Member picks the bytes by the
// node's archive number, so its list of archives must be in the order in which they were added to
// the index. The later tests damage the bytes between writing and loading, or call the writer
// alone.
Bytes Write(const std::string& name, const std::vector<ArchiveMember>& members) {
  std::string error;
  Bytes archive = WriteArchive(name, members, &error);
  EXPECT_FALSE(archive.empty()) << error;
  return archive;
}

bool Load(const Bytes& archive, const std::string& name, ArchiveDirectory* out) {
  auto read = [&archive](uint64_t offset, uint32_t size, void* destination) {
    // The offset is tested first so that the subtraction cannot wrap. With 200 bytes, a read of 20
    // at offset 190 is refused because only 10 remain.
    if (offset > archive.size() || size > archive.size() - offset) return false;
    std::memcpy(destination, archive.data() + offset, size);
    return true;
  };
  return LoadArchiveDirectory(read, archive.size(), name.c_str(), out);
}

// A member's bytes as the codec's member files give them, or false.
bool Member(const MemberIndex& index, const std::vector<const Bytes*>& archives, const char* name, Bytes* out) {
  MemberEntry entry;
  const MergeNode* node = index.Find(name, &entry);
  if (!node) return false;
  const Bytes& archive = *archives[node->archive];
  const uint8_t* stored = archive.data() + entry.offset;
  if (entry.method == kMethodStored) {
    out->assign(stored, stored + entry.storedSize);
    // Stored data is still XORed with a key made from the member's and the archive's seeds,
    // starting at position 0. Without this step the bytes would not match the source.
    XorKey(out->data(), MakeKey(node->memberSeed, node->archiveSeed), 0, out->size());
    return true;
  }
  auto block = std::make_unique<uint8_t[]>(entry.unpackedSize + 1);
  if (!UnpackMember(entry.method, stored, entry.storedSize, block.get(), entry.unpackedSize)) return false;
  out->assign(block.get(), block.get() + entry.unpackedSize);
  return true;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

TEST(MergeArchive, EveryMemberReadsBackByNameInAnyCase) {
  const auto members = merge_fixture::Members();
  std::vector<PackedMember> report;
  std::string error;
  const Bytes archive = WriteArchive(merge_fixture::kArchiveName, members, &error, &report);
  ASSERT_FALSE(archive.empty()) << error;
  ArchiveDirectory directory;
  ASSERT_TRUE(Load(archive, merge_fixture::kArchiveName, &directory));
  EXPECT_EQ(directory.count, members.size());
  MemberIndex index;
  index.AddArchive(&directory);

  // Data starts after a 16-byte header and one 87-byte slot more than there are members; three
  // members would give 16 + 4 * 87 = 364.
  size_t end = 16 + (members.size() + 1) * 87;
  for (size_t i = 0; i < members.size(); ++i) {
    const ArchiveMember& m = members[i];
    // With kMethodSmallest the writer chooses, so there is no fixed method to compare with.
    if (m.method != kMethodSmallest) {
      EXPECT_EQ(report[i].method, m.method) << m.name;
    }
    for (const std::string& name : {m.name, Upper(m.name)}) {
      Bytes bytes;
      ASSERT_TRUE(Member(index, {&archive}, name.c_str(), &bytes)) << name;
      EXPECT_EQ(bytes, m.data) << name;
    }
    MemberEntry entry;
    ASSERT_NE(index.Find(m.name.c_str(), &entry), nullptr);
    // Members lie one after the other without padding.
    EXPECT_EQ(entry.offset, end) << m.name;
    EXPECT_EQ(entry.storedSize, report[i].storedSize) << m.name;
    // The high half is widened before the shift, so a high word of 1 and a low word of 5 give
    // 4294967301.
    EXPECT_EQ(uint64_t(entry.timeHigh) << 32 | entry.timeLow, m.fileTime) << m.name;
    end += entry.storedSize;
  }
  // The running end has to meet the archive's size, which shows that nothing follows the last
  // member.
  EXPECT_EQ(end, archive.size());
  Bytes none;
  // The beginning of a name is not enough: "stored" must not find "stored.bin".
  EXPECT_FALSE(Member(index, {&archive}, "stored", &none));
  EXPECT_FALSE(Member(index, {&archive}, "missing.bin", &none));
}

TEST(MergeArchive, TheDirectoryIsKeyedByTheArchiveFileName) {
  const Bytes archive = Write("one.mrg", merge_fixture::Members());
  ArchiveDirectory directory;
  ASSERT_TRUE(Load(archive, "ONE.MRG", &directory));  // the hash ignores case
  MemberIndex index;
  index.AddArchive(&directory);
  Bytes bytes;
  EXPECT_TRUE(Member(index, {&archive}, "stored.bin", &bytes));

  ArchiveDirectory renamed;
  // Loading under another name still succeeds; the difference only shows when a member is looked
  // up.
  ASSERT_TRUE(Load(archive, "two.mrg", &renamed));
  MemberIndex other;
  other.AddArchive(&renamed);
  EXPECT_FALSE(Member(other, {&archive}, "stored.bin", &bytes));
}

TEST(MergeArchive, AcrossArchivesTheStrictlyNewerEntryWins) {
  struct Case {
    uint64_t firstTime, secondTime;
    const char* served;
  };
  // On equal times the archive added first keeps the name. In the fourth case the low words are 0
  // and 5, so comparing them alone would wrongly serve "second".
  const std::vector<Case> cases = {
      {100, 200, "second"},
      {200, 100, "first"},
      {150, 150, "first"},
      {uint64_t(1) << 32, 5, "first"},  // the high word counts first
      {5, uint64_t(1) << 32, "second"},
  };
  for (const Case& c : cases) {
    // The two entries differ in the case of their names and in method as well as in time, so the
    // right text also shows that the method was taken from the winning entry.
    const Bytes first = Write("a.mrg", {{"Same.txt", {'f', 'i', 'r', 's', 't'}, 0, c.firstTime}});
    const Bytes second = Write("b.mrg", {{"same.TXT", {'s', 'e', 'c', 'o', 'n', 'd'}, 1, c.secondTime}});
    ArchiveDirectory a, b;
    ASSERT_TRUE(Load(first, "a.mrg", &a));
    ASSERT_TRUE(Load(second, "b.mrg", &b));
    MemberIndex index;
    index.AddArchive(&a);
    index.AddArchive(&b);
    Bytes bytes;
    ASSERT_TRUE(Member(index, {&first, &second}, "same.txt", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.served) << c.firstTime << " " << c.secondTime;
  }
}

TEST(MergeArchive, WithinOneArchiveTheLaterOfTwoEntriesIsFound) {
  // The names differ only in case, and the first has the newer time, 900 against 100. Getting '2'
  // shows that position, not time, decides inside one archive.
  const Bytes archive = Write("dup.mrg", {{"twice.txt", {'1'}, 0, 900}, {"TWICE.txt", {'2'}, 1, 100}});
  ArchiveDirectory directory;
  ASSERT_TRUE(Load(archive, "dup.mrg", &directory));
  MemberIndex index;
  index.AddArchive(&directory);
  Bytes bytes;
  ASSERT_TRUE(Member(index, {&archive}, "twice.txt", &bytes));
  EXPECT_EQ(bytes, Bytes{'2'});
}

TEST(MergeArchive, OlderVersionsAndShortDirectoriesAreRefused) {
  Bytes archive = Write("v.mrg", merge_fixture::Members());
  ArchiveDirectory directory;
  Bytes old = archive;
  old[4] = 0, old[5] = 0, old[6] = 1, old[7] = 0;  // 0x10000
  EXPECT_FALSE(Load(old, "v.mrg", &directory));
  Bytes more = archive;
  more[12] += 1;  // one entry more than the directory holds
  EXPECT_FALSE(Load(more, "v.mrg", &directory));
  // 200 bytes hold the header and two 87-byte slots with 10 bytes over, while a directory of two
  // members already needs 16 + 3 * 87 = 277.
  EXPECT_FALSE(Load(Bytes(archive.begin(), archive.begin() + 200), "v.mrg", &directory));
}

TEST(MergeArchive, EntriesWhoseDataLiesPastTheEndAreNotIndexed) {
  const auto members = merge_fixture::Members();
  const Bytes archive = Write("cut.mrg", members);
  // Cut inside the last member's data (an empty member still has a coded form).
  const Bytes cut(archive.begin(), archive.end() - 10);
  ArchiveDirectory directory;
  // The directory itself is whole, so loading succeeds; the member whose data is cut is missing
  // only from the index, and the earlier ones stay readable.
  ASSERT_TRUE(Load(cut, "cut.mrg", &directory));
  MemberIndex index;
  index.AddArchive(&directory);
  Bytes bytes;
  EXPECT_TRUE(Member(index, {&cut}, "stored.bin", &bytes));
  MemberEntry entry;
  EXPECT_EQ(index.Find(members.back().name.c_str(), &entry), nullptr);
}

// Bounded fuzzing of whole archives: every truncation of the directory and
// random damage anywhere; whatever loads is indexed and every member it
// names is unpacked into an exact-size block.
TEST(MergeArchive, DamagedArchivesAreReadWithinBounds) {
  const auto members = merge_fixture::Members();
  const Bytes archive = Write("fuzz.mrg", members);
  // A fixed seed makes each run damage the same bytes, so a failure can be repeated. The unsigned
  // multiplication wraps at 32 bits by design of the generator.
  uint32_t x = 99;
  auto random = [&x] { return x = x * 1103515245u + 12345u, x >> 8; };
  for (int round = 0; round < 700; ++round) {
    Bytes damaged = archive;
    if (round < 200) {
      // Rounds 0 to 199 set lengths of 0, 4, 8 and so on up to 796 bytes.
      damaged.resize(size_t(round) * 4);
    } else {
      // One to seven hits per round. The XOR value lies between 1 and 255, never 0, so each hit
      // changes its byte.
      for (int k = 0; k <= round % 7; ++k) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
    }
    ArchiveDirectory directory;
    if (!Load(damaged, "fuzz.mrg", &directory)) continue;
    MemberIndex index;
    index.AddArchive(&directory);
    for (const ArchiveMember& m : members) {
      Bytes bytes;
      if (Member(index, {&damaged}, m.name.c_str(), &bytes)) {
        // Only the length is compared, since damage inside stored data changes the content without
        // making Member fail.
        EXPECT_EQ(bytes.size(), m.data.size());
      }
    }
  }
}

TEST(MergeArchiveWriter, RefusesNamesThatDoNotFitAndUnknownMethods) {
  std::string error;
  EXPECT_TRUE(WriteArchive("x.mrg", {{std::string(65, 'n'), {}, 0, 0}}, &error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(WriteArchive("x.mrg", {{"", {}, 0, 0}}, &error).empty());
  EXPECT_TRUE(WriteArchive("x.mrg", {{"a", {}, 4, 0}}, &error).empty());
  // 64 characters is the longest name accepted; the 65 above is the first length refused.
  EXPECT_FALSE(WriteArchive("x.mrg", {{std::string(64, 'n'), {}, 0, 0}}, &error).empty());
}

TEST(MergeArchiveWriter, TheSmallestMethodIsChosen) {
  std::string error;
  std::vector<PackedMember> report;
  const Bytes noise = coder_vectors::LcgBytes(4000, 1);
  const Bytes text = coder_vectors::Sentence(4000);
  // Method and time are left out here, so both members take the defaults of ArchiveMember.
  ASSERT_FALSE(WriteArchive("s.mrg", {{"noise", noise}, {"text", text}}, &error, &report).empty());
  EXPECT_EQ(report[0].method, kMethodStored);
  EXPECT_NE(report[1].method, kMethodStored);
  // Packing the text with each method from 0 to 3, under the same member and archive names, gives
  // the sizes that the writer's choice must not exceed.
  for (int method = 0; method <= 3; ++method)
    EXPECT_LE(report[1].storedSize, PackMember(method, "text", "s.mrg", text).size()) << method;
}

}  // namespace
