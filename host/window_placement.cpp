/*
 * Works out the window's top left corner from numbers alone, without asking Windows anything.
 */
#include "host/window_placement.h"

namespace {

int Coordinate(uint16_t half, int outer, int screen) {
  const int value = int16_t(half) > 0 ? int16_t(half) : 0;
  // With an outer size of 806 on a screen of 1024, 300 becomes 218; an outer size above the
  // screen's gives a negative result.
  return value + outer > screen ? screen - outer : value;
}

}  // namespace

WindowOrigin PlaceWindow(const uint32_t* stored, WindowExtent screen, WindowExtent client, WindowExtent outer) {
  if (!stored) return {(screen.width - client.width) / 2, (screen.height - client.height) / 2};
  return {Coordinate(uint16_t(*stored >> 16), outer.width, screen.width),
          Coordinate(uint16_t(*stored), outer.height, screen.height)};
}
