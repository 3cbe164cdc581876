#pragma once
// Font objects of the resource device: reference-counted LOGFONTA holders
// with the Shift-JIS defaults, and the rules of the _IFont font setters.
#include "plugin/resource.h"

// lfHeight 16, weight 400, Shift-JIS, TrueType only, proof quality, fixed
// pitch, the face "ＭＳ ゴシック" in Shift-JIS.
FontLogFont DefaultLogFont();

// A new font with the defaults and one reference; null when out of memory.
_IBaseFont* CreateBaseFont();

// Copies at most 31 bytes of face and terminates it, so that a long name
// cannot run past the LOGFONTA.
void SetFaceName(FontLogFont& font, const char* face);
// The lowest bit cleared: cells are h x h and h/2 x h.
void SetFontHeight(FontLogFont& font, int size);
// Bit 0 heavy weight, bit 12 italic.
void SetFontStyleFlags(FontLogFont& font, uint32_t flags);
