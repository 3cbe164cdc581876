#pragma once
// A loaded .mca: a copy of the file with its frame table checked, scrambled
// frame data descrambled once, and each frame drawn on request.
#include <cstdint>
#include <vector>

#include "codecs/image/picture_requests.h"

namespace picture {

struct McaFrame {
  uint8_t type;        // the picture type of its decoder: 0x2D + stored type + bias
  int32_t x, y, width, height;
  uint32_t dataOffset, dataSize;
  int32_t colourKey;   // kNoColourKey, or the low 24 bits of the stored key
};

class McaImage {
 public:
  // Takes the file's bytes. Refuses (Valid() false) a file without frames,
  // with a frame outside the file, of an unknown type or of no data, and a
  // scrambled file with a frame of no data.
  McaImage(std::vector<uint8_t> file, uint8_t key);

  bool Valid() const { return valid_; }
  uint32_t FrameCount() const { return uint32_t(frames_.size()); }
  const McaFrame& Frame(uint32_t index) const { return frames_[index]; }
  int32_t BitsPerPixel() const { return bitsPerPixel_; }

  // Draws a frame with its top-left corner at (x, y); the frame must lie
  // within the surface. 0 / -1.
  int DrawFrame(uint32_t index, int32_t x, int32_t y, const SurfaceView& surface) const;

 private:
  std::vector<uint8_t> file_;
  std::vector<McaFrame> frames_;
  uint32_t palette_[256] = {};
  bool hasPalette_ = false;
  uint32_t bias_ = 0;
  int32_t bitsPerPixel_ = 0;
  bool valid_ = false;
};

// Reads the first frame's size and the bits per pixel without loading.
bool ReadMcaSize(const uint8_t* file, uint32_t size, int32_t* width, int32_t* height, int32_t* bitsPerPixel);

}  // namespace picture
