// The mrg_pack tool: files packed with chosen methods, names and a fixed
// time read back through the archive codec's portable parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codecs/merge/archive_directory.h"
#include "codecs/merge/member_index.h"
#include "codecs/merge/member_key.h"
#include "codecs/merge/member_unpack.h"
#include "tests/support/coder_vectors.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Packs files with the real command-line tool and reads the result without the plug-in. The
// archive is loaded into memory, its directory is parsed through a small read callback, and a
// MemberIndex finds each entry by name. Each member is then decoded by its method and compared
// with the source bytes. Refused command lines are tried at the end.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunPack(const std::string& arguments) {
  // Goes through a shell with the tool's output discarded, so only the status tells success, which
  // is 0, from failure.
  return std::system((std::string(MRG_PACK) + " " + arguments + " >/dev/null 2>&1").c_str());
}

// The name as a UTF-8 command line gives it; -u stores it as Shift-JIS,
// which is how this file's narrow literals are compiled.
const std::string kUtf8Name = reinterpret_cast<const char*>(u8"ひらがな.bin");

TEST(MrgPack, PacksFilesThatTheCodecReads) {
  const fs::path folder = fs::temp_directory_path() / "mrg_pack_test";
  // Removes what an earlier run left, so that the files found later come from this one.
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  const Bytes text = coder_vectors::Sentence(5000), noise = coder_vectors::LcgBytes(3000, 2);
  WriteFile(folder / "sub" / "text.mes", text);
  WriteFile(folder / "noise.bin", noise);
  const std::string f = folder.string() + "/";
  // An option applies to the files after it: text.mes comes before -m 2 and may get any method,
  // while both copies of noise.bin must get method 2. The part after the equals sign is the name
  // to store.
  ASSERT_EQ(RunPack("-t 1714979289 " + f + "pack.mrg " + f + "sub/text.mes -m 2 " + f + "noise.bin=Other.BIN " +
                "-u " + f + "noise.bin=" + kUtf8Name),
            0);

  const Bytes archive = ReadFile(folder / "pack.mrg");
  auto read = [&archive](uint64_t offset, uint32_t size, void* destination) {
    // Subtracting after the offset check avoids the sum of offset and size, which could wrap.
    if (offset > archive.size() || size > archive.size() - offset) return false;
    std::memcpy(destination, archive.data() + offset, size);
    return true;
  };
  ArchiveDirectory directory;
  ASSERT_TRUE(LoadArchiveDirectory(read, archive.size(), "pack.mrg", &directory));
  ASSERT_EQ(directory.count, 3u);
  MemberIndex index;
  index.AddArchive(&directory);
  struct Expected {
    const char* name;
    const Bytes& data;
    int method;  // -1: any
  };
  // Other.BIN is looked up as other.bin, so the index must ignore case.
  for (const Expected& e : {Expected{"text.mes", text, -1}, Expected{"other.bin", noise, 2},
                            Expected{"ひらがな.bin", noise, 2}}) {
    MemberEntry entry;
    ASSERT_NE(index.Find(e.name, &entry), nullptr) << e.name;
    if (e.method >= 0) {
      EXPECT_EQ(entry.method, e.method) << e.name;
    }
    // The time given with -t counts seconds from 1970 and FILETIME counts 100 ns steps from 1601:
    // (1714979289 + 11644473600) * 10^7 gives this value.
    EXPECT_EQ(uint64_t(entry.timeHigh) << 32 | entry.timeLow, 133594528890000000ull) << e.name;
    auto bytes = std::make_unique<uint8_t[]>(entry.unpackedSize);
    if (entry.method == 0) {
      std::memcpy(bytes.get(), archive.data() + entry.offset, entry.storedSize);
      // Method 0 leaves the bytes unpacked but XORed with a key made from the member's and the
      // archive's names, so both are needed to read them.
      XorKey(bytes.get(), StoredMemberKey(e.name, "pack.mrg"), 0, entry.storedSize);
    } else {
      ASSERT_TRUE(UnpackMember(entry.method, archive.data() + entry.offset, entry.storedSize, bytes.get(),
                               entry.unpackedSize));
    }
    EXPECT_EQ(Bytes(bytes.get(), bytes.get() + entry.unpackedSize), e.data) << e.name;
  }
  EXPECT_NE(RunPack(f + "bad.mrg " + f + "missing.file"), 0);
  EXPECT_NE(RunPack("-m 9 " + f + "bad.mrg " + f + "noise.bin"), 0);
  EXPECT_NE(RunPack(""), 0);
  // Neither the missing input nor the unknown method may leave an archive behind.
  EXPECT_FALSE(fs::exists(folder / "bad.mrg"));
  fs::remove_all(folder);
}

}  // namespace
