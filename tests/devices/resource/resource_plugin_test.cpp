// The "resource" plug-in loaded through the fake host: its root is the
// _IResource and _IFont pair 4 bytes apart, media requests reach the codec
// chain, and code page 932 answers the double-byte and wide-text slots.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/media.h"
#include "plugin/resource.h"
#include "tests/support/fake_host.h"

namespace {

// No host window: the device's messages go nowhere.
class WindowEntry final : public _IWindow {
 public:
  int Destroy() override { return 0; }
  int GetHandle(void** window) override {
    *window = nullptr;
    return 0;
  }
  int Show(int, int) override { return -1; }
  int SetTitle(const char*) override { return -1; }
  int SetIconFile(const char*) override { return -1; }
  int SetCursorFile(const char*) override { return -1; }
  int SetFullScreen(int) override { return -1; }
  int GetFullScreen(int*) override { return -1; }
  int GetDC(void**) override { return -1; }
  int ReleaseDC(void*) override { return -1; }
};

class RecordingCodec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int kind, const char* name, void* info) override {
    last = "info " + std::to_string(kind) + " " + name;
    static_cast<MediaInfo*>(info)->width = 640;
    return 0;
  }
  int Open(int kind, void* target, const char* name, void* params) override {
    last = "open " + std::to_string(kind) + " " + name;
    lastTarget = target;
    return name[0] == 'x' ? -1 : 0;
  }
  std::string last;
  void* lastTarget = nullptr;
};

TEST(ResourcePlugin, MediaRequestsAndText) {
  testsupport::FakeHost host;
  ASSERT_TRUE(host.OwnsBlock());
  host.Install<WindowEntry>(kServiceWindow);
  RecordingCodec codecs;
  host.SetCodecs(&codecs);
  auto* resource = static_cast<_IResource*>(host.Load(RESOURCE_DLL));
  ASSERT_NE(resource, nullptr);
  auto* font = reinterpret_cast<_IFont*>(reinterpret_cast<char*>(resource) + 4);

  _MEDIARESOURCE target{};
  EXPECT_EQ(resource->OpenMedia(&target, "bg01.mcg", nullptr), 0);
  EXPECT_EQ(codecs.last, "open 1 bg01.mcg");
  EXPECT_EQ(codecs.lastTarget, &target);
  EXPECT_EQ(resource->OpenMedia(&target, "x.mcg", nullptr), -1);
  MediaInfo info{};
  EXPECT_EQ(resource->GetMediaInfo("v.mp2", &info), 0);
  EXPECT_EQ(codecs.last, "info 1 v.mp2");
  EXPECT_EQ(info.width, 640u);

  EXPECT_EQ(font->IsDoubleByte('A'), 0);
  EXPECT_EQ(font->IsDoubleByte(0x82A0), -1);
  EXPECT_EQ(font->IsDoubleByte(0xFF71), 0);   // half-width katakana: one byte in code page 932
  EXPECT_EQ(font->IsDoubleByte(0xFF21), -1);  // full-width A: two bytes
  const char text[] = "漢字a";
  EXPECT_EQ(font->ToWideChar(text, nullptr), 4);
  wchar_t wide[4] = {};
  ASSERT_EQ(font->ToWideChar(text, wide), 4);
  EXPECT_EQ(wide[0], 0x6F22);
  EXPECT_EQ(wide[1], 0x5B57);
  EXPECT_EQ(wide[2], L'a');
  EXPECT_EQ(wide[3], 0);
  int open = 1;
  ASSERT_EQ(font->GetIMEOpen(&open), 0);
  EXPECT_EQ(open, 0);
  ImeInput input{};
  EXPECT_EQ(font->GetIMEInput(&input), -1);

  // The typefaces the system lists for Shift-JIS (the project's Japanese
  // font is installed), and fonts made by the plug-in itself.
  int count = 0;
  ASSERT_EQ(font->GetFaceCount(&count), 0);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    const char* face = nullptr;
    ASSERT_EQ(font->GetFaceName(i, &face), 0);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face[0], '@') << "vertical faces are left out";
    EXPECT_LT(std::strlen(face), 32u);
  }
  const char* face = nullptr;
  EXPECT_EQ(font->GetFaceName(count, &face), -1);

  _IBaseFont* made = nullptr;
  ASSERT_EQ(font->CreateFont(&made), 0);
  ASSERT_EQ(font->SetFontSize(made, 25), 0);
  ASSERT_EQ(font->SetFontStyle(made, 0x1001), 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(made) + 8;
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 24);
  EXPECT_EQ(bytes[16] | bytes[17] << 8, 900);
  EXPECT_EQ(bytes[20], 1);
  EXPECT_EQ(bytes[23], 128);
  EXPECT_EQ(font->ReleaseFont(made), 0);
}

}  // namespace
