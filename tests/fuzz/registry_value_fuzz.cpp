// Registry values read back: byte 0 picks the value, the rest is what the
// registry hands its reader.
// - Even: the window's stored "screen" position. Bytes 1 to 12 are the
//   screen's and client area's sizes and the frame around it (u16 each), the
//   rest is the value: up to 4 bytes are read over zeros, a longer value
//   cannot be read into its 4-byte buffer.
// - Odd: the DirectX "version" text, read into 260 bytes and cut at its NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/graphics/directx_version.h"
#include "host/window_placement.h"

namespace {

int Size16(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

void WindowPosition(const uint8_t* data, size_t size) {
  if (size < 12) return;
  const WindowExtent screen{Size16(data), Size16(data + 2)};
  const WindowExtent client{Size16(data + 4), Size16(data + 6)};
  const WindowExtent outer{client.width + Size16(data + 8), client.height + Size16(data + 10)};
  const size_t valueSize = size - 12;
  uint32_t stored = 0;
  const bool read = valueSize <= sizeof stored;
  if (read) std::memcpy(&stored, data + 12, valueSize);
  const WindowOrigin origin = PlaceWindow(read ? &stored : nullptr, screen, client, outer);
  if (!read) return;
  // A window that fits stays whole on the screen; one that does not keeps
  // its right and bottom edges there.
  const auto placed = [](int at, int outerSize, int screenSize) {
    return outerSize <= screenSize ? at >= 0 && at + outerSize <= screenSize : at == screenSize - outerSize;
  };
  if (!placed(origin.x, outer.width, screen.width) || !placed(origin.y, outer.height, screen.height)) std::abort();
}

void DirectXVersion(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  int32_t parts[4];
  ParseDirectXVersion(std::string_view(text, strnlen(text, size < 260 ? size : 260)), parts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) DirectXVersion(data + 1, size - 1);
  else WindowPosition(data + 1, size - 1);
  return 0;
}
