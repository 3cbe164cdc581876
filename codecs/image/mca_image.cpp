/*
 * Checks an .mca file once when it is loaded, so that drawing a frame only has to fill in a job
 * for DecodePicture. The constructor finds the table, reads the palette and the frame headers,
 * then descrambles the frame data in place in its own copy of the file. It sets valid_ last, so an
 * early return leaves an image that DrawFrame rejects. ReadMcaSize shares the table check but
 * looks at the first frame only.
 */
#include "codecs/image/mca_image.h"

#include "codecs/image/decode_job.h"
#include "codecs/image/descramble.h"
#include "codecs/image/picture_layout.h"

namespace picture {
namespace {

// The frame table lies in the file; answers the frame count or 0.
uint32_t TableFrames(const uint8_t* file, uint32_t size, uint32_t* tableOffset) {
  if (size < mca::kPalette) return 0;
  const uint32_t entries = ReadU32(file + mca::kPaletteEntries);
  const uint32_t count = ReadU32(file + mca::kFrameCount);
  if (entries > 256 || count == 0 || count > (size - mca::kPalette) / 4) return 0;
  const uint32_t table = mca::kPalette + 4 * entries;
  // Divides because 4 * count could wrap: 10 bytes left hold 2 offsets, so a count of 3 is
  // refused.
  if (table > size || (size - table) / 4 < count) return 0;
  *tableOffset = table;
  return count;
}

}  // namespace

bool ReadMcaSize(const uint8_t* file, uint32_t size, int32_t* width, int32_t* height, int32_t* bitsPerPixel) {
  uint32_t table;
  if (!TableFrames(file, size, &table)) return false;
  const uint32_t first = ReadU32(file + table);
  if (first > size || size - first < mca::kFrameHeaderSize) return false;
  *width = ReadI32(file + first + mca::kFrameWidth);
  *height = ReadI32(file + first + mca::kFrameHeight);
  *bitsPerPixel = ReadI32(file + mca::kBitsPerPixel);
  return true;
}

McaImage::McaImage(std::vector<uint8_t> file, uint8_t key) : file_(std::move(file)) {
  const uint8_t* bytes = file_.data();
  const uint32_t size = uint32_t(file_.size());
  uint32_t table;
  const uint32_t count = TableFrames(bytes, size, &table);
  if (!count) return;
  const uint32_t version = ReadU32(bytes + mca::kVersion);
  bias_ = version >> 16;
  bitsPerPixel_ = ReadI32(bytes + mca::kBitsPerPixel);
  const uint32_t entries = ReadU32(bytes + mca::kPaletteEntries);
  hasPalette_ = entries > 0;
  for (uint32_t i = 0; i < entries; ++i) palette_[i] = ReadU32(bytes + mca::kPalette + 4 * i);
  const bool descramble = key != 0 && mca::Scrambled(version);

  frames_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = ReadU32(bytes + table + 4 * i);
    if (at > size || size - at < mca::kFrameHeaderSize) return;
    const uint8_t* head = bytes + at;
    McaFrame frame;
    // Stored type 1 with bias 0 and stored type 0 with bias 1 both give 0x2E, '.'. The sum is
    // checked at full width, before the cast to a byte could turn 0x12E into 0x2E.
    const uint32_t type = 0x2D + ReadU32(head + mca::kFrameType) + bias_;
    if (!KnownType(type)) return;
    frame.type = uint8_t(type);
    frame.x = ReadI32(head + mca::kFrameX);
    frame.y = ReadI32(head + mca::kFrameY);
    frame.width = ReadI32(head + mca::kFrameWidth);
    frame.height = ReadI32(head + mca::kFrameHeight);
    frame.dataOffset = at + mca::kFrameHeaderSize;
    frame.dataSize = ReadU32(head + mca::kFrameDataSize);
    const int32_t key24 = ReadI32(head + mca::kFrameColourKey);
    // The top bit marks a colour key as present: 0x80FF00FF gives 0xFF00FF, 0x00FF00FF gives none.
    frame.colourKey = key24 < 0 ? int32_t(uint32_t(key24) & 0xFFFFFF) : kNoColourKey;
    // The header check keeps dataOffset within size, so the subtraction below cannot wrap.
    if (!SaneSize(frame.width, frame.height) || frame.dataSize == 0 ||
        frame.dataSize > size - frame.dataOffset)
      return;
    frames_.push_back(frame);
  }
  // Frames of one file may share data; each frame's area is descrambled once.
  if (descramble) {
    std::vector<uint32_t> done;
    for (const McaFrame& frame : frames_) {
      bool seen = false;
      for (uint32_t offset : done) seen = seen || offset == frame.dataOffset;
      if (seen) continue;
      done.push_back(frame.dataOffset);
      // A second run would garble the bytes, as Descramble does not undo itself. The running byte
      // depends on the length, here that of the first frame with this offset.
      Descramble(file_.data() + frame.dataOffset, frame.dataSize, key);
    }
  }
  valid_ = true;
}

int McaImage::DrawFrame(uint32_t index, int32_t x, int32_t y, const SurfaceView& surface) const {
  if (!valid_ || index >= frames_.size() || !HoldsArgbPixels(surface.flags)) return -1;
  const McaFrame& frame = frames_[index];
  if (x < 0 || y < 0 || x > surface.width - frame.width || y > surface.height - frame.height) return -1;
  DecodeJob job;
  job.frame = true;
  job.destination = surface.pixels + size_t(y) * size_t(surface.pitch) + size_t(x) * 4;
  job.pitch = surface.pitch;
  // job.key stays 0, since scrambled data was already descrambled in file_ on loading.
  job.data = file_.data() + frame.dataOffset;
  job.size = frame.dataSize;
  // With null, the types that go by the picture's palette read colour triples instead.
  job.palette = hasPalette_ ? palette_ : nullptr;
  job.width = frame.width;
  job.height = frame.height;
  job.padRows = bias_ == 1;
  job.colourKey = frame.colourKey;
  job.source = {0, 0, frame.width, frame.height};
  return DecodePicture(frame.type, job) ? 0 : -1;
}

}  // namespace picture
