#pragma once
// The typewriter state of a text surface (the surface object's +156), made
// zeroed with every text surface and freed with it.
#include <cstdint>

#include "plugin/surface.h"

struct SurfaceTextState {
  char* text;          // new[] copy of the pending typewriter text, two zero bytes at its end; null: none
  int32_t penX;        // byte offset of the next cell in the row (2 bytes per pixel)
  int32_t penY;        // byte offset of the current line from the rectangle's first row
  int32_t position;    // byte offset of the next character in text
  uint32_t lastStep;   // game clock in ms
  int32_t speed;       // ms per character; 0 all at once
  int32_t due;         // characters to draw next; -1 all
  uint32_t flags;      // DrawText flags of the pending text
  uint32_t colour;     // 0x00BBGGRR
  SurfaceRect rect;
};

inline void FreeTextState(SurfaceTextState* state) {
  if (!state) return;
  delete[] state->text;
  delete state;
}
