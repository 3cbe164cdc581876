#pragma once
// Reading Shift-JIS or 16-bit text character by character and laying it out
// in cells: half-width h/2 x h and full-width h x h for a font of height h,
// wrapping at the rectangle's right edge, line feeds, and the typewriter's
// limit on the characters drawn per call.
#include <cstdint>
#include <functional>

struct TextCharacter {
  uint32_t code;   // a two-byte character reads as lead | trail << 8
  uint32_t bytes;  // 1 or 2 in byte mode, 2 in 16-bit mode
  bool lineFeed;
  bool blank;      // 0x20 and the ideographic space
  bool fullWidth;
};

// Answers whether a 16-bit code takes a full-width cell.
using FullWidthTest = std::function<bool(uint32_t code)>;

// The character at text + offset; false at the terminator. In byte mode every
// byte from 0x80 up leads a two-byte character; a lead byte just before the
// terminator ends the text instead of taking the terminator as its trail.
bool ReadTextCharacter(const uint8_t* text, uint32_t offset, bool wide,
                       const FullWidthTest& isFullWidth, TextCharacter* out);

// The pen in bytes of 16-bit pixels: x within the row, y from the first row
// (pitch x lines), and the offset of the next character in the text.
struct TextPen {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t position = 0;
};

struct TextArea {
  uint32_t rowBytes;   // rectangle width x 2
  uint32_t areaBytes;  // rectangle height x pitch
  uint32_t pitch;
  uint32_t cellHeight;  // the font's height
};

enum class TextLayoutEnd {
  kTextEnd,    // every character is shown
  kDueReached, // characters remain for a later call
  kAreaFull,   // the next line would not fit: the text counts as shown
};

struct GlyphPlacement {
  TextCharacter character;
  uint32_t x, y;  // pixels from the rectangle's top-left
};

// Lays out characters from the pen on, at most due of them (line feeds are
// not counted; 0xFFFFFFFF means all), calling draw for each visible one.
TextLayoutEnd LayOutText(const uint8_t* text, bool wide, const FullWidthTest& isFullWidth,
                         const TextArea& area, uint32_t due, TextPen& pen,
                         const std::function<void(const GlyphPlacement&)>& draw);

// The characters shown within the first bytes of a text (line feeds left out).
uint32_t CountShownCharacters(const uint8_t* text, uint32_t bytes, bool wide,
                              const FullWidthTest& isFullWidth);
