/*
 * Renders one character at a time into a one-bit memory bitmap and hands out its raw bits. The
 * constructor builds the bitmap once; then SelectFont, DrawGlyph and DeselectFont run in that
 * order, with DeselectFont before the next SelectFont because one font and its predecessor are
 * remembered. Each draw reuses the same top-left area, so read a result before drawing again.
 */
#include "video/win32_glyph_canvas.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCanvasSize = 1024;
// 128 bytes a row, already a multiple of four, so the DIB adds no row padding.
constexpr uint32_t kCanvasStride = kCanvasSize / 8;
constexpr int32_t kTallestRasterised = 256;
constexpr int kScale = 4;

struct MonochromeInfo {
  BITMAPINFOHEADER header;
  RGBQUAD palette[2];
};

}  // namespace

GlyphCanvas::GlyphCanvas() {
  HDC screen = GetDC(nullptr);
  HDC context = CreateCompatibleDC(screen);
  if (screen) ReleaseDC(nullptr, screen);
  if (!context) return;
  MonochromeInfo info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = kCanvasSize;
  info.header.biHeight = -kCanvasSize;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = 1;
  info.header.biCompression = BI_RGB;
  // Entry 0 stays black from the zeroing, so a set bit means glyph ink.
  info.palette[1] = {0xFF, 0xFF, 0xFF, 0};
  void* bits = nullptr;
  HBITMAP section =
      CreateDIBSection(context, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    DeleteDC(context);
    return;
  }
  replaced_ = SelectObject(context, section);
  SetBkMode(context, TRANSPARENT);
  SetBkColor(context, RGB(0, 0, 0));
  SetTextColor(context, RGB(255, 255, 255));
  SetTextAlign(context, TA_TOP | TA_LEFT);
  context_ = context;
  section_ = section;
  bits_ = static_cast<const uint8_t*>(bits);
}

GlyphCanvas::~GlyphCanvas() {
  if (!context_) return;
  // GDI objects must be out of the context before they are deleted, hence font, then bitmap, then
  // context.
  DeselectFont();
  SelectObject(static_cast<HDC>(context_), static_cast<HGDIOBJ>(replaced_));
  DeleteObject(static_cast<HGDIOBJ>(section_));
  DeleteDC(static_cast<HDC>(context_));
}

bool GlyphCanvas::SelectFont(const FontLogFont& font) {
  if (!context_) return false;
  LOGFONTA request;
  static_assert(sizeof request == sizeof font);
  std::memcpy(&request, &font, sizeof request);
  // Height 24 asks for 96 canvas pixels; 300 is capped at 256 and asks for 1024, the full canvas.
  request.lfHeight = std::min(font.height, kTallestRasterised) * kScale;
  request.lfWeight = FW_NORMAL;
  HFONT made = CreateFontIndirectA(&request);
  if (!made) return false;
  oldFont_ = SelectObject(static_cast<HDC>(context_), made);
  font_ = made;
  return true;
}

void GlyphCanvas::DeselectFont() {
  if (!font_) return;
  SelectObject(static_cast<HDC>(context_), static_cast<HGDIOBJ>(oldFont_));
  DeleteObject(static_cast<HGDIOBJ>(font_));
  font_ = nullptr;
  oldFont_ = nullptr;
}

GlyphCanvasBits GlyphCanvas::DrawGlyph(uint32_t code, uint32_t bytes, bool wide, uint32_t cellWidth,
                                       uint32_t cellHeight, bool heavy) {
  HDC context = static_cast<HDC>(context_);
  const RECT cell{0, 0, LONG(std::min<uint32_t>(cellWidth * kScale, kCanvasSize)),
                  LONG(std::min<uint32_t>(cellHeight * kScale, kCanvasSize))};
  const char narrow[2] = {char(code & 0xFF), char(code >> 8 & 0xFF)};
  const wchar_t unit = wchar_t(code);
  const int passes = heavy ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // The first pass fills the cell, erasing the previous glyph there; the second must not, or it
    // would wipe the first.
    const UINT options = pass == 0 ? ETO_OPAQUE : 0;
    if (wide) ExtTextOutW(context, pass, 0, options, &cell, &unit, 1, nullptr);
    else ExtTextOutA(context, pass, 0, options, &cell, narrow, UINT(bytes), nullptr);
  }
  // GDI may still be writing the section's bits when the call returns.
  GdiFlush();
  return {bits_, kCanvasStride};
}
