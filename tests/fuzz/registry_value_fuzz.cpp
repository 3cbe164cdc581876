// Registry values read back: the window's stored "screen" position. Bytes 0
// to 11 are the screen's and client area's sizes and the frame around it
// (u16 each), the rest is the value as the registry holds it: up to 4 bytes
// are read over zeros, a longer value cannot be read into its 4-byte buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/window_placement.h"

namespace {
int Size16(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const WindowExtent screen{Size16(data), Size16(data + 2)};
  const WindowExtent client{Size16(data + 4), Size16(data + 6)};
  const WindowExtent outer{client.width + Size16(data + 8), client.height + Size16(data + 10)};
  const size_t valueSize = size - 12;
  uint32_t stored = 0;
  if (valueSize <= sizeof stored) std::memcpy(&stored, data + 12, valueSize);
  const WindowOrigin origin = PlaceWindow(valueSize <= sizeof stored ? &stored : nullptr, screen, client, outer);
  if (valueSize > sizeof stored) return 0;
  // A window that fits stays whole on the screen; one that does not keeps
  // its right and bottom edges there.
  const auto placed = [](int at, int outerSize, int screenSize) {
    return outerSize <= screenSize ? at >= 0 && at + outerSize <= screenSize : at == screenSize - outerSize;
  };
  if (!placed(origin.x, outer.width, screen.width) || !placed(origin.y, outer.height, screen.height)) std::abort();
  return 0;
}
