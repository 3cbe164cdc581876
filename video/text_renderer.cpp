/*
 * Draws text onto text surfaces, at once or step by step as a typewriter. DrawText locks the
 * rectangle, lays the text out and paints each glyph from the canvas; in typewriter mode it keeps
 * a private copy of the text and the pen in the surface's text state. TickTypewriter leads to
 * TextControl, which works out how many characters are due and calls DrawText again with that
 * copy. The address of the copy tells DrawText to continue instead of starting over.
 */
#include "video/text_renderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "plugin/module_entry.h"
#include "plugin/resource.h"
#include "video/text/text_layout.h"
#include "video/text_state.h"

// <windows.h> maps DrawText to DrawTextA; the slot keeps its own name.
#ifdef DrawText
#undef DrawText
#endif

namespace {

constexpr uint32_t kDueAll = 0xFFFFFFFFu;
// The canvas holds cells of up to 256 x 256 pixels at four times their size.
constexpr uint32_t kLargestCell = 256;

uint32_t GameClock() {
  uint32_t now = 0;
  Host().services->Timer()->GetClock(&now);
  return now;
}

bool IsFullWidth(uint32_t code) { return Host().services->Font()->IsDoubleByte(code) != 0; }

// A copy of the text with two zero bytes after its terminating character.
char* CopyText(const char* text, bool wide) {
  size_t bytes = 0;
  if (wide) {
    while (text[bytes] || text[bytes + 1]) bytes += 2;
  } else {
    bytes = std::strlen(text);
  }
  // Two zero bytes end the copy in both modes, as a 16-bit text needs both. The caller owns the
  // array and frees it with delete[].
  char* copy = new (std::nothrow) char[bytes + 2];
  if (!copy) return nullptr;
  std::memcpy(copy, text, bytes);
  copy[bytes] = copy[bytes + 1] = 0;
  return copy;
}

void ClearRectangle(uint8_t* pixels, int32_t pitch, uint32_t rowBytes, int32_t rows) {
  for (int32_t row = 0; row < rows; ++row) std::memset(pixels + int64_t(row) * pitch, 0, rowBytes);
}

// Lets the free function TickTypewriter reach the renderer; null outside the renderer's lifetime.
TextRenderer* moduleRenderer = nullptr;

}  // namespace

TextRenderer::TextRenderer(SurfaceStore& surfaces) : surfaces_(surfaces) { moduleRenderer = this; }

TextRenderer::~TextRenderer() { moduleRenderer = nullptr; }

void TickTypewriter(_MEDIARESOURCE* surface) {
  // A negative value asks for a step by elapsed time, which does nothing if no text is pending or
  // too little time has passed.
  if (moduleRenderer) moduleRenderer->TextControl(surface, kTextSpeed, -1);
}

int TextRenderer::DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour, const SurfaceRect* rect,
                           uint32_t flags) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  if (!object || !text || !canvas_.Ready() || object->flags != kSurfaceText || !object->font ||
      !object->textState)
    return -1;
  // Recursive because TextControl calls DrawText while it already holds this mutex.
  std::lock_guard<std::recursive_mutex> hold(busy_);
  SurfaceTextState& state = *object->textState;
  const SurfaceRect whole{0, 0, (object->width + 7) & ~7, object->height};
  const SurfaceRect area = rect ? *rect : whole;
  // The columns past the width up to the next multiple of 8 lie inside the
  // row but outside what Lock accepts. A typewriter's later steps pass the
  // whole area back as their rectangle.
  SurfaceRect locked = area;
  if (!rect || (area.left == 0 && area.top == 0 && area.right == whole.right && area.bottom == whole.bottom))
    locked.right = object->width;
  // Lock clears the token, so it has to be set again for every draw.
  SurfaceStore::ArmTextToken(*object);
  LockInfo* lock = nullptr;
  if (surfaces_.Lock(surface, &lock, &locked, kLockExclusive) != 0) return -1;
  auto* pixels = static_cast<uint8_t*>(lock->pixels);
  const int32_t pitch = lock->pitch;
  // Taken from area and not from locked, so the padding columns are cleared and drawn as well: a
  // surface 10 pixels wide has rows of 32 bytes here.
  const uint32_t rowBytes = uint32_t(area.right - area.left) * 2;
  const int32_t rows = area.bottom - area.top;

  const bool wide = (flags & kTextWide) != 0;
  TextPen pen;
  uint32_t due = kDueAll;
  const char* drawn = text;
  // Compares addresses, not contents: only the stored copy resumes at the saved pen, and the
  // rectangle is then not cleared.
  if ((flags & kTextTypewriter) && text == state.text) {
    pen = {uint32_t(state.penX), uint32_t(state.penY), uint32_t(state.position)};
    due = uint32_t(state.due);
  } else {
    // A new text abandons whatever was still pending on this surface.
    delete[] state.text;
    state.text = nullptr;
    ClearRectangle(pixels, pitch, rowBytes, rows);
    if ((flags & kTextTypewriter) && state.speed != 0) {
      // The first character appears with this call, the rest through later steps. With speed 0 the
      // quota stays at kDueAll, and the whole text is drawn without a copy.
      due = 1;
      state.text = CopyText(text, wide);
      if (!state.text) {
        surfaces_.Unlock(lock);
        return -1;
      }
      state.colour = colour;
      state.rect = area;
      state.flags = flags;
      state.lastStep = GameClock();
      // Later steps read the copy, so the caller's text need not outlive this call.
      drawn = state.text;
    }
    // kDueAll is stored as -1 and turns back into 0xFFFFFFFF when it is read.
    state.due = int32_t(due);
  }

  const FontLogFont& font = LogFontOf(object->font);
  if (due != 0 && canvas_.SelectFont(font)) {
    const uint32_t height = uint32_t(font.height);
    // Limits what is painted but not the layout: at height 300 the pen still advances by 300
    // pixels, while at most 256 x 256 of each cell is drawn.
    const uint32_t paintedHeight = std::min(height, kLargestCell);
    const TextArea layout{rowBytes, uint32_t(rows) * uint32_t(pitch), uint32_t(pitch), height};
    const TextPixels target{pixels, pitch, area.right - area.left, rows};
    const GlyphPaint paint{colour, (object->shadowFlags & 1) != 0, object->shadowColour};
    const bool heavy = font.weight == kFontWeightHeavy;
    const auto draw = [&](const GlyphPlacement& glyph) {
      const uint32_t width = std::min(glyph.character.fullWidth ? height : height / 2, kLargestCell);
      const GlyphCanvasBits bits =
          canvas_.DrawGlyph(glyph.character.code, glyph.character.bytes, wide, width, paintedHeight, heavy);
      PaintGlyph(bits, width, paintedHeight, target, int32_t(glyph.x), int32_t(glyph.y), paint);
    };
    const TextLayoutEnd end = LayOutText(reinterpret_cast<const uint8_t*>(drawn), wide, IsFullWidth, layout,
                                         due, pen, draw);
    canvas_.DeselectFont();
    // True only for a typewriter text. If characters remain, the pen is saved for the next step;
    // at the end of the text or a full area the copy is freed, which marks the text as finished.
    if (state.text && drawn == state.text) {
      if (end == TextLayoutEnd::kDueReached) {
        state.penX = int32_t(pen.x);
        state.penY = int32_t(pen.y);
        state.position = int32_t(pen.position);
      } else {
        delete[] state.text;
        state.text = nullptr;
      }
    }
  }
  surfaces_.Unlock(lock);
  return 0;
}

int TextRenderer::TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  if (!object || !object->textState) return -1;
  std::lock_guard<std::recursive_mutex> hold(busy_);
  SurfaceTextState& state = *object->textState;
  switch (operation) {
    case kTextSpeed:
      if (value > 0) {
        // Setting the same speed again leaves the step clock alone, so repeating the call does not
        // hold back the next character.
        if (value != state.speed) {
          state.lastStep = GameClock();
          state.speed = value;
        }
        return 0;
      }
      if (!state.text) return 0;
      if (value == 0) {
        state.speed = 0;
        // Makes the call below draw all that remains at once.
        state.due = -1;
      } else {
        const uint32_t now = GameClock();
        // The speed is the clock time per character. The unsigned difference stays right when the
        // clock wraps around.
        if (state.speed == 0 || now - state.lastStep < uint32_t(state.speed)) return 0;
        // At speed 40, 130 elapsed units make 3 characters due. The remaining 10 are dropped,
        // since lastStep moves to now.
        state.due = int32_t((now - state.lastStep) / uint32_t(state.speed));
        state.lastStep = now;
      }
      // Passing the stored copy and its stored flags, which include the typewriter flag, is what
      // makes DrawText resume.
      return DrawText(surface, state.text, state.colour, &state.rect, state.flags);
    case kTextShadow:
      // Changes bit 0 alone, the bit DrawText tests, and keeps the others.
      object->shadowFlags = value != 0 ? object->shadowFlags | 1 : object->shadowFlags & ~1u;
      return 0;
    case kTextShadowColour:
      object->shadowColour = uint32_t(value);
      return 0;
    default:
      return -1;
  }
}

// Returns -1 while a typewriter text is pending and 0 otherwise. shown may be null; it receives
// the number of characters drawn so far, or -1 when nothing is pending. The count comes from the
// saved byte offset, so blanks count and line feeds do not.
int TextRenderer::GetTextPending(_MEDIARESOURCE* surface, int32_t* shown) {
  SurfaceObject* object = SurfaceObjectOf(surface);
  std::lock_guard<std::recursive_mutex> hold(busy_);
  const SurfaceTextState* state = object ? object->textState : nullptr;
  if (!state || !state->text) {
    if (shown) *shown = -1;
    return 0;
  }
  if (shown)
    *shown = int32_t(CountShownCharacters(reinterpret_cast<const uint8_t*>(state->text),
                                          uint32_t(state->position), (state->flags & kTextWide) != 0,
                                          IsFullWidth));
  return -1;
}
