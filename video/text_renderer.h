#pragma once
// Text drawing into text surfaces (_ISurfaceRenderer slots 3-5): glyphs from
// the module's canvas reduced to A4R4G4B4 coverage, laid out in cells, and
// the typewriter that the render thread ticks.
#include <cstdint>
#include <mutex>

#include "plugin/video.h"
#include "video/surface_store.h"
#include "video/win32_glyph_canvas.h"

// <windows.h> maps DrawText to DrawTextA; the slot keeps its own name.
#ifdef DrawText
#undef DrawText
#endif

// DrawText flags.
inline constexpr uint32_t kTextTypewriter = 0x2;
inline constexpr uint32_t kTextWide = 0x10000;  // 16-bit code units

// TextControl operations.
enum TextControlOperation : int32_t {
  kTextSpeed = 1,        // value > 0 ms per character, 0 finish now, < 0 tick
  kTextShadow = 2,       // value != 0 on
  kTextShadowColour = 3, // value 0x00BBGGRR
};

// One per module, made with the root.
class TextRenderer {
 public:
  explicit TextRenderer(SurfaceStore& surfaces);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  int DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour, const SurfaceRect* rect,
               uint32_t flags);
  int TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value);
  int GetTextPending(_MEDIARESOURCE* surface, int32_t* shown);

 private:
  SurfaceStore& surfaces_;
  GlyphCanvas canvas_;
  // One text call at a time module-wide: the canvas is shared, and a tick on
  // the render thread must not read a pending text the game thread replaces.
  std::recursive_mutex busy_;
};

// TextControl(surface, 1, -1) of the module's renderer: the render thread
// advances the typewriter of every surface it shows before uploading it.
void TickTypewriter(_MEDIARESOURCE* surface);
