// The mergecodec plug-in loaded in process against the host's own search and
// timer: members of archives below the program folder read by bare name,
// FindFile's report, ranges outside a member refused, one cached file per
// member, eight threads at once, mounting by Notify with the newer entry
// winning, and damaged archives and members refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codecs/merge/archive_format.h"
#include "host/search.h"
#include "host/services/timer_service.h"
#include "tests/codecs/merge/merge_fixture.h"
#include "tests/support/fake_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one loaded codec against archives written fresh for each test. MergeEnvironment builds a
// single fake host for the whole run and publishes the codec and the search through two globals.
// Around each test, MergeCodec writes the fixture archive below the program folder and starts the
// codec, then stops it and deletes both folders. Tests that add archives write them first and then
// call Restart, because Start mounts what is on disk at that moment. Open hands its caller a
// reference to release, while Content copies the bytes and releases the file itself.
std::string ExeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

const std::string kFolder = ExeFolder();
const std::string kData = kFolder + "\\data";
const std::string kOutside = kFolder + "_mount";  // beside the program folder, mounted by Notify

// Works depth first, since RemoveDirectoryA takes only empty folders. For a folder that does not
// exist the listing fails, and so does the last call, unheeded, so this can run before anything
// was written.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE list = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (list != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // Following these two entries would recurse into the same folder or its parent.
      if (name == "." || name == "..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(folder + "\\" + name);
      else DeleteFileA((folder + "\\" + name).c_str());
    } while (FindNextFileA(list, &entry));
    // An open search handle can keep the folder in use, so it is closed before the folder is
    // removed.
    FindClose(list);
  }
  RemoveDirectoryA(folder.c_str());
}

void WriteDisk(const std::string& folder, const std::string& name, const Bytes& bytes) {
  // Fails without effect when the folder is there already. Only the last level of the path is
  // created, so the parent must exist.
  CreateDirectoryA(folder.c_str(), nullptr);
  std::ofstream out(folder + "\\" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

void WriteArchiveFile(const std::string& folder, const std::string& name, const std::vector<ArchiveMember>& members) {
  std::string error;
  const Bytes archive = WriteArchive(name, members, &error);
  // An empty result means failure, with the reason in error. The assertion leaves only this
  // helper, and the calling test goes on.
  ASSERT_FALSE(archive.empty()) << error;
  WriteDisk(folder, name, archive);
}

// Changes ASCII letters byte by byte. The Shift-JIS bytes of the fixture's Japanese name all lie
// above 0x7F, so only its extension changes.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

_ICodec* codec = nullptr;
SearchService* search = nullptr;

class MergeEnvironment final : public testing::Environment {
 public:
  // The services go in before Load, so that they are in place when the plug-in's code first runs.
  // The codec is then made known twice, to the host and to the search, and FindFile reaches
  // archive members through the second link.
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    search = &host_->Install<SearchService>(kServiceSearch);
    host_->Install<TimerService>(kServiceTimer);
    codec = static_cast<_ICodec*>(host_->Load(MERGE_DLL));
    ASSERT_NE(codec, nullptr) << "mergecodec.dll handed over no root";
    host_->SetCodecs(codec);
    SetSearchCodecs(codec);
  }
  void TearDown() override {
    // The search lets go of the codec before the host is destroyed, so no lookup can go through a
    // stale pointer.
    SetSearchCodecs(nullptr);
    codec = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
// Registers the environment during static initialisation, before the tests run. GoogleTest takes
// ownership of the object and deletes it.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new MergeEnvironment);

class MergeCodec : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(codec, nullptr);
    // Clears what an aborted run may have left, because Start would mount stray archives beside
    // the fixture.
    RemoveTree(kData);
    RemoveTree(kOutside);
    WriteArchiveFile(kData, merge_fixture::kArchiveName, members_);
    codec->Start();
  }
  void TearDown() override {
    // The codec stops first, so that it is done with the archives before they are deleted.
    codec->Stop();
    RemoveTree(kData);
    RemoveTree(kOutside);
  }

  // Mounts again what lies below the program folder now.
  static void Restart() {
    codec->Stop();
    codec->Start();
  }

  static _IBaseFile* Open(const std::string& name) {
    _IBaseFile* file = nullptr;
    // Any non-zero answer becomes a null pointer. On success the caller holds one reference and
    // must release it.
    if (codec->Open(kCodecFile, &file, name.c_str(), nullptr) != 0) return nullptr;
    return file;
  }

  // The whole member through Map(0, 0), or nothing.
  static std::optional<Bytes> Content(const std::string& name) {
    _IBaseFile* file = Open(name);
    if (!file) return std::nullopt;
    std::optional<Bytes> bytes;
    FileView* view = nullptr;
    if (file->Map(&view, 0, 0) == 0) {
      const auto* data = static_cast<const uint8_t*>(view->data);
      // The bytes are copied while the view is still mapped, since view->data must not be used
      // after Unmap.
      bytes = Bytes(data, data + view->size);
      file->Unmap(view);
    }
    file->Release();
    return bytes;
  }

  const std::vector<ArchiveMember> members_ = merge_fixture::Members();
};

TEST_F(MergeCodec, EveryMemberReadsBackByBareNameInAnyCase) {
  for (const ArchiveMember& m : members_) {
    for (const std::string& name : {m.name, Upper(m.name), Lower(m.name)}) {
      _IBaseFile* file = Open(name);
      ASSERT_NE(file, nullptr) << name;
      // Starts at 1 so that the empty member passes only if GetSize really writes 0.
      uint32_t size = 1;
      EXPECT_EQ(file->GetSize(&size), 0);
      EXPECT_EQ(size, m.data.size()) << name;
      if (!m.data.empty()) {
        Bytes whole(m.data.size());
        EXPECT_EQ(file->Read(whole.data(), 0, size), 0) << name;
        EXPECT_EQ(whole, m.data) << name;
        // Probes both sides of a 256-byte step, just past 4 KB, the middle and the last byte. In
        // the 5000-byte member, offset 4097 reads 300 bytes and offset 4999 reads one; in the
        // 300-byte member, 255 reads 45 and 4097 is skipped.
        for (uint32_t offset : {1u, 255u, 256u, 4097u, size / 2, size - 1}) {
          if (offset >= size) continue;
          const uint32_t n = std::min<uint32_t>(size - offset, 300);
          Bytes part(n);
          EXPECT_EQ(file->Read(part.data(), offset, n), 0);
          EXPECT_EQ(part, Bytes(m.data.begin() + offset, m.data.begin() + offset + n)) << name << " at " << offset;
          FileView* view = nullptr;
          ASSERT_EQ(file->Map(&view, offset, n), 0);
          EXPECT_EQ(Bytes(static_cast<uint8_t*>(view->data), static_cast<uint8_t*>(view->data) + view->size), part);
          file->Unmap(view);
        }
      }
      file->Release();
    }
    if (!m.data.empty()) {
      EXPECT_EQ(Content(m.name), m.data) << m.name;
    }
  }
  EXPECT_EQ(Open("missing.bin"), nullptr);
  // The archive's own name without its extension is not a member.
  EXPECT_EQ(Open("fixture"), nullptr);
}

TEST_F(MergeCodec, FindFileReportsTheUnpackedSizeAndTheLocalTime) {
  for (const ArchiveMember& m : members_) {
    FileInfo info;
    // A filler pattern keeps fields that FindFile leaves unwritten from matching by chance.
    std::memset(&info, 0x55, sizeof info);
    const std::string asked = Upper(m.name);
    // All flag bits are set, so neither the disk nor the archives are left out of the search. The
    // name must come back as asked, in upper case, not as stored.
    ASSERT_EQ(search->FindFile(asked.c_str(), &info, uint32_t(-1)), 0) << m.name;
    EXPECT_STREQ(info.name, asked.c_str());
    EXPECT_EQ(info.size, m.data.size()) << m.name;
    char base[MAX_PATH] = {};
    search->GetBaseDirectory(base, sizeof base);
    EXPECT_STREQ(info.folder, base);
    // The 64-bit time is split into the low and high halves that FILETIME holds.
    const FILETIME utc = {DWORD(m.fileTime), DWORD(m.fileTime >> 32)};
    FILETIME local;
    SYSTEMTIME expected;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local) && FileTimeToSystemTime(&local, &expected));
    EXPECT_EQ(std::memcmp(&info.lastWrite, &expected, sizeof expected), 0) << m.name;
    // The test runs nine hours east of UTC, so local time shows.
    SYSTEMTIME universal;
    ASSERT_TRUE(FileTimeToSystemTime(&utc, &universal));
    EXPECT_EQ(info.lastWrite.hour, (universal.wHour + 9) % 24) << m.name;
    EXPECT_EQ(search->FindFile(m.name.c_str(), nullptr, kSearchArchives), 0);
    // The members exist only inside the archive, so a search limited to the disk must miss them.
    EXPECT_EQ(search->FindFile(m.name.c_str(), nullptr, kSearchDisk), -1);
  }
  EXPECT_EQ(codec->GetInfo(kCodecMedia, "stored.bin", nullptr), -1);
  EXPECT_EQ(codec->GetInfo(kCodecFile, "missing.bin", nullptr), -1);
}

TEST_F(MergeCodec, RangesOutsideAMemberAreRefused) {
  for (const char* name : {"stored.bin", "Script.mes"}) {  // read in place, and unpacked
    _IBaseFile* file = Open(name);
    ASSERT_NE(file, nullptr);
    uint32_t size = 0;
    file->GetSize(&size);
    struct Range {
      uint32_t offset, size;
      int expected;
    };
    // Size 0 stands for the whole member only at offset 0, which is why 10+0 is refused. In the
    // last case the 32-bit sum 0xFFFFFFF0 + 0x20 wraps to 0x10, so a plain check of offset + size
    // against the member's size would let it through.
    const std::vector<Range> ranges = {
        {0, 0, 0}, {size - 1, 1, 0}, {0, size, 0},
        {size, 1, -1}, {size - 1, 2, -1}, {10, 0, -1}, {0, size + 1, -1}, {0xFFFFFFF0u, 0x20, -1},
    };
    for (const Range& r : ranges) {
      // Starts as a non-null value so that a refused Map has to set it to null itself.
      FileView* view = reinterpret_cast<FileView*>(1);
      EXPECT_EQ(file->Map(&view, r.offset, r.size), r.expected) << name << " map " << r.offset << "+" << r.size;
      if (r.expected == 0) {
        EXPECT_EQ(view->size, r.size ? r.size : size);
        file->Unmap(view);
      } else {
        EXPECT_EQ(view, nullptr);
      }
      if (r.size == 0) continue;
      Bytes buffer(std::min<uint32_t>(r.size, size + 1));
      if (r.size <= buffer.size()) {
        EXPECT_EQ(file->Read(buffer.data(), r.offset, r.size), r.expected) << name;
      }
    }
    uint8_t byte;
    EXPECT_EQ(file->Read(nullptr, 0, 1), -1);
    // Read has no shorthand for the whole member: size 0 is refused even at offset 0, where Map
    // accepts it.
    EXPECT_EQ(file->Read(&byte, 0, 0), -1);
    EXPECT_EQ(file->SetSize(1), -1);
    file->Release();
  }
}

TEST_F(MergeCodec, OpeningAMemberTwiceSharesOneFile) {
  _IBaseFile* first = Open("Script.mes");
  _IBaseFile* second = Open("script.MES");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Two opens hold two references, so AddRef answers 3, and the releases count down to 0.
  EXPECT_EQ(first->AddRef(), 3);
  EXPECT_EQ(first->Release(), 2);
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(first->Release(), 0);
  _IBaseFile* again = Open("Script.mes");
  ASSERT_NE(again, nullptr);
  // An answer of 2 shows that the count began again at 1 after the last release.
  EXPECT_EQ(again->AddRef(), 2);
  again->Release();
  again->Release();
}

TEST_F(MergeCodec, EightThreadsReadOneArchiveAtOnce) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Each thread seeds its own generator, so the threads take different but repeatable paths
      // through members and ranges.
      uint32_t x = t + 1;
      for (int i = 0; i < 150; ++i) {
        x = x * 1103515245u + 12345u;
        const ArchiveMember& m = members_[(x >> 8) % (members_.size() - 1)];  // not the empty one
        _IBaseFile* file = Open(m.name);
        if (!file) {
          ++wrong;
          continue;
        }
        // The offset is below the member's size, so at least one byte remains. The length is 1 to
        // 700 bytes, cut at the member's end.
        const uint32_t offset = (x >> 4) % m.data.size();
        const uint32_t n = std::min<uint32_t>(uint32_t(m.data.size()) - offset, 1 + x % 700);
        Bytes part(n);
        FileView* view = nullptr;
        if (i % 2 == 0) {
          if (file->Read(part.data(), offset, n) != 0) ++wrong;
        } else if (file->Map(&view, offset, n) == 0) {
          std::memcpy(part.data(), view->data, n);
          file->Unmap(view);
        } else {
          ++wrong;
        }
        if (part != Bytes(m.data.begin() + offset, m.data.begin() + offset + n)) ++wrong;
        file->Release();
      }
    });
  // The threads only count failures in the atomic; the result is checked once all of them have
  // ended.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(MergeCodec, NotifyMountsAFolderAndTheStrictlyNewerEntryWins) {
  struct Case {
    uint64_t insideTime, outsideTime;
    const char* served;
  };
  // The archive inside the program folder is mounted first, by Start. The outside entry replaces
  // it at 200 against 100 but not at 150 against 150, so a tie keeps the entry that came first.
  const std::vector<Case> cases = {{100, 200, "outside"}, {200, 100, "inside"}, {150, 150, "inside"}};
  const std::string folder = kOutside + "\\";
  MountRecord mount = {kMountKindFolder, kMountEventMount, 0, folder.c_str()};
  for (const Case& c : cases) {
    WriteArchiveFile(kData, "inside.mrg", {{"shared.txt", {'i', 'n', 's', 'i', 'd', 'e'}, 0, c.insideTime}});
    WriteArchiveFile(kOutside, "outside.mrg",
                     {{"SHARED.txt", {'o', 'u', 't', 's', 'i', 'd', 'e'}, 1, c.outsideTime},
                      {"only_outside.txt", {'o'}, 2, 0}});
    // The same file name in another folder counts as mounted already.
    WriteArchiveFile(kOutside, merge_fixture::kArchiveName, {{"renamed.txt", {'r'}, 0, 0}});
    // Start picks up the rewritten inside archive, and the outside folder mounted in the previous
    // round is forgotten.
    Restart();
    MountRecord other = mount;
    // A record with another event value must leave the folder unmounted, as the next lookup shows.
    other.event = 2;
    codec->Notify(&other);
    EXPECT_EQ(Open("only_outside.txt"), nullptr);
    codec->Notify(&mount);
    const auto served = Content("shared.txt");
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(std::string(served->begin(), served->end()), c.served) << c.insideTime << " " << c.outsideTime;
    EXPECT_EQ(Content("only_outside.txt"), Bytes{'o'});
    EXPECT_EQ(Open("renamed.txt"), nullptr);
  }
}

TEST_F(MergeCodec, DamagedArchivesAndMembersAreRefused) {
  std::string error;
  // An older version is ignored.
  Bytes old = WriteArchive("old.mrg", {{"old.txt", {'o'}, 0, 0}}, &error);
  WriteU32(old.data() + 4, 0x10000);
  WriteDisk(kData, "old.mrg", old);
  // A directory cut short.
  const Bytes whole = WriteArchive("short.mrg", {{"short.txt", Bytes(100, 's'), 0, 0}}, &error);
  // With one member, the layout used below puts the data at 16 + 2 * 87 = 190, so 100 bytes end
  // inside the directory.
  WriteDisk(kData, "short.mrg", Bytes(whole.begin(), whole.begin() + 100));
  // Packed members whose data is damaged (LZSS references that decode to
  // too few bytes, a range table without counts) and a member cut off by the
  // end of the archive.
  const Bytes lzss(200, 'l');
  const std::vector<ArchiveMember> members = {{"lzss.bin", lzss, 1, 0}, {"range.bin", lzss, 2, 0},
                                              {"intact.bin", lzss, 1, 0}, {"cut.bin", lzss, 0, 0}};
  std::vector<PackedMember> report;
  Bytes damaged = WriteArchive("damaged.mrg", members, &error, &report);
  // The data follows a 16-byte header and one 87-byte entry more than there are members: 16 + 5 *
  // 87 = 451. The second member begins where the stored bytes of the first end.
  const size_t lzssAt = 16 + (members.size() + 1) * 87;
  const size_t rangeAt = lzssAt + report[0].storedSize;
  std::fill(damaged.begin() + lzssAt, damaged.begin() + rangeAt, 0);
  // The first four bytes of the packed data stay as they are; only the 256 bytes of the table are
  // cleared.
  std::fill(damaged.begin() + rangeAt + 4, damaged.begin() + rangeAt + 4 + 256, 0);
  // The last member is stored unpacked in 200 bytes, so the cut takes its tail and leaves the
  // three before it whole.
  damaged.resize(damaged.size() - 50);
  WriteDisk(kData, "damaged.mrg", damaged);
  Restart();

  EXPECT_EQ(Open("old.txt"), nullptr);
  EXPECT_EQ(Open("short.txt"), nullptr);
  EXPECT_EQ(Open("lzss.bin"), nullptr);
  EXPECT_EQ(Open("range.bin"), nullptr);
  EXPECT_EQ(Open("cut.bin"), nullptr);
  // Damage to its neighbours must not keep an intact member of the same archive, or the fixture
  // archive, from being served.
  EXPECT_EQ(Content("intact.bin"), lzss);
  EXPECT_EQ(Content("stored.bin"), members_[0].data);
}

}  // namespace
