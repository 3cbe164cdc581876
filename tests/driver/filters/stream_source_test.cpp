// The source filter over a file of the test's own: its output type follows
// the file's extension, and its pin's IAsyncReader reads the file's bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "driver/filters/stream_source.h"
#include "tests/driver/filters/test_media_host.h"

namespace {

TEST(StreamSource, TheSubtypeFollowsTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    GUID subtype;
  };
  const GUID other = {0xE436EB8E, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
  // Only the text after the last dot counts: "a.b.Avi" is an AVI, while "op.mpg.bak" and a name
  // without a dot get the fallback subtype.
  for (const Case& c : {Case{"OP.MPG", MEDIASUBTYPE_MPEG1System}, Case{"op.mpg", MEDIASUBTYPE_MPEG1System},
                        Case{"a.b.Avi", MEDIASUBTYPE_Avi}, Case{"clip.wmv", other},
                        Case{"movie", other}, Case{"op.mpg.bak", other}})
    EXPECT_TRUE(IsEqualGUID(StreamSubtypeOf(c.name), c.subtype)) << c.name;
}

TEST(StreamSource, ItsPinReadsTheFileThroughTheHost) {
  TestMediaHost host;
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // GetTempPathA ends its path with a backslash, so the name is appended directly.
  const std::string path = std::string(folder) + "stream_source.mpg";
  std::vector<char> bytes(3000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  // The stream is a temporary that closes at the end of this statement, which puts the bytes on
  // disk before the filter opens the file.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

  // A missing file does not stop construction; Opened() is the only sign of it. The filter is
  // reference counted, so it is released and not deleted.
  auto* missing = new _IStreamFilter((path + ".none").c_str());
  EXPECT_FALSE(missing->Opened());
  missing->Release();

  auto* source = new _IStreamFilter(path.c_str());
  ASSERT_TRUE(source->Opened());
  EXPECT_EQ(host.openFiles.load(), 1);
  IAsyncReader* reader = nullptr;
  // The query adds a reference, given back by reader->Release() before the filter's own goes.
  ASSERT_EQ(source->PinAt(0)->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader)),
            S_OK);
  LONGLONG total = 0, available = 0;
  ASSERT_EQ(reader->Length(&total, &available), S_OK);
  EXPECT_EQ(total, 3000);
  std::vector<char> out(100, 0);
  ASSERT_EQ(reader->SyncRead(1000, 100, reinterpret_cast<BYTE*>(out.data())), S_OK);
  EXPECT_EQ(out, std::vector<char>(bytes.begin() + 1000, bytes.begin() + 1100));
  // Past the end: the bytes up to it, and S_FALSE.
  out.assign(100, 0);
  // 2950 + 100 passes the end at 3000, so 50 bytes arrive.
  EXPECT_EQ(reader->SyncRead(2950, 100, reinterpret_cast<BYTE*>(out.data())), S_FALSE);
  EXPECT_EQ(std::vector<char>(out.begin(), out.begin() + 50),
            std::vector<char>(bytes.begin() + 2950, bytes.end()));
  EXPECT_EQ(reader->SyncRead(3000, 10, reinterpret_cast<BYTE*>(out.data())), S_FALSE);
  EXPECT_EQ(host.reads.load(), 1);  // one read-ahead fill served all of them
  reader->Release();
  source->Release();
  // The last release must close the file before the deletion: the host opens it without delete
  // sharing, and DeleteFileA fails on such an open file.
  EXPECT_EQ(host.openFiles.load(), 0);
  DeleteFileA(path.c_str());
}

}  // namespace
