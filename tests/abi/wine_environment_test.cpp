// The environment the program runs in: Japanese code page and a Japanese font
// under the name the game asks for.
#include <windows.h>

#include <gtest/gtest.h>

TEST(WineEnvironment, AnsiCodePageIsShiftJis) { EXPECT_EQ(GetACP(), 932u); }

TEST(WineEnvironment, GothicFontDrawsKana) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  LOGFONTA font{};
  font.lfHeight = 16;
  font.lfCharSet = SHIFTJIS_CHARSET;
  lstrcpyA(font.lfFaceName, "ＭＳ ゴシック");
  HFONT handle = CreateFontIndirectA(&font);
  HGDIOBJ old = SelectObject(dc, handle);

  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);

  GLYPHMETRICS glyph{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const DWORD size = GetGlyphOutlineW(dc, L'\u3042', GGO_GRAY8_BITMAP, &glyph, 0, nullptr, &identity);
  EXPECT_NE(size, GDI_ERROR);
  EXPECT_GT(size, 0u) << "no glyph for a kana";
  EXPECT_GE(glyph.gmBlackBoxX, 8u);

  SelectObject(dc, old);
  DeleteObject(handle);
  DeleteDC(dc);
}
