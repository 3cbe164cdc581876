/*
 * Walks a text one character at a time and moves a pen that counts in bytes, handing visible
 * characters to the draw callback as pixel positions. LayOutText can stop when its quota is used
 * up and continue later from the same pen, because the pen also holds the text offset.
 * CountShownCharacters reads the text the same way to turn such an offset into a count.
 */
#include "video/text/text_layout.h"

namespace {

constexpr uint32_t kIdeographicSpaceBytes = 0x4081;  // 0x81 0x40 read little-endian
constexpr uint32_t kIdeographicSpaceWide = 0x3000;

}  // namespace

bool ReadTextCharacter(const uint8_t* text, uint32_t offset, bool wide,
                       const FullWidthTest& isFullWidth, TextCharacter* out) {
  const uint8_t* at = text + offset;
  if (wide) {
    const uint32_t code = uint32_t(at[0]) | uint32_t(at[1]) << 8;
    if (code == 0) {
      return false;
    }
    *out = {code, 2, code == 10, code == 0x20 || code == kIdeographicSpaceWide, isFullWidth(code)};
    return true;
  }
  if (at[0] == 0) {
    return false;
  }
  if (at[0] < 0x80) {
    *out = {at[0], 1, at[0] == 10, at[0] == 0x20, false};
    return true;
  }
  if (at[1] == 0) {
    return false;
  }
  const uint32_t code = uint32_t(at[0]) | uint32_t(at[1]) << 8;
  *out = {code, 2, false, code == kIdeographicSpaceBytes, true};
  return true;
}

TextLayoutEnd LayOutText(const uint8_t* text, bool wide, const FullWidthTest& isFullWidth,
                         const TextArea& area, uint32_t due, TextPen& pen,
                         const std::function<void(const GlyphPlacement&)>& draw) {
  const uint32_t lineStep = area.cellHeight * area.pitch;
  uint32_t drawn = 0;
  TextCharacter c;
  while (ReadTextCharacter(text, pen.position, wide, isFullWidth, &c)) {
    // Handled before the quota test, so line feeds after the last due character are still consumed
    // and a text that ends there reports kTextEnd.
    if (c.lineFeed) {
      pen.position += c.bytes;
      pen.y += lineStep;
      pen.x = 0;
      continue;
    }
    if (drawn >= due) {
      return TextLayoutEnd::kDueReached;
    }
    // In bytes of 16-bit pixels: height 24 gives 48 for a full-width cell of 24 pixels and 24 for
    // a half-width one of 12.
    const uint32_t advance = c.fullWidth ? area.cellHeight * 2 : area.cellHeight;
    if (!c.blank) {
      // A cell that exactly reaches the edge wraps too: x = 456 plus 24 in a row of 480 bytes.
      // Blanks skip this test and may push the pen past the edge.
      if (pen.x + advance >= area.rowBytes) {
        pen.x = 0;
        pen.y += lineStep;
      }
      if (pen.y + lineStep >= area.areaBytes) {
        return TextLayoutEnd::kAreaFull;
      }
      draw({c, pen.x / 2, pen.y / area.pitch});
    }
    pen.x += advance;
    pen.position += c.bytes;
    // Blanks use up the quota like visible characters, in step with CountShownCharacters.
    ++drawn;
  }
  return TextLayoutEnd::kTextEnd;
}

uint32_t CountShownCharacters(const uint8_t* text, uint32_t bytes, bool wide,
                              const FullWidthTest& isFullWidth) {
  uint32_t count = 0;
  TextCharacter c;
  for (uint32_t offset = 0; offset < bytes && ReadTextCharacter(text, offset, wide, isFullWidth, &c);
       offset += c.bytes) {
    count += c.lineFeed ? 0 : 1;
  }
  return count;
}
