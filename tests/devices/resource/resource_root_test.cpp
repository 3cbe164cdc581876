// The resource device's rules over a fake platform: media requests handed to
// the codec chain, the IME switched through the host window, its queue fed
// by window messages, the position request, and double-byte codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "devices/resource/ime_queue.h"
#include "devices/resource/resource_root.h"
#include "plugin/media.h"

bool operator==(const ImeInput& a, const ImeInput& b) { return a.kind == b.kind && a.code == b.code; }

namespace {

struct Sent {
  uint32_t message;
  uintptr_t wParam;
  uint32_t lParam;
};

// Messages sent to the host window reach the hook at once, as SendMessage
// does with the window procedure.
class FakePlatform final : public ResourcePlatform {
 public:
  void SendToWindow(uint32_t message, uintptr_t wParam, uint32_t lParam) override {
    sent.push_back({message, wParam, lParam});
    if (root) root->OnWindowMessage(message, wParam, lParam);
  }
  bool ClientSize(uint32_t* width, uint32_t* height) override {
    *width = 800;
    *height = 600;
    return true;
  }
  bool ImeOpenStatus() override { return imeStatus; }
  void SwitchIme(bool open, const void* font) override {
    switches.push_back({open, font});
    imeStatus = open;
  }
  void MoveComposition(int32_t x, int32_t y) override { moved.push_back({x, y}); }
  std::vector<uint16_t> ResultString() override { return result; }
  std::vector<FontLogFont> ShiftJisTypefaces() override { return typefaces; }
  int NarrowBytes(uint16_t unit) override { return unit >= 0xFF61 && unit <= 0xFF9F ? 1 : 2; }
  int ToWideChar(const char*, wchar_t*) override { return 0; }

  ResourceRoot* root = nullptr;
  std::vector<Sent> sent;
  std::vector<std::pair<bool, const void*>> switches;
  std::vector<std::pair<int32_t, int32_t>> moved;
  std::vector<uint16_t> result;
  std::vector<FontLogFont> typefaces;
  bool imeStatus = false;
};

class SpyCodec final : public _ICodec {
 public:
  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int kind, const char* name, void* info) override {
    calls.push_back("info " + std::to_string(kind) + " " + name);
    lastInfo = info;
    return answer;
  }
  int Open(int kind, void* target, const char* name, void* params) override {
    calls.push_back("open " + std::to_string(kind) + " " + name);
    lastTarget = target;
    lastParams = params;
    return answer;
  }
  std::vector<std::string> calls;
  void* lastInfo = nullptr;
  void* lastTarget = nullptr;
  void* lastParams = nullptr;
  int answer = 0;
};

class ResourceDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.root = &root_;
    root_.CloseIme();
  }
  std::vector<ImeInput> Drain() {
    std::vector<ImeInput> out;
    for (int i = 0; i < 10; ++i) {
      ImeInput input{99, 99};
      EXPECT_EQ(root_.GetIMEInput(&input), 0);
      out.push_back(input);
      if (input.kind == kImeNone) break;
    }
    return out;
  }

  SpyCodec codecs_;
  FakePlatform platform_;
  ResourceRoot root_{&codecs_, platform_};
};

TEST_F(ResourceDevice, MediaRequestsGoToTheCodecChain) {
  _MEDIARESOURCE target{};
  int params = 0;
  MediaInfo info{};
  EXPECT_EQ(root_.OpenMedia(&target, "bg\\a.mcg", &params), 0);
  EXPECT_EQ(root_.GetMediaInfo("voice.mp2", &info), 0);
  codecs_.answer = -1;
  EXPECT_EQ(root_.OpenMedia(&target, "none.xyz", nullptr), -1);
  EXPECT_EQ(codecs_.calls, (std::vector<std::string>{"open 1 bg\\a.mcg", "info 1 voice.mp2", "open 1 none.xyz"}));
  EXPECT_EQ(codecs_.lastTarget, &target);
  EXPECT_EQ(codecs_.lastInfo, &info);
}

// A result string of three kanji and Enter are read in order; then {0, 0}.
TEST_F(ResourceDevice, ImeResultsAreReadInOrder) {
  ASSERT_EQ(platform_.sent.size(), 1u);  // the close at start
  EXPECT_EQ(platform_.sent[0].message, kMessageImeSwitch);
  EXPECT_EQ(platform_.sent[0].lParam, 0u);
  ImeInput input{};
  EXPECT_EQ(root_.GetIMEInput(&input), -1);

  ASSERT_EQ(root_.SetIME(1, nullptr), 0);
  int open = 0;
  ASSERT_EQ(root_.GetIMEOpen(&open), 0);
  EXPECT_EQ(open, 1);
  ASSERT_EQ(platform_.switches.size(), 1u);
  EXPECT_TRUE(platform_.switches[0].first);
  EXPECT_EQ(platform_.switches[0].second, nullptr);  // the default composition font

  platform_.result = {0x6F22, 0x5B57, 0x5909};
  root_.OnWindowMessage(kMessageImeComposition, 0, 0x1);  // no result yet
  root_.OnWindowMessage(kMessageImeComposition, 0, kCompositionResult | 0x8);
  root_.OnWindowMessage(kMessageKeyDown, kKeyReturn, 0);
  EXPECT_EQ(Drain(), (std::vector<ImeInput>{{2, 0x6F22}, {2, 0x5B57}, {2, 0x5909}, {1, 0}, {0, 0}}));
  EXPECT_EQ(root_.GetIMEInput(nullptr), -1);
}

TEST_F(ResourceDevice, KeysAndCharacters) {
  root_.SetIME(1, nullptr);
  platform_.imeStatus = false;  // no input method: characters come as WM_CHAR
  for (uint32_t key : {uint32_t(kKeyBack), uint32_t(kKeyDelete), uint32_t(kKeyEscape), 0x41u, uint32_t(kKeyReturn)})
    root_.OnWindowMessage(kMessageKeyDown, key, 0);
  root_.OnWindowMessage(kMessageChar, 'a', 0);
  root_.OnWindowMessage(kMessageChar, 0x1F, 0);  // control characters are not text
  root_.OnWindowMessage(kMessageChar, 0xB1, 0);  // a half-width katakana byte
  platform_.imeStatus = true;
  root_.OnWindowMessage(kMessageChar, 'b', 0);   // the input method delivers its own results
  EXPECT_EQ(Drain(), (std::vector<ImeInput>{{3, 0}, {4, 0}, {5, 0}, {1, 0}, {2, 'a'}, {2, 0xB1}, {0, 0}}));
}

// Every switch clears the queue; entries queued while open are not read once closed.
TEST_F(ResourceDevice, SwitchingClearsTheQueue) {
  root_.SetIME(1, nullptr);
  root_.OnWindowMessage(kMessageKeyDown, kKeyReturn, 0);
  root_.SetIME(0, nullptr);
  ImeInput input{};
  EXPECT_EQ(root_.GetIMEInput(&input), -1);
  root_.OnWindowMessage(kMessageKeyDown, kKeyReturn, 0);  // closed: not queued
  root_.SetIME(1, nullptr);
  EXPECT_EQ(Drain(), (std::vector<ImeInput>{{0, 0}}));
  // Closing switches the input method off and passes the font's LOGFONTA.
  BaseFontObject font{};
  root_.SetIME(0, reinterpret_cast<_IBaseFont*>(&font));
  EXPECT_EQ(platform_.sent.back().wParam, reinterpret_cast<uintptr_t>(&font.logFont));
  EXPECT_FALSE(platform_.switches.back().first);
}

TEST_F(ResourceDevice, CompositionPosition) {
  EXPECT_EQ(root_.SetIMEPosition(10, 20), -1);  // closed
  root_.SetIME(1, nullptr);
  EXPECT_EQ(root_.SetIMEPosition(800, 20), -1);
  EXPECT_EQ(root_.SetIMEPosition(10, 600), -1);
  ASSERT_EQ(root_.SetIMEPosition(799, 599), 0);
  EXPECT_EQ(platform_.sent.back().message, kMessageImePosition);
  EXPECT_EQ(platform_.sent.back().lParam, 799u << 16 | 599u);
  ASSERT_EQ(platform_.moved.size(), 1u);
  EXPECT_EQ(platform_.moved[0], (std::pair<int32_t, int32_t>{799, 599}));
}

TEST_F(ResourceDevice, DoubleByteCodes) {
  EXPECT_EQ(root_.IsDoubleByte('A'), 0);
  EXPECT_EQ(root_.IsDoubleByte(0x82A0), -1);     // a Shift-JIS double-byte code
  EXPECT_EQ(root_.IsDoubleByte(0xFF71), 0);      // half-width katakana
  EXPECT_EQ(root_.IsDoubleByte(0xFF21), -1);     // full-width A
  EXPECT_EQ(root_.IsDoubleByte(0x120041), 0);    // only the low 16 bits count
}

// The LOGFONTA bytes of a font object: after its vptr and reference count.
std::vector<uint8_t> LogFontBytes(_IBaseFont* font) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&LogFontOf(font));
  return {bytes, bytes + sizeof(FontLogFont)};
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST_F(ResourceDevice, NewFontsHoldTheShiftJisDefaults) {
  _IBaseFont* font = nullptr;
  ASSERT_EQ(root_.CreateFont(&font), 0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(reinterpret_cast<BaseFontObject*>(font)->references, 1);
  const std::vector<uint8_t> bytes = LogFontBytes(font);
  const uint8_t face[] = {0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E};
  std::vector<uint8_t> expected(60, 0);
  expected[0] = 16;                                   // lfHeight
  expected[16] = 400 & 0xFF, expected[17] = 400 >> 8;  // lfWeight
  expected[23] = 128;                                 // lfCharSet
  expected[24] = 7;                                   // lfOutPrecision
  expected[26] = 2;                                   // lfQuality
  expected[27] = 1;                                   // lfPitchAndFamily
  std::copy(std::begin(face), std::end(face), expected.begin() + 28);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(root_.ReleaseFont(font), 0);
  EXPECT_EQ(root_.ReleaseFont(nullptr), 0);
  EXPECT_EQ(root_.CreateFont(nullptr), -1);
}

TEST_F(ResourceDevice, FontSettersWriteTheLogFont) {
  _IBaseFont* font = nullptr;
  ASSERT_EQ(root_.CreateFont(&font), 0);
  ASSERT_EQ(root_.SetFontSize(font, 25), 0);
  ASSERT_EQ(root_.SetFontStyle(font, 0x1001), 0);
  std::vector<uint8_t> bytes = LogFontBytes(font);
  EXPECT_EQ(Word(bytes, 0), 24u) << "an odd size becomes the even size below";
  EXPECT_EQ(Word(bytes, 16), 900u);
  EXPECT_EQ(bytes[20], 1) << "italic";
  ASSERT_EQ(root_.SetFontStyle(font, 0), 0);
  bytes = LogFontBytes(font);
  EXPECT_EQ(Word(bytes, 16), 400u);
  EXPECT_EQ(bytes[20], 0);

  // A face of 32 bytes or more keeps 31 of them and its terminator.
  const std::string longFace(40, 'F');
  ASSERT_EQ(root_.SetFontFace(font, longFace.c_str()), 0);
  EXPECT_EQ(std::string(LogFontOf(font).faceName), longFace.substr(0, 31));
  ASSERT_EQ(root_.SetFontFace(font, "IPAGothic"), 0);
  EXPECT_STREQ(LogFontOf(font).faceName, "IPAGothic");

  EXPECT_EQ(root_.SetFontFace(nullptr, "x"), -1);
  EXPECT_EQ(root_.SetFontFace(font, nullptr), -1);
  EXPECT_EQ(root_.SetFontSize(nullptr, 25), -1);
  EXPECT_EQ(root_.SetFontStyle(nullptr, 1), -1);
  // A second holder keeps the font alive past the first release.
  font->AddRef();
  EXPECT_EQ(font->Release(), 1);
  EXPECT_EQ(font->QueryInterface({}, nullptr), -1);
  root_.ReleaseFont(font);
}

TEST_F(ResourceDevice, TypefacesNewestFirstWithoutVerticalFaces) {
  int count = 0;
  const char* face = nullptr;
  EXPECT_EQ(root_.GetFaceCount(&count), -1) << "no typefaces";
  EXPECT_EQ(root_.GetFaceName(0, &face), -1);
  for (const char* name : {"Gothic", "@Gothic", "Mincho"}) {
    FontLogFont enumerated{};
    std::strcpy(enumerated.faceName, name);
    platform_.typefaces.push_back(enumerated);
  }
  root_.ListTypefaces();
  ASSERT_EQ(root_.GetFaceCount(&count), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(root_.GetFaceName(0, &face), 0);
  EXPECT_STREQ(face, "Mincho");
  ASSERT_EQ(root_.GetFaceName(1, &face), 0);
  EXPECT_STREQ(face, "Gothic");
  EXPECT_EQ(root_.GetFaceName(2, &face), -1) << "index equal to the count";
  EXPECT_EQ(root_.GetFaceName(-1, &face), -1);
  EXPECT_EQ(root_.GetFaceName(0, nullptr), -1);
  EXPECT_EQ(root_.GetFaceCount(nullptr), -1);
}

// Pushes on one thread and pops on another keep the order; the owner passes
// its own lock again.
TEST(ImeQueueTest, FirstInFirstOutAcrossThreads) {
  ImeQueue queue;
  queue.Lock();
  queue.Push({kImeCharacter, 1});  // re-enters the lock it holds
  queue.Unlock();
  queue.Push({kImeNone, 7});       // kind 0 is not queued
  EXPECT_EQ(queue.Count(), 1u);
  std::thread producer([&] {
    for (uint16_t i = 2; i <= 2000; ++i) queue.Push({kImeCharacter, i});
  });
  uint16_t expected = 1;
  while (expected <= 2000) {
    ImeInput input{};
    if (queue.Pop(&input)) {
      ASSERT_EQ(input.code, expected);
      ++expected;
    }
  }
  producer.join();
  ImeInput input{5, 5};
  EXPECT_FALSE(queue.Pop(&input));
  EXPECT_EQ(input.kind, 0u);
  EXPECT_EQ(input.code, 0u);
}

}  // namespace
