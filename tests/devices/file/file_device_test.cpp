// The file plug-in loaded in process against the host's own search service
// and allocator: opening by bare, relative and absolute names in a staged
// tree, the archive fallback through a stub codec, reading, mapping, writing
// through views, and failures of the operating system reported as such.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/search.h"
#include "tests/devices/file/memory_file.h"
#include "tests/support/fake_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Cuts at the last backslash, so the folder has no trailing separator and callers add their own.
std::string ExeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

// The program folder as the host's search sees it: this test's own folder.
const std::string kFolder = ExeFolder();

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Creates the parent folders from the outside in. The search for separators starts at index 3,
// past a drive root such as "C:\". Folders that exist already make CreateDirectoryA fail, which is
// ignored.
void WriteDisk(const std::string& path, const Bytes& bytes) {
  for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
    CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives nothing, while an empty file gives an empty vector. Tests use
// the difference to tell "never created" from "created empty".
std::optional<Bytes> ReadDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deletes a folder tree (test staging only).
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE list = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (list != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // Following these two entries would recurse into the same folder and into its parent, and
      // delete there.
      if (name == "." || name == "..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(folder + "\\" + name);
      else DeleteFileA((folder + "\\" + name).c_str());
    } while (FindNextFileA(list, &entry));
    // RemoveDirectoryA below needs an empty folder that no search handle holds open, so the
    // children go first and the handle is closed before it.
    FindClose(list);
  }
  RemoveDirectoryA(folder.c_str());
}

// The first file named `name` (any case) that a depth-first walk of the
// directory search meets, entering each folder where the listing has it.
std::optional<std::string> FirstInWalk(const std::string& folder, const std::string& name) {
  WIN32_FIND_DATAA entry;
  HANDLE list = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (list == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> found;
  do {
    const std::string entryName = entry.cFileName;
    // In a do-while, continue jumps to the condition, so the next entry is still fetched.
    if (entryName == "." || entryName == "..") continue;
    // A subfolder without a match sets found back to nothing, which keeps the loop going to the
    // next entry. The first match ends the loop at this level and at the levels above it.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found = FirstInWalk(folder + "\\" + entryName, name);
    else if (lstrcmpiA(entryName.c_str(), name.c_str()) == 0) found = folder + "\\" + entryName;
  } while (!found && FindNextFileA(list, &entry));
  FindClose(list);
  return found;
}

// Hands out its members for kind-2 open requests and records every request.
class StubCodec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int, const char*, void*) override { return -1; }
  // Records the request before any refusal, so a test can also see names that were asked for in
  // vain. Members match in any case. The new MemoryFile goes out through target, and the stub
  // keeps no pointer to it.
  int Open(int kind, void* target, const char* name, void*) override {
    requests.push_back(std::to_string(kind) + " " + name);
    if (kind != 2) return -1;
    // Reports success without touching target, to test a caller that trusts the return value
    // alone.
    if (acceptWithoutMember) return 0;
    for (const auto& [member, bytes] : members)
      if (lstrcmpiA(member.c_str(), name) == 0) {
        *static_cast<_IBaseFile**>(target) = new MemoryFile(bytes);
        return 0;
      }
    return -1;
  }

  std::map<std::string, Bytes> members;
  std::vector<std::string> requests;
  bool acceptWithoutMember = false;
};

// The host is given this object's address once for the whole run, so tests reset its fields and
// never replace it.
StubCodec codec;
_IFile* device = nullptr;

class FileDeviceEnvironment final : public testing::Environment {
 public:
  // The search service and the codec are put in place before the DLL is loaded, so both are there
  // from its first call on.
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<SearchService>(kServiceSearch);
    host_->SetCodecs(&codec);
    device = static_cast<_IFile*>(host_->Load(FILE_DLL));
    ASSERT_NE(device, nullptr) << "file.dll handed over no root";
  }
  void TearDown() override {
    // Cleared before the host goes away, so that no pointer to the loaded device outlives the host
    // that handed it over.
    device = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
// The variable exists so that the registration runs during static initialization, before main
// starts the tests. GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new FileDeviceEnvironment);

// The staged tree, made again for every test. Contents name their place.
const std::string kData = kFolder + "\\data";
const std::string kSibling = kFolder + "2";  // shares the folder's text as a prefix
const std::string kParent = kFolder.substr(0, kFolder.find_last_of('\\'));
// For a folder "C:\build\tests" this is "C:\build\te", a file beside the folder. The folder's last
// component must be longer than three characters, or the cut would run into the separator or the
// parent's name.
const std::string kShortName = kFolder.substr(0, kFolder.size() - 3);  // a file named by a prefix

// Stages files inside the program folder, beside it and above it, so that a refused name can be
// told from a missing one. The helpers below open files through the device and close them again,
// so the tests can compare the device's view with the bytes on disk.
class FileDevice : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device, nullptr);
    // A run that broke off before TearDown may have left files here, and a stray copy would change
    // what the name search finds.
    RemoveTree(kData);
    // The dup.txt copies lie at different depths and differ in case, and each holds its own path
    // as text, so the content read back tells which copy was opened.
    for (const char* place : {"top.txt", "a\\one.txt", "a\\b\\c\\deep.txt", "Mixed\\CaseName.TXT",
                              "x\\dup.txt", "y\\z\\dup.txt", "y\\DUP.TXT", "m\\dup.txt"})
      WriteDisk(kData + "\\" + place, Text(place));
    WriteDisk(kSibling + "\\secret.txt", Text("sibling"));
    WriteDisk(kParent + "\\file_device_secret.txt", Text("parent"));
    WriteDisk(kShortName, Text("short"));
    codec.members = {{"packed.bin", Text("member bytes")}};
    codec.requests.clear();
    codec.acceptWithoutMember = false;
  }
  void TearDown() override {
    RemoveTree(kData);
    // The staged files outside the data folder are out of reach of the first RemoveTree, so they
    // are deleted one by one.
    RemoveTree(kSibling);
    DeleteFileA((kParent + "\\file_device_secret.txt").c_str());
    DeleteFileA(kShortName.c_str());
  }

  // The whole content through Map(0, 0), or nothing when Open or Map fails.
  static std::optional<Bytes> Content(const std::string& name) {
    _IBaseFile* file = nullptr;
    if (device->Open(&file, name.c_str(), 0) != 0) return std::nullopt;
    EXPECT_NE(file, nullptr);
    FileView* view = nullptr;
    std::optional<Bytes> bytes;
    // A failed Map leaves bytes without a value, but the file is still closed. An empty file
    // therefore also yields nothing, because Map refuses it.
    if (device->Map(file, &view, 0, 0) == 0) {
      const auto* data = static_cast<const uint8_t*>(view->data);
      // The bytes are copied out here because the view's memory is gone after Unmap.
      bytes = Bytes(data, data + view->size);
      EXPECT_EQ(device->Unmap(file, view), 0);
    }
    device->Close(file);
    return bytes;
  }

  // In write mode a successful call has a lasting effect: the file is created if it was missing,
  // and stays after Close.
  static bool Opens(const std::string& name, int write = 0) {
    _IBaseFile* file = nullptr;
    if (device->Open(&file, name.c_str(), write) != 0) return false;
    device->Close(file);
    return true;
  }

  // Opens and hands the file to check; closes it after.
  static void WithFile(const std::string& name, int write, const std::function<void(_IBaseFile*)>& check) {
    _IBaseFile* file = nullptr;
    ASSERT_EQ(device->Open(&file, name.c_str(), write), 0) << name;
    ASSERT_NE(file, nullptr);
    // A failed ASSERT inside check returns from the lambda alone, so the file is still closed.
    // Checks placed after WithFile see the disk as it is after Close.
    check(file);
    device->Close(file);
  }
};

TEST_F(FileDevice, BareNamesAreFoundAnywhereBelowTheProgramFolderInAnyCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"top.txt", "top.txt"},
      {"one.txt", "a\\one.txt"},
      {"DEEP.txt", "a\\b\\c\\deep.txt"},
      {"casename.txt", "Mixed\\CaseName.TXT"},
      {"CASENAME.TXT", "Mixed\\CaseName.TXT"},
  };
  for (const auto& [name, place] : cases) EXPECT_EQ(Content(name), Text(place)) << name;
  // No codec request shows that the files were found on disk and not through the archive fallback.
  EXPECT_TRUE(codec.requests.empty());
}

TEST_F(FileDevice, DuplicateBareNameOpensTheFileTheDirectorySearchMeetsFirst) {
  // The order of a directory listing depends on the file system, so the expected copy is worked
  // out at run time. The walk starts at the program folder, not at data, because that is where the
  // device's search starts.
  const auto first = FirstInWalk(kFolder, "dup.txt");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(Content("dup.txt"), ReadDisk(*first)) << "expected " << *first;
  EXPECT_EQ(Content("Dup.Txt"), ReadDisk(*first));
}

TEST_F(FileDevice, NamesWithFoldersAreLookedForOnlyThereBelowTheProgramFolder) {
  EXPECT_EQ(Content("data\\a\\one.txt"), Text("a\\one.txt"));
  EXPECT_EQ(Content("DATA\\A\\ONE.TXT"), Text("a\\one.txt"));
  EXPECT_EQ(Content(".\\data\\x\\..\\a\\one.txt"), Text("a\\one.txt"));
  // Both names fail although a bare "one.txt" would be found, which shows that a folder in the
  // name turns the search off.
  EXPECT_FALSE(Content("a\\one.txt"));    // "a" is not a folder of the program folder
  EXPECT_FALSE(Content("data\\one.txt"));  // no search below a named folder
  EXPECT_TRUE(codec.requests.empty());
}

TEST_F(FileDevice, AbsoluteNamesMustLieInsideTheProgramFolder) {
  std::string lower = kFolder;
  // The cast matters for bytes above 0x7F: tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Content(kFolder + "\\data\\a\\one.txt"), Text("a\\one.txt"));
  EXPECT_EQ(Content(lower + "\\DATA\\a\\one.txt"), Text("a\\one.txt"));
  EXPECT_EQ(Content(kFolder + "\\data\\x\\..\\a\\one.txt"), Text("a\\one.txt"));

  // Every refused name exists: the refusal is not a missing file.
  const std::vector<std::string> outside = {
      kSibling + "\\secret.txt",                        // the folder's text is a prefix
      kShortName,                                       // a prefix of the folder's text
      kParent + "\\file_device_secret.txt",             // the folder above
      kFolder + "\\..\\file_device_secret.txt",         // ".." out of the folder
      kFolder + "\\data\\..\\..\\" + kSibling.substr(kParent.size() + 1) + "\\secret.txt",
  };
  for (const std::string& name : outside) {
    SCOPED_TRACE(name);
    // Guards the test itself: if staging had failed, the refusal below would prove nothing.
    ASSERT_TRUE(ReadDisk(name).has_value());
    EXPECT_FALSE(Opens(name));
    // Builds the same target relative to the program folder, for example "..\tests2\secret.txt"
    // for a sibling called tests2. Names that already contain ".." are not tried a second time.
    const std::string relative = "..\\" + name.substr(kParent.size() + 1);
    if (name.find("..") == std::string::npos) {
      EXPECT_FALSE(Opens(relative)) << relative;
    }
  }
  // The first ".." leads back to the program folder and the second one leaves it.
  EXPECT_FALSE(Opens("data\\..\\..\\file_device_secret.txt"));
  EXPECT_TRUE(codec.requests.empty());
}

TEST_F(FileDevice, WriteNamesStayBelowTheProgramFolder) {
  const std::string escape = kParent + "\\file_device_escape.bin";
  // Removes a leftover from an earlier run, so that the ReadDisk check below shows that the
  // refused opens created nothing.
  DeleteFileA(escape.c_str());
  EXPECT_FALSE(Opens("..\\file_device_escape.bin", 1));
  EXPECT_FALSE(Opens("data\\..\\..\\file_device_escape.bin", 1));
  EXPECT_FALSE(ReadDisk(escape).has_value());
  EXPECT_FALSE(Opens(kData + "\\top.txt", 1));  // no drive letter in write mode
  // The refused open must not have cut or emptied the existing file either.
  EXPECT_EQ(ReadDisk(kData + "\\top.txt"), Text("top.txt"));
  EXPECT_TRUE(Opens("data\\new.bin", 1));
  // Opening for writing creates the file at once, with no bytes in it, even when nothing is ever
  // mapped. ReadDisk is used because Content cannot show an empty file.
  EXPECT_EQ(ReadDisk(kData + "\\new.bin"), Bytes{});
}

TEST_F(FileDevice, BareNameNotOnDiskIsOpenedThroughTheCodecChain) {
  EXPECT_EQ(Content("packed.bin"), Text("member bytes"));
  // One open makes exactly one request of kind 2, with the name passed on as the caller wrote it.
  EXPECT_EQ(codec.requests, std::vector<std::string>{"2 packed.bin"});
  WithFile("PACKED.BIN", 0, [](_IBaseFile* member) {
    char bytes[6] = {};
    // "member bytes" has 12 characters and "bytes" begins at offset 7. The sixth buffer byte stays
    // zero and ends the string for EXPECT_STREQ.
    EXPECT_EQ(device->Read(member, bytes, 7, 5), 0);
    EXPECT_STREQ(bytes, "bytes");
    uint32_t size = 0;
    EXPECT_EQ(device->GetSize(member, &size), 0);
    EXPECT_EQ(size, 12u);
  });

  codec.requests.clear();
  // A name that neither the disk nor the codec knows is asked for once and then fails.
  EXPECT_FALSE(Opens("missing.bin"));
  EXPECT_EQ(codec.requests, std::vector<std::string>{"2 missing.bin"});
  codec.requests.clear();
  EXPECT_FALSE(Opens("data\\packed.bin"));  // names with folders are disk files only
  EXPECT_FALSE(Opens(kFolder + "\\packed.bin"));
  EXPECT_TRUE(codec.requests.empty());

  codec.acceptWithoutMember = true;  // a codec that accepts and hands nothing
  _IBaseFile* file = nullptr;
  // The device must look at the pointer as well as at the codec's answer: a success without a file
  // counts as a failed open.
  EXPECT_EQ(device->Open(&file, "packed.bin", 0), -1);
  EXPECT_EQ(file, nullptr);
}

// The term i / 251 shifts the pattern as it goes on, so that blocks do not repeat. Without it,
// bytes 65536 apart would be equal, as 7 * 65536 is a multiple of 256; with it they differ by 5 or
// 6, and a view taken from the wrong 64 KiB unit is noticed.
Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + i / 251);
  return bytes;
}

TEST_F(FileDevice, MapHandsOutRangesOfTheFile) {
  // 102400 bytes, more than one 64 KiB unit, so that a range can begin in the second unit.
  const Bytes content = Pattern(100 * 1024);
  WriteDisk(kData + "\\big.bin", content);
  WithFile("big.bin", 0, [&](_IBaseFile* file) {
    FileView* view = nullptr;
    ASSERT_EQ(device->Map(file, &view, 70000, 10), 0);
    // Windows maps views at multiples of the allocation granularity, 65536 here. The device has to
    // map from 65536 and hand out a pointer 4464 bytes further on.
    EXPECT_EQ(uintptr_t(view->data) % 0x10000, 4464u);  // 70000 = 65536 + 4464
    EXPECT_EQ(view->size, 10u);
    EXPECT_EQ(std::memcmp(view->data, content.data() + 70000, 10), 0);
    EXPECT_EQ(device->Unmap(file, view), 0);

    // Offset 0 with size 0 asks for the whole file.
    ASSERT_EQ(device->Map(file, &view, 0, 0), 0);
    EXPECT_EQ(view->size, content.size());
    EXPECT_EQ(std::memcmp(view->data, content.data(), content.size()), 0);
    FileView* again = nullptr;  // the mapping thread may map again
    ASSERT_EQ(device->Map(file, &again, 65536, 4), 0);
    EXPECT_EQ(std::memcmp(again->data, content.data() + 65536, 4), 0);
    EXPECT_EQ(device->Unmap(file, again), 0);
    EXPECT_EQ(device->Unmap(file, view), 0);

    // In order: size 0 with an offset other than 0; a range that ends one byte past the end
    // (102391 + 10 = 102401); a range whose end wraps round to 0x10 in 32 bits; and a size far
    // beyond the file that does not wrap.
    const struct {
      uint32_t offset, size;
    } refused[] = {{10, 0}, {uint32_t(content.size()) - 9, 10}, {0xFFFFFFF0u, 0x20}, {0, 0xFFFFFFFFu}};
    for (const auto& r : refused) {
      // Starting from a non-null value proves that the failing Map itself cleared the pointer.
      view = reinterpret_cast<FileView*>(1);
      EXPECT_EQ(device->Map(file, &view, r.offset, r.size), -1) << r.offset << " " << r.size;
      EXPECT_EQ(view, nullptr);
    }
    EXPECT_EQ(device->Map(file, nullptr, 0, 0), -1);
    EXPECT_EQ(device->Unmap(file, nullptr), 0);
  });
}

TEST_F(FileDevice, ReadModeViewWrittenIntoLeavesTheFileUnchanged) {
  const Bytes content = Pattern(5000);
  WriteDisk(kData + "\\keep.bin", content);
  WithFile("keep.bin", 0, [&](_IBaseFile* file) {
    FileView* view = nullptr;
    ASSERT_EQ(device->Map(file, &view, 0, 0), 0);
    // A read-mode view has to accept writes without a fault, yet nothing written may reach the
    // file.
    std::memset(view->data, 0xEE, view->size);
    EXPECT_EQ(device->Unmap(file, view), 0);
    // A second Map shows the original bytes again, so the changes ended with the first view.
    ASSERT_EQ(device->Map(file, &view, 100, 50), 0);
    EXPECT_EQ(std::memcmp(view->data, content.data() + 100, 50), 0);
    EXPECT_EQ(device->Unmap(file, view), 0);
    EXPECT_EQ(device->SetSize(file, 10), 0);  // read mode: nothing done
  });
  EXPECT_EQ(ReadDisk(kData + "\\keep.bin"), content);
}

TEST_F(FileDevice, ReadDeliversBytesAtAnOffsetAndFewerPastTheEnd) {
  const Bytes content = Pattern(300);
  WriteDisk(kData + "\\read.bin", content);
  WithFile("read.bin", 0, [&](_IBaseFile* file) {
    Bytes buffer(16, 0xCC);
    EXPECT_EQ(device->Read(file, buffer.data(), 200, 16), 0);
    EXPECT_EQ(std::memcmp(buffer.data(), content.data() + 200, 16), 0);
    buffer.assign(16, 0xCC);
    // Four of the 16 bytes lie before the end at 300. The answer is still 0, so a caller learns of
    // the short read only by comparing with GetSize; byte 4 keeping 0xCC shows that the rest of
    // the buffer is not touched.
    EXPECT_EQ(device->Read(file, buffer.data(), 296, 16), 0);
    EXPECT_EQ(std::memcmp(buffer.data(), content.data() + 296, 4), 0);
    EXPECT_EQ(buffer[4], 0xCC);
    EXPECT_EQ(device->Read(file, nullptr, 0, 16), -1);
    EXPECT_EQ(device->Read(file, buffer.data(), 0, 0), -1);
  });
}

// Fills a write-mode view with one byte value.
void MapAndFill(_IBaseFile* file, uint32_t offset, uint32_t size, uint8_t value, FileView** view) {
  // The view is still mapped on return, and the caller has to unmap it.
  ASSERT_EQ(device->Map(file, view, offset, size), 0);
  ASSERT_EQ((*view)->size, size);
  std::memset((*view)->data, value, size);
}

TEST_F(FileDevice, WritesGrowTheFileThroughMapAndUnmapCutsIt) {
  const std::string path = kData + "\\out\\w.bin";
  CreateDirectoryA((kData + "\\out").c_str(), nullptr);
  WithFile("data\\out\\w.bin", 1, [&](_IBaseFile* file) {
    uint32_t size = 1;
    EXPECT_EQ(device->GetSize(file, &size), 0);
    EXPECT_EQ(size, 0u);
    FileView* view = nullptr;
    MapAndFill(file, 0, 100, 'a', &view);
    EXPECT_EQ(device->Unmap(file, view), 0);
    EXPECT_EQ(ReadDisk(path), Bytes(100, 'a'));
    // The file grows when it is mapped: GetSize reports 70000 + 50 = 70050 while the view is still
    // open.
    MapAndFill(file, 70000, 50, 'b', &view);
    EXPECT_EQ(device->GetSize(file, &size), 0);
    EXPECT_EQ(size, 70050u);
    EXPECT_EQ(device->Unmap(file, view), 0);
    // A whole-file request has no meaning in write mode, where the size decides how far the file
    // grows. It gets its own code, -2, apart from the -1 of an ordinary failure.
    EXPECT_EQ(device->Map(file, &view, 0, 0), -2);
  });
  // The first 100 bytes survive the second mapping, and the gap from 100 to 70000 that nobody
  // wrote reads as zeros.
  Bytes expected(70050, 0);
  std::memset(expected.data(), 'a', 100);
  std::memset(expected.data() + 70000, 'b', 50);
  EXPECT_EQ(ReadDisk(path), expected);

  // Reopened for writing: the old bytes stay until the first Unmap cuts.
  WithFile("data\\out\\w.bin", 1, [&](_IBaseFile* file) {
    FileView* view = nullptr;
    ASSERT_EQ(device->Map(file, &view, 0, 10), 0);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(view->data), static_cast<uint8_t*>(view->data) + 10), Bytes(10, 'a'));
    std::memset(view->data, 'c', 10);
    // Unmap cuts the file to the end of the range just unmapped, 0 + 10 = 10 bytes, so the
    // remaining 70040 old bytes go.
    EXPECT_EQ(device->Unmap(file, view), 0);
    EXPECT_EQ(ReadDisk(path), Bytes(10, 'c'));

    // SetSize can shorten a file but not lengthen it: 11 is above the current 10 and answers -3,
    // while 4 is accepted.
    EXPECT_EQ(device->SetSize(file, 11), -3);
    EXPECT_EQ(device->SetSize(file, 4), 0);
    uint32_t size = 0;
    EXPECT_EQ(device->GetSize(file, &size), 0);
    EXPECT_EQ(size, 4u);
  });
  EXPECT_EQ(ReadDisk(path), Bytes(4, 'c'));
}

TEST_F(FileDevice, EmptyFileCannotBeMapped) {
  WriteDisk(kData + "\\empty.bin", {});
  WithFile("empty.bin", 0, [](_IBaseFile* file) {
    uint32_t size = 1;
    EXPECT_EQ(device->GetSize(file, &size), 0);
    EXPECT_EQ(size, 0u);
    FileView* view = reinterpret_cast<FileView*>(1);
    EXPECT_EQ(device->Map(file, &view, 0, 0), -1);
    EXPECT_EQ(view, nullptr);
  });
}

TEST_F(FileDevice, FileGoneAfterOpenFailsReadMapAndSetSize) {
  WriteDisk(kData + "\\gone.bin", Pattern(64));
  WriteDisk(kData + "\\gone_w.bin", {});
  WithFile("gone.bin", 0, [](_IBaseFile* file) {
    // The deletion has to succeed while the file is open in the device, so an open file must not
    // keep others from deleting it. Read and Map then have to report the loss.
    ASSERT_TRUE(DeleteFileA((kData + "\\gone.bin").c_str()));
    char buffer[8];
    EXPECT_EQ(device->Read(file, buffer, 0, 8), -1);
    FileView* view = reinterpret_cast<FileView*>(1);
    EXPECT_EQ(device->Map(file, &view, 0, 0), -1);
    EXPECT_EQ(view, nullptr);
  });
  WithFile("data\\gone_w.bin", 1, [](_IBaseFile* file) {
    ASSERT_TRUE(DeleteFileA((kData + "\\gone_w.bin").c_str()));
    FileView* view = reinterpret_cast<FileView*>(1);
    EXPECT_EQ(device->Map(file, &view, 0, 10), -1);
    EXPECT_EQ(view, nullptr);
    uint32_t size = 1;
    EXPECT_EQ(device->GetSize(file, &size), 0);
    EXPECT_EQ(size, 0u);  // a failed Map does not grow the file
    // The requested size equals the recorded one, yet the call fails because the file is gone.
    EXPECT_EQ(device->SetSize(file, 0), -1);
  });
  // Neither the failed Map nor the failed SetSize may create the file anew.
  EXPECT_FALSE(ReadDisk(kData + "\\gone_w.bin").has_value());
}

TEST_F(FileDevice, LockedFileFailsUntilReleasedAndAFailedMapFreesTheFile) {
  const std::string path = kData + "\\locked.bin";
  WriteDisk(path, Pattern(64));
  WithFile("locked.bin", 0, [&](_IBaseFile* file) {
    // Share mode 0 shuts out every other open until CloseHandle. It also succeeds only if nobody
    // else has the file open for access, so the device must not hold such a handle between calls.
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    char buffer[8];
    EXPECT_EQ(device->Read(file, buffer, 0, 8), -1);
    FileView* view = reinterpret_cast<FileView*>(1);
    EXPECT_EQ(device->Map(file, &view, 0, 0), -1);
    EXPECT_EQ(view, nullptr);
    CloseHandle(lock);

    // The failed Map left the file's mutex free for another thread.
    int answer = 1;
    // The read runs on another thread on purpose: a Windows mutex lets its owner in again, so a
    // read on this thread would succeed even if the failed Map had kept it. In that case the join
    // would not return.
    std::thread reader([&] { answer = device->Read(file, buffer, 0, 8); });
    reader.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(std::memcmp(buffer, Pattern(8).data(), 8), 0);
  });
}

TEST_F(FileDevice, AMappingHoldsOtherThreadsUntilUnmap) {
  WriteDisk(kData + "\\shared.bin", Pattern(64));
  WithFile("shared.bin", 0, [](_IBaseFile* file) {
    FileView* view = nullptr;
    ASSERT_EQ(device->Map(file, &view, 0, 0), 0);
    std::atomic<bool> done{false};
    std::thread reader([&] {
      char buffer[4];
      device->Read(file, buffer, 0, 4);
      done = true;
    });
    // Gives the reader time to reach the wait. A slow start of the thread cannot fail the test,
    // since done is false then too; a Read that does not wait would set it.
    Sleep(200);
    EXPECT_FALSE(done);
    // Unmap is called on the thread that mapped, and lets the reader finish.
    EXPECT_EQ(device->Unmap(file, view), 0);
    reader.join();
    EXPECT_TRUE(done);
  });
}

TEST_F(FileDevice, NullArgumentsAndReferenceCounts) {
  _IBaseFile* file = nullptr;
  EXPECT_EQ(device->Open(nullptr, "top.txt", 0), -1);
  EXPECT_EQ(device->Open(&file, nullptr, 0), -1);
  EXPECT_EQ(file, nullptr);
  char buffer[4];
  FileView* view = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(device->Read(nullptr, buffer, 0, 4), -1);
  EXPECT_EQ(device->Map(nullptr, &view, 0, 0), -1);
  // Releasing calls take null as nothing to do and answer 0, while calls that need a file answer
  // -1.
  EXPECT_EQ(device->Unmap(nullptr, view), 0);
  EXPECT_EQ(device->GetSize(nullptr, &size), -1);
  EXPECT_EQ(device->SetSize(nullptr, 0), -1);
  EXPECT_EQ(device->Close(nullptr), 0);

  WithFile("top.txt", 0, [](_IBaseFile* file) {
    void* other = nullptr;
    EXPECT_EQ(file->QueryInterface(IID_IMemory, &other), -1);
    EXPECT_EQ(file->GetSize(nullptr), -1);
    // Open handed over one reference, so AddRef makes two. Release brings the count back to one,
    // which is left for the Close in WithFile.
    EXPECT_EQ(file->AddRef(), 2);
    EXPECT_EQ(file->Release(), 1);
  });
}

}  // namespace
