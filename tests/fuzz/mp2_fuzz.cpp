// Layer II streams: the scan of the whole stream, then every frame decoded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "codecs/mp2/byte_source.h"
#include "codecs/mp2/frame_walker.h"
#include "codecs/mp2/stream_scan.h"

namespace {
// Serves the input from memory without owning it, so the bytes must outlive the source, and a read
// must keep offset + size within Size().
class MemorySource : public mp2::ByteSource {
 public:
  MemorySource(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
  uint32_t Size() override { return size_; }
  bool Read(void* buffer, uint32_t offset, uint32_t size) override {
    std::memcpy(buffer, data_ + offset, size);
    return true;
  }
 private:
  const uint8_t* data_;
  uint32_t size_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The 16 MB cap also keeps the cast to uint32_t below lossless.
  if (size > (16u << 20)) return 0;
  MemorySource source(data, uint32_t(size));
  mp2::PieceBuffer input(source);
  mp2::StreamInfo info;
  if (!mp2::ScanStream(input, &info)) return 0;
  mp2::FrameWalker walker(input, info.channels);
  walker.Restart(info.firstFrame);
  // Sized for two channels whatever info.channels says; each frame reuses it.
  std::vector<int16_t> pcm(size_t(mp2::kSamplesPerFrame) * 2);
  // Allows one call beyond the counted frames: a count of 3 permits 4.
  for (uint32_t frame = 0; frame < info.frameCount + 1 && walker.DecodeNext(pcm.data()); ++frame) {
  }
  return 0;
}
