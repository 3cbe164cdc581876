#pragma once
// The module's glyph canvas: a memory device context with a 1024 x 1024
// one-bit top-down DIB section, into which GDI draws one glyph at a time at
// four times its cell size (white on black, transparent background).
#include <cstdint>

#include "plugin/resource.h"
#include "video/text/glyph_coverage.h"

class GlyphCanvas {
 public:
  GlyphCanvas();
  ~GlyphCanvas();
  GlyphCanvas(const GlyphCanvas&) = delete;
  GlyphCanvas& operator=(const GlyphCanvas&) = delete;

  bool Ready() const { return bits_ != nullptr; }

  // Selects a GDI font made from font with the height min(h, 256) x 4 and
  // the normal weight (heavy fonts are drawn twice instead); false when GDI
  // makes none.
  bool SelectFont(const FontLogFont& font);
  void DeselectFont();

  // Draws one character over the cleared 4 cw x 4 h cell at the canvas's
  // top-left and answers the canvas bits once GDI has finished writing them.
  // code is the character's bytes read little-endian (byte mode) or its
  // UTF-16 unit (wide); heavy draws it a second time one canvas pixel right.
  GlyphCanvasBits DrawGlyph(uint32_t code, uint32_t bytes, bool wide, uint32_t cellWidth,
                            uint32_t cellHeight, bool heavy);

 private:
  void* context_ = nullptr;    // HDC
  void* section_ = nullptr;    // HBITMAP
  void* replaced_ = nullptr;   // the bitmap the section replaced
  void* font_ = nullptr;       // HFONT while selected
  void* oldFont_ = nullptr;
  const uint8_t* bits_ = nullptr;
};
