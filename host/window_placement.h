#pragma once
// Where Show puts the window: at the windowed position kept in the registry
// value "screen" (left in the high 16 bits, top in the low 16 bits, each a
// signed number; one not above 0 counts as 0), pulled back so that its right
// and bottom edges stay on the screen; centred when no value could be read.
#include <cstdint>

struct WindowExtent {
  int width;
  int height;
};

struct WindowOrigin {
  int x;
  int y;
};

// stored: the value as read, or null when it could not be read.
WindowOrigin PlaceWindow(const uint32_t* stored, WindowExtent screen, WindowExtent client, WindowExtent outer);
