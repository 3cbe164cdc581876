// Save files through the file device's interface, and the replace step of
// Windows on real files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "plugin/script.h"
#include "script/state/windows_save_storage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The open file the fake device hands out; the device does all the work.
class FakeFile final : public _IBaseFile {
 public:
  explicit FakeFile(std::string path) : path(std::move(path)) {}
  int AddRef() override { return 1; }
  // Releasing does not delete the object. The device creates it in Open and deletes it in Close,
  // so each successful Open needs exactly one Close.
  int Release() override { return 0; }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Read(void*, uint32_t, uint32_t) override { return -1; }
  int Map(FileView**, uint32_t, uint32_t) override { return -1; }
  int Unmap(FileView*) override { return -1; }
  int GetSize(uint32_t*) override { return -1; }
  int SetSize(uint32_t) override { return -1; }
  int Destroy() override { return 0; }
  std::string path;
  // Set by Open, this decides whether Map hands out a blank buffer or the file's contents, and
  // whether Unmap stores anything.
  bool write = false;
};

// Files in memory behind the file device's slots; a write lands on Unmap.
class FakeFileDevice final : public _IFile {
 public:
  int Destroy() override { return 0; }
  int Open(_IBaseFile** out, const char* name, int write) override {
    // A file opened for reading must exist already, while one opened for writing may be new.
    if (failOpen || (!write && files.count(name) == 0)) return -1;
    auto* file = new FakeFile(name);
    file->write = write != 0;
    *out = file;
    return 0;
  }
  int Read(_IBaseFile*, void*, uint32_t, uint32_t) override { return -1; }
  int Map(_IBaseFile* base, FileView** out, uint32_t offset, uint32_t size) override {
    auto* file = static_cast<FakeFile*>(base);
    if (failMap) return -2;
    Bytes& data = files[file->path];
    // A write view starts as zeros of the requested size. A read view is the whole file, whatever
    // offset and size were asked for.
    if (file->write) view_.assign(size, 0);
    else view_ = data;
    // With shortView set the record claims one byte less than requested, so a caller that ignores
    // the view's size would write past it unnoticed.
    record_ = {view_.data(), shortView ? size - 1 : uint32_t(view_.size())};
    *out = &record_;
    return 0;
  }
  int Unmap(_IBaseFile* base, FileView*) override {
    auto* file = static_cast<FakeFile*>(base);
    // Counted before the failure exit, so failed calls are included.
    ++unmaps;
    if (failUnmap) return -1;
    if (file->write) files[file->path] = view_;
    return 0;
  }
  int GetSize(_IBaseFile* base, uint32_t* out) override {
    *out = uint32_t(files[static_cast<FakeFile*>(base)->path].size());
    return 0;
  }
  int SetSize(_IBaseFile*, uint32_t) override { return -1; }
  int Close(_IBaseFile* file) override {
    ++closes;
    delete static_cast<FakeFile*>(file);
    return 0;
  }

  std::map<std::string, Bytes> files;
  bool failOpen = false, failMap = false, failUnmap = false, shortView = false;
  int unmaps = 0, closes = 0;

 private:
  // There is one buffer and one record for the whole device, so only one file can be mapped at a
  // time. A second Map would overwrite the first view.
  Bytes view_;
  FileView record_{};
};

TEST(FileDeviceStorageTest, WritesThroughMapAndCountsEveryFailure) {
  FakeFileDevice device;
  WindowsSaveStorage storage(device, ".");
  const Bytes data = {1, 2, 3, 4, 5};
  ASSERT_EQ(storage.Write("savedata\\a.sav", data.data(), 5), 0);
  EXPECT_EQ(device.files.at("savedata\\a.sav"), data);

  struct Case {
    const char* name;
    // A pointer to the switch lets one loop turn on a different failure on a fresh device for each
    // case.
    bool FakeFileDevice::*failure;
  };
  for (const Case& c : {Case{"open", &FakeFileDevice::failOpen}, Case{"map", &FakeFileDevice::failMap},
                        Case{"unmap", &FakeFileDevice::failUnmap},
                        Case{"short view", &FakeFileDevice::shortView}}) {
    FakeFileDevice failing;
    failing.*c.failure = true;
    WindowsSaveStorage bad(failing, ".");
    EXPECT_EQ(bad.Write("savedata\\a.sav", data.data(), 5), ErrWriteOpenFailed) << c.name;
    // Once Open has succeeded the file must be closed on each failure path. Only a failed Open
    // leaves nothing to close.
    EXPECT_EQ(failing.closes, c.failure == &FakeFileDevice::failOpen ? 0 : 1) << c.name;
  }
}

TEST(FileDeviceStorageTest, ReadsTheWholeFile) {
  FakeFileDevice device;
  WindowsSaveStorage storage(device, ".");
  device.files["savedata\\b.sav"] = {9, 8, 7};
  Bytes out;
  ASSERT_EQ(storage.Read("savedata\\b.sav", &out), 0);
  EXPECT_EQ(out, Bytes({9, 8, 7}));
  // The successful read must give its view back.
  EXPECT_EQ(device.unmaps, 1);
  EXPECT_EQ(storage.Read("savedata\\none.sav", &out), ErrOpenFailed);
  device.failMap = true;
  EXPECT_EQ(storage.Read("savedata\\b.sav", &out), ErrOpenFailed);
}

// Reads at most 64 bytes, enough for the short texts used here. A file that cannot be opened gives
// the same empty string as an empty file.
std::string Contents(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[64];
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.assign(buffer, n);
    std::fclose(f);
  }
  return text;
}

// An ASSERT can be used only in a function returning void, and a failure leaves just this
// function, not the test that called it.
void Put(const std::string& path, const char* text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

TEST(WindowsSaveStorageTest, ReplacesAndRemovesUnderTheProgramFolder) {
  char folder[MAX_PATH];
  // The storage gets the current directory as its program folder, so its relative names reach the
  // same real files as Put and Contents do.
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, folder), 0u);
  CreateDirectoryA("state_storage_test", nullptr);
  FakeFileDevice device;
  WindowsSaveStorage storage(device, folder);
  // The target exists beforehand, so Replace has to overwrite it and not merely rename onto a free
  // name.
  Put("state_storage_test\\s.sav", "old");
  Put("state_storage_test\\s.sav.new", "new");
  ASSERT_EQ(storage.Replace("state_storage_test\\s.sav.new", "state_storage_test\\s.sav"), 0);
  EXPECT_EQ(Contents("state_storage_test\\s.sav"), "new");
  // The new file is moved, not copied, so nothing is left under its old name.
  EXPECT_EQ(GetFileAttributesA("state_storage_test\\s.sav.new"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(storage.Replace("state_storage_test\\none.new", "state_storage_test\\s.sav"),
            ErrWriteOpenFailed);
  // A missing source must fail before the target is touched, so the last good save survives.
  EXPECT_EQ(Contents("state_storage_test\\s.sav"), "new");
  storage.Remove("state_storage_test\\s.sav");
  EXPECT_EQ(GetFileAttributesA("state_storage_test\\s.sav"), INVALID_FILE_ATTRIBUTES);
  // Windows removes only empty folders, so the save file has to be gone first.
  RemoveDirectoryA("state_storage_test");
}

}  // namespace
