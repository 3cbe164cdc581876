// Text drawing of the video plug-in in process, with fonts from the resource
// plug-in (the project's Japanese font stands in for the default face) and a
// game clock the test moves. Text surfaces refuse the game's Lock, so pixels
// are read through the surface's mapping. Properties, not golden images: the
// rasteriser may differ by a pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/resource.h"
#include "plugin/video.h"
#include "tests/support/fake_host.h"

namespace {

// Tests only ever move this forward and nothing resets it, so expectations rest on differences,
// not on absolute times.
uint32_t gameClock = 1000;
_IFont* resourceFont = nullptr;

class TimerEntry final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override { *out = gameClock; return 0; }
  int Sleep(uint32_t) override { return 0; }
  // A fixed number keeps runs repeatable.
  int GetRandom(uint32_t* out) override { *out = 4; return 0; }
};

// No host window: the resource device's IME messages go nowhere.
class WindowEntry final : public _IWindow {
 public:
  int Destroy() override { return 0; }
  // Reports success with a null handle, so callers see a service that answers but has no window to
  // offer.
  int GetHandle(void** window) override { *window = nullptr; return 0; }
  int Show(int, int) override { return -1; }
  int SetTitle(const char*) override { return -1; }
  int SetIconFile(const char*) override { return -1; }
  int SetCursorFile(const char*) override { return -1; }
  int SetFullScreen(int) override { return -1; }
  int GetFullScreen(int*) override { return -1; }
  int GetDC(void**) override { return -1; }
  int ReleaseDC(void*) override { return -1; }
};

// The service table's _IFont entry: the resource plug-in's.
class FontEntry final : public _IFont {
 public:
  int Destroy() override { return 0; }
  // The pointer is looked up at call time. That lets this entry be installed before the resource
  // plug-in is loaded and resourceFont is set.
  int CreateFont(_IBaseFont** out) override { return resourceFont->CreateFont(out); }
  int SetFontFace(_IBaseFont* font, const char* face) override { return resourceFont->SetFontFace(font, face); }
  int SetFontSize(_IBaseFont* font, int size) override { return resourceFont->SetFontSize(font, size); }
  int SetFontStyle(_IBaseFont* font, uint32_t flags) override { return resourceFont->SetFontStyle(font, flags); }
  int GetFaceCount(int* out) override { return resourceFont->GetFaceCount(out); }
  int GetFaceName(int index, const char** out) override { return resourceFont->GetFaceName(index, out); }
  int SetIME(int open, _IBaseFont* font) override { return resourceFont->SetIME(open, font); }
  int GetIMEOpen(int* out) override { return resourceFont->GetIMEOpen(out); }
  int SetIMEPosition(uint32_t x, uint32_t y) override { return resourceFont->SetIMEPosition(x, y); }
  int GetIMEInput(ImeInput* out) override { return resourceFont->GetIMEInput(out); }
  int IsDoubleByte(uint32_t code) override { return resourceFont->IsDoubleByte(code); }
  int ToWideChar(const char* text, wchar_t* out) override { return resourceFont->ToWideChar(text, out); }
  int ReleaseFont(_IBaseFont* font) override { return resourceFont->ReleaseFont(font); }
};

// These pointers are filled in by the environment's SetUp and are usable from then until its
// TearDown; the plug-ins are loaded once for the whole run.
testsupport::FakeHost* host = nullptr;
_ISurface* surfaces = nullptr;
_ISurfaceRenderer* renderer = nullptr;

// Order matters here: the timer, window and font entries are installed before either library is
// loaded, and the resource plug-in comes before the video plug-in because the font entry forwards
// to it.
class TextEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    host_ = std::make_unique<testsupport::FakeHost>();
    ASSERT_TRUE(host_->OwnsBlock()) << "another host holds the shared block";
    host_->Install<TimerEntry>(kServiceTimer);
    host_->Install<WindowEntry>(kServiceWindow);
    host_->Install<FontEntry>(kServiceFont);
    auto* resource = static_cast<uint8_t*>(host_->Load(RESOURCE_DLL));
    ASSERT_NE(resource, nullptr) << "resource.dll handed over no root";
    // The font interface lies 4 bytes into the root handed back by the plug-in, so the pointer is
    // moved and not merely cast.
    resourceFont = reinterpret_cast<_IFont*>(resource + 4);
    auto* video = static_cast<uint8_t*>(host_->Load(VIDEO_DLL));
    ASSERT_NE(video, nullptr) << "video.dll handed over no root";
    // The video root carries two interfaces used here, surfaces at offset 4 and the renderer at
    // offset 8.
    surfaces = reinterpret_cast<_ISurface*>(video + 4);
    renderer = reinterpret_cast<_ISurfaceRenderer*>(video + 8);
    host = host_.get();
  }
  void TearDown() override {
    host = nullptr;
    host_.reset();
  }

 private:
  std::unique_ptr<testsupport::FakeHost> host_;
};
// Runs at static initialisation, before main starts the tests. GoogleTest takes ownership of the
// environment and deletes it, so nothing here does.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new TextEnvironment);

// Passed as the last DrawText argument: the first reveals the text over time, the second makes it
// be read as 16-bit units.
constexpr uint32_t kTypewriter = 0x2;
constexpr uint32_t kWide = 0x10000;

// A copy of a surface's 16-bit pixels, read through its mapping.
struct Pixels {
  // Rows are stored back to back without the surface's padding, so an index is y * width + x.
  int32_t width = 0, height = 0;
  std::vector<uint16_t> values;
  uint16_t At(int32_t x, int32_t y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
  // Whether any pixel of the box (right and bottom exclusive) is written.
  bool Inked(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x)
        if (At(x, y)) return true;
    return false;
  }
  int32_t Count() const {
    int32_t n = 0;
    for (uint16_t v : values) n += v ? 1 : 0;
    return n;
  }
};

// The shared font has size 16, which the expectations below rely on: full-width cells are 16
// pixels wide, half-width ones 8, and lines are 16 high. Teardown destroys the surfaces before it
// releases the font that was set on them.
class TextSurface : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(resourceFont->CreateFont(&font_), 0);
    ASSERT_EQ(resourceFont->SetFontSize(font_, 16), 0);
  }
  void TearDown() override {
    for (_MEDIARESOURCE* surface : made_) surfaces->DestroySurface(surface);
    resourceFont->ReleaseFont(font_);
  }

  // Creates a surface that teardown will destroy, so callers must not destroy it themselves. The
  // default flags give the 16-bit text format; without a font the surface suits tests of refusal
  // or of another font.
  _MEDIARESOURCE* Make(int32_t width, int32_t height, uint32_t flags = 0x100, bool withFont = true) {
    _MEDIARESOURCE* surface = nullptr;
    EXPECT_EQ(surfaces->CreateSurface(&surface, width, height, flags), 0);
    made_.push_back(surface);
    if (withFont) EXPECT_EQ(surfaces->SetFont(surface, font_), 0);
    return surface;
  }

  static Pixels Read(_MEDIARESOURCE* surface) {
    const SurfaceObject& object = *SurfaceObjectOf(surface);
    Pixels out;
    out.width = object.width;
    out.height = object.height;
    // A length of zero maps the whole section. If mapping fails, the copy has the right dimensions
    // but no values.
    const auto* view = static_cast<const uint8_t*>(MapViewOfFile(object.mapping, FILE_MAP_READ, 0, 0, 0));
    if (!view) return out;
    for (int32_t y = 0; y < object.height; ++y)
      for (int32_t x = 0; x < object.width; ++x) {
        uint16_t value;
        // Rows are stepped by pitch and not by width, since a width of 601 is stored as 608
        // pixels, or 1216 bytes a row.
        std::memcpy(&value, view + y * object.pitch + x * 2, 2);
        out.values.push_back(value);
      }
    UnmapViewOfFile(view);
    return out;
  }

  // Returns the number of characters shown and puts the call's own result in answer: -1 while text
  // is still being revealed, 0 once it is finished, when the number is -1 too. The start value
  // 12345 would show through if the call wrote nothing.
  static int32_t Pending(_MEDIARESOURCE* surface, int* answer) {
    int32_t shown = 12345;
    *answer = renderer->GetTextPending(surface, &shown);
    return shown;
  }

  void TypeTwentyCharacters(int32_t width);

  _IBaseFont* font_ = nullptr;
  std::vector<_MEDIARESOURCE*> made_;
};

TEST_F(TextSurface, GlyphPixelsCarryTheColourAndTheirCoverage) {
  // The surface is much larger than the text needs, which makes ink outside the expected cells
  // visible.
  _MEDIARESOURCE* surface = Make(200, 32);
  ASSERT_EQ(renderer->DrawText(surface, "漢字AB", 0x0000FF, nullptr, 0), 0);
  const Pixels pixels = Read(surface);
  int32_t full = 0, partial = 0;
  for (uint16_t value : pixels.values) {
    if (!value) continue;
    // Nibbles run alpha, red, green, blue from the top, so the low twelve bits hold the colour and
    // must be the same in each written pixel.
    EXPECT_EQ(value & 0x0FFF, 0x0F00) << "red 0xFF becomes the red nibble alone";
    const int alpha = value >> 12;
    EXPECT_GE(alpha, 1);
    EXPECT_LE(alpha, 15);
    (alpha == 15 ? full : partial) += 1;
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0) << "edges are anti-aliased";
  // Two full-width cells of 16 and two half-width ones of 8, on the first line.
  for (int cell = 0; cell < 2; ++cell) EXPECT_TRUE(pixels.Inked(cell * 16, 0, cell * 16 + 16, 16));
  for (int cell = 0; cell < 2; ++cell) EXPECT_TRUE(pixels.Inked(32 + cell * 8, 0, 40 + cell * 8, 16));
  // Two cells of 16 and two of 8 end at x 48; from there on, and below row 16, nothing may be
  // drawn.
  EXPECT_FALSE(pixels.Inked(48, 0, 200, 32));
  EXPECT_FALSE(pixels.Inked(0, 16, 200, 32));
}

TEST_F(TextSurface, TheShadowFallsTwoRightAndOneDown) {
  _MEDIARESOURCE* plain = Make(64, 32);
  _MEDIARESOURCE* shadowed = Make(64, 32);
  ASSERT_EQ(renderer->DrawText(plain, "字", 0xFFFFFF, nullptr, 0), 0);
  // Control 2 switches the shadow on or off and control 3 sets its colour.
  ASSERT_EQ(renderer->TextControl(shadowed, 2, 1), 0);
  ASSERT_EQ(renderer->TextControl(shadowed, 3, 0x404040), 0);
  ASSERT_EQ(renderer->DrawText(shadowed, "字", 0xFFFFFF, nullptr, 0), 0);
  const Pixels glyph = Read(plain);
  const Pixels withShadow = Read(shadowed);
  // Finds the last row with ink in the plain glyph; the row under it can only receive shadow.
  int32_t lowest = -1;
  for (int32_t y = 0; y < glyph.height; ++y)
    if (glyph.Inked(0, y, glyph.width, y + 1)) lowest = y;
  ASSERT_GE(lowest, 0);
  int32_t checked = 0;
  // Stops two columns short of the edge, because the shadow is looked up at x + 2.
  for (int32_t x = 0; x + 2 < glyph.width; ++x) {
    const uint16_t value = glyph.At(x, lowest);
    if (!value) continue;
    // Nothing of the glyph lies below its lowest row: the shadow shows alone.
    const uint16_t shadow = withShadow.At(x + 2, lowest + 1);
    EXPECT_EQ(shadow & 0x0FFF, 0x0444);
    EXPECT_EQ(shadow >> 12, value >> 12) << "the shadow's alpha is the glyph pixel's coverage";
    ++checked;
  }
  // Guards against a pass in which the loop never met a glyph pixel.
  EXPECT_GT(checked, 0);
  // Every pixel beyond the glyph is a shadow pixel.
  for (int32_t y = 0; y < glyph.height; ++y)
    for (int32_t x = 0; x < glyph.width; ++x)
      if (withShadow.At(x, y) && !glyph.At(x, y)) {
        // The limits on x and y come first, so the glyph is not read at a negative position.
        ASSERT_TRUE(x >= 2 && y >= 1 && glyph.At(x - 2, y - 1)) << x << "," << y;
        EXPECT_EQ(withShadow.At(x, y) & 0x0FFF, 0x0444);
      }
  EXPECT_EQ(renderer->TextControl(shadowed, 2, 0), 0);
  // Drawing again must also remove the old shadow, otherwise the comparison with the plain glyph
  // would fail.
  ASSERT_EQ(renderer->DrawText(shadowed, "字", 0xFFFFFF, nullptr, 0), 0);
  EXPECT_EQ(Read(shadowed).values, glyph.values) << "shadow off again";
}

TEST_F(TextSurface, TheTypewriterFollowsTheGameClock) {
  // A width that is not a multiple of 8 rounds the text area past the
  // surface's last column.
  for (int32_t width : {400, 601}) {
    SCOPED_TRACE(width);
    TypeTwentyCharacters(width);
  }
}

// Reveals twenty characters at one per 100 of the clock and compares the result with the same text
// drawn at once. Control 1 has two uses here: a positive value sets the interval, and -1 is the
// tick that draws what has become due.
void TextSurface::TypeTwentyCharacters(int32_t width) {
  _MEDIARESOURCE* surface = Make(width, 64);
  _MEDIARESOURCE* atOnce = Make(width, 64);
  // The line feed is not counted: ten characters stand on each line.
  const std::string text = "あいうえおかきくけこ\nさしすせそたちつてと";  // 20 characters
  ASSERT_EQ(renderer->TextControl(surface, 1, 100), 0);
  ASSERT_EQ(renderer->DrawText(surface, text.c_str(), 0xFFFFFF, nullptr, kTypewriter), 0);
  int answer = 0;
  EXPECT_EQ(Pending(surface, &answer), 1) << "the first character at once";
  EXPECT_EQ(answer, -1);
  // One short of the interval, so this tick must draw nothing and must not restart the wait; one
  // more makes the second character due.
  gameClock += 99;
  EXPECT_EQ(renderer->TextControl(surface, 1, -1), 0);
  EXPECT_EQ(Pending(surface, &answer), 1) << "not yet due";
  gameClock += 1;
  EXPECT_EQ(renderer->TextControl(surface, 1, -1), 0);
  EXPECT_EQ(Pending(surface, &answer), 2);
  // 1000 / 100 = 10 characters are due in a single tick, taking the count from 2 to 12.
  gameClock += 1000;
  EXPECT_EQ(renderer->TextControl(surface, 1, -1), 0);
  EXPECT_EQ(Pending(surface, &answer), 12) << "about ten a second";
  EXPECT_EQ(answer, -1);
  // Seven ticks of exactly one interval each bring the count from 12 to 19, one before the end.
  for (int tick = 0; tick < 7; ++tick) {
    gameClock += 100;
    renderer->TextControl(surface, 1, -1);
  }
  EXPECT_EQ(Pending(surface, &answer), 19);
  // The twentieth character completes the text, and the count turns to -1 instead of reporting 20.
  gameClock += 100;
  renderer->TextControl(surface, 1, -1);
  EXPECT_EQ(Pending(surface, &answer), -1) << "done";
  EXPECT_EQ(answer, 0);

  // Shown to the end, the typewriter leaves what an immediate draw leaves.
  ASSERT_EQ(renderer->DrawText(atOnce, text.c_str(), 0xFFFFFF, nullptr, 0), 0);
  // Ticks draw into the surface piece by piece, so equal pixels show that no step lost or repeated
  // coverage.
  EXPECT_EQ(Read(surface).values, Read(atOnce).values);
}

TEST_F(TextSurface, ATickDrawsEveryCharacterDueSinceTheLastStep) {
  _MEDIARESOURCE* surface = Make(400, 32);
  ASSERT_EQ(renderer->TextControl(surface, 1, 50), 0);
  ASSERT_EQ(renderer->DrawText(surface, "ABCDEFGHIJ", 0xFFFFFF, nullptr, kTypewriter), 0);
  int answer = 0;
  // 180 / 50 gives three due characters with 30 left over, added to the one drawn at the start.
  gameClock += 180;
  renderer->TextControl(surface, 1, -1);
  EXPECT_EQ(Pending(surface, &answer), 4) << "three more";
  // Only 40 have passed since the last tick. Had the leftover 30 been carried along, 70 would have
  // brought the fifth character.
  gameClock += 40;
  renderer->TextControl(surface, 1, -1);
  EXPECT_EQ(Pending(surface, &answer), 4) << "the last step is the tick's time";
  // 40 + 10 reaches the interval of 50, counted from the tick that last drew something; the tick
  // in between did not move that time.
  gameClock += 10;
  renderer->TextControl(surface, 1, -1);
  EXPECT_EQ(Pending(surface, &answer), 5);

  // TextControl(1, 0) draws the rest at once.
  ASSERT_EQ(renderer->TextControl(surface, 1, 0), 0);
  EXPECT_EQ(Pending(surface, &answer), -1);
  EXPECT_EQ(answer, 0);
  const Pixels pixels = Read(surface);
  for (int cell = 0; cell < 10; ++cell) EXPECT_TRUE(pixels.Inked(cell * 8, 0, cell * 8 + 8, 16)) << cell;

  // A new text replaces a pending one and clears the rectangle.
  ASSERT_EQ(renderer->TextControl(surface, 1, 50), 0);
  // Leaves Y and Z pending on purpose, so the next draw has something to replace.
  ASSERT_EQ(renderer->DrawText(surface, "XYZ", 0xFFFFFF, nullptr, kTypewriter), 0);
  ASSERT_EQ(renderer->DrawText(surface, "Q", 0xFFFFFF, nullptr, 0), 0);
  EXPECT_EQ(Pending(surface, &answer), -1);
  EXPECT_EQ(answer, 0);
  // Q fills only the first cell. Ink further right would be left from the ten letters or from XYZ.
  EXPECT_FALSE(Read(surface).Inked(8, 0, 400, 32));
}

TEST_F(TextSurface, ARectangleThreeLinesTallShowsThreeLines) {
  _MEDIARESOURCE* surface = Make(64, 128);
  std::string twenty;
  for (int line = 0; line < 20; ++line) twenty += "A\n";
  // The next line must end before the rectangle's bottom: 3 x 16 + 8 rows.
  const SurfaceRect rect{0, 8, 64, 64};
  // With an interval of 10, the 1000 added below makes 100 characters due, more than the text
  // holds, so only the rectangle can limit the lines.
  ASSERT_EQ(renderer->TextControl(surface, 1, 10), 0);
  ASSERT_EQ(renderer->DrawText(surface, twenty.c_str(), 0xFFFFFF, &rect, kTypewriter), 0);
  gameClock += 1000;
  renderer->TextControl(surface, 1, -1);
  int answer = 0;
  // Seventeen lines were never drawn, yet the text is no longer pending, so a caller waiting for
  // the end is not kept waiting.
  EXPECT_EQ(Pending(surface, &answer), -1) << "a full rectangle counts as shown";
  EXPECT_EQ(answer, 0);
  const Pixels pixels = Read(surface);
  // From top 8 the lines end at 24, 40 and 56, all above the bottom of 64; a fourth would end at
  // 72.
  for (int line = 0; line < 3; ++line) EXPECT_TRUE(pixels.Inked(0, 8 + line * 16, 8, 24 + line * 16)) << line;
  EXPECT_FALSE(pixels.Inked(0, 56, 64, 128));
  EXPECT_FALSE(pixels.Inked(0, 0, 64, 8));

  // Exactly three lines tall: the third line would end at the bottom and is cut.
  const SurfaceRect exact{0, 0, 64, 48};
  ASSERT_EQ(renderer->DrawText(surface, twenty.c_str(), 0xFFFFFF, &exact, 0), 0);
  const Pixels cut = Read(surface);
  EXPECT_TRUE(cut.Inked(0, 16, 8, 32));
  // Lines end at 16, 32 and 48, and the last equals the bottom, so only two are drawn. This
  // rectangle also covers rows inked before, which must have been cleared.
  EXPECT_FALSE(cut.Inked(0, 32, 64, 48));
}

struct WrapCase {
  const char* text;
  int32_t width;
  int32_t firstLine;  // cells on the first line before the wrap
  int32_t cell;       // cell width
};

// The wrap comes before a cell whose right edge would reach or pass the row's end. At width 100,
// twelve half-width cells end at 96 and fit; at width 96 the twelfth would end on the edge, which
// leaves eleven.
TEST_F(TextSurface, KanjiAndAsciiWrapAtTheCellWidths) {
  const WrapCase cases[] = {
      {"漢漢漢漢漢漢漢", 100, 6, 16},
      {"漢漢漢漢漢漢漢", 96, 5, 16},  // a cell ending exactly at the row's end wraps too
      {"AAAAAAAAAAAAAA", 100, 12, 8},
      {"AAAAAAAAAAAAAA", 96, 11, 8},
  };
  for (const WrapCase& wrap : cases) {
    // The surface is wider than either rectangle, so a cell drawn past the wrap would show up as
    // ink instead of being cut off.
    _MEDIARESOURCE* surface = Make(128, 48);
    const SurfaceRect rect{0, 0, wrap.width, 48};
    ASSERT_EQ(renderer->DrawText(surface, wrap.text, 0xFFFFFF, &rect, 0), 0);
    const Pixels pixels = Read(surface);
    // strlen counts bytes, and each kanji here takes two of them.
    const int32_t characters = int32_t(std::strlen(wrap.text)) / (wrap.cell == 16 ? 2 : 1);
    for (int32_t i = 0; i < wrap.firstLine; ++i)
      EXPECT_TRUE(pixels.Inked(i * wrap.cell, 0, (i + 1) * wrap.cell, 16)) << wrap.width << " cell " << i;
    EXPECT_FALSE(pixels.Inked(wrap.firstLine * wrap.cell, 0, 128, 16)) << wrap.width;
    // The remaining characters go on the second line: 7 - 6 = 1, 7 - 5 = 2, 14 - 12 = 2 and 14 -
    // 11 = 3. Both the last expected cell and the empty space after it are checked.
    const int32_t second = characters - wrap.firstLine;
    EXPECT_TRUE(pixels.Inked((second - 1) * wrap.cell, 16, second * wrap.cell, 32)) << wrap.width;
    EXPECT_FALSE(pixels.Inked(second * wrap.cell, 16, 128, 32)) << wrap.width;
  }
}

TEST_F(TextSurface, BlanksLineFeedsAndSixteenBitText) {
  _MEDIARESOURCE* surface = Make(128, 48);
  // A, the ideographic space, B: the space takes a full-width cell undrawn.
  ASSERT_EQ(renderer->DrawText(surface, "A\x81\x40" "B\nC", 0xFFFFFF, nullptr, 0), 0);
  Pixels pixels = Read(surface);
  EXPECT_TRUE(pixels.Inked(0, 0, 8, 16));
  EXPECT_FALSE(pixels.Inked(8, 0, 24, 16));
  EXPECT_TRUE(pixels.Inked(24, 0, 32, 16));
  EXPECT_TRUE(pixels.Inked(0, 16, 8, 32)) << "C after the line feed";
  EXPECT_FALSE(pixels.Inked(32, 0, 128, 48));

  // 16-bit code units: the resource device's IsDoubleByte picks the cell.
  const wchar_t wide[] = L"漢A\x3000" L"B";
  ASSERT_EQ(renderer->DrawText(surface, reinterpret_cast<const char*>(wide), 0xFFFFFF, nullptr, kWide), 0);
  pixels = Read(surface);
  EXPECT_TRUE(pixels.Inked(0, 0, 16, 16));
  EXPECT_TRUE(pixels.Inked(16, 0, 24, 16));
  // The first text had its B at 24 to 32, so an empty gap here also shows that the new draw
  // cleared it.
  EXPECT_FALSE(pixels.Inked(24, 0, 40, 16));
  EXPECT_TRUE(pixels.Inked(40, 0, 48, 16));
  EXPECT_FALSE(pixels.Inked(48, 0, 128, 48));
}

TEST_F(TextSurface, ALeadByteBeforeTheTerminatorEndsTheText) {
  _MEDIARESOURCE* surface = Make(128, 32);
  // The byte 0x82 opens a two-byte character but is followed by the terminator. Taking that zero
  // as its second half would run on into the four Bs, which would show up as ink.
  const char text[] = "A\x82\0BBBB";
  ASSERT_EQ(renderer->DrawText(surface, text, 0xFFFFFF, nullptr, 0), 0);
  const Pixels pixels = Read(surface);
  EXPECT_TRUE(pixels.Inked(0, 0, 8, 16));
  EXPECT_FALSE(pixels.Inked(8, 0, 128, 32)) << "nothing read past the terminator";
}

TEST_F(TextSurface, AHeavyFontIsDrawnTwiceOneCanvasPixelApart) {
  _MEDIARESOURCE* normal = Make(64, 32);
  ASSERT_EQ(renderer->DrawText(normal, "I", 0xFFFFFF, nullptr, 0), 0);
  // Created without the shared font, because a heavier one of the same size is set below.
  _MEDIARESOURCE* heavy = Make(64, 32, 0x100, false);
  _IBaseFont* bold = nullptr;
  ASSERT_EQ(resourceFont->CreateFont(&bold), 0);
  resourceFont->SetFontSize(bold, 16);
  resourceFont->SetFontStyle(bold, 1);
  ASSERT_EQ(surfaces->SetFont(heavy, bold), 0);
  // The test gives up its own reference before drawing, so the draw below depends on the surface
  // keeping the font usable.
  resourceFont->ReleaseFont(bold);
  ASSERT_EQ(renderer->DrawText(heavy, "I", 0xFFFFFF, nullptr, 0), 0);
  const Pixels thin = Read(normal);
  const Pixels thick = Read(heavy);
  int32_t thinCoverage = 0, thickCoverage = 0;
  // The top nibble is the coverage. No pixel may lose any, and the sum must grow; either check
  // alone would miss a glyph that was merely shifted or left unchanged.
  for (size_t i = 0; i < thin.values.size(); ++i) {
    thinCoverage += thin.values[i] >> 12;
    thickCoverage += thick.values[i] >> 12;
    EXPECT_GE(thick.values[i] >> 12, thin.values[i] >> 12) << "the second pass only adds";
  }
  EXPECT_GT(thickCoverage, thinCoverage);
}

TEST_F(TextSurface, RefusalsAndTheGamesLock) {
  // A 32-bit picture surface, used for each call that requires a text surface.
  _MEDIARESOURCE* picture = Make(32, 16, 0x10004, false);
  _MEDIARESOURCE* noFont = Make(32, 16, 0x100, false);
  _MEDIARESOURCE* text = Make(32, 16);
  // Four causes share the answer -1: a surface of the wrong kind, no font set, no text and no
  // surface.
  EXPECT_EQ(renderer->DrawText(picture, "A", 0xFFFFFF, nullptr, 0), -1);
  EXPECT_EQ(renderer->DrawText(noFont, "A", 0xFFFFFF, nullptr, 0), -1);
  EXPECT_EQ(renderer->DrawText(text, nullptr, 0xFFFFFF, nullptr, 0), -1);
  EXPECT_EQ(renderer->DrawText(nullptr, "A", 0xFFFFFF, nullptr, 0), -1);
  // A refused lock is a refused draw.
  for (const SurfaceRect& rect : {SurfaceRect{4, 0, 4, 16}, SurfaceRect{10, 8, 2, 4}})
    EXPECT_EQ(renderer->DrawText(text, "A", 0xFFFFFF, &rect, 0), -1);
  EXPECT_EQ(renderer->TextControl(picture, 1, 100), -1);
  EXPECT_EQ(renderer->TextControl(text, 4, 0), -1);
  int32_t shown = 0;
  // Unlike drawing, this query succeeds on a picture and reports -1, the same as for a text shown
  // to its end.
  EXPECT_EQ(renderer->GetTextPending(picture, &shown), 0);
  EXPECT_EQ(shown, -1);

  // The same surface takes a valid draw after the refusals, so they left it usable and the failing
  // Lock below is not a leftover of them.
  ASSERT_EQ(renderer->DrawText(text, "A", 0xFFFFFF, nullptr, 0), 0);
  LockInfo* info = nullptr;
  EXPECT_EQ(surfaces->Lock(text, &info, nullptr, 0), -1) << "the game cannot lock a text surface";
}

}  // namespace
