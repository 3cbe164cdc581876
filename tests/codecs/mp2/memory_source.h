#pragma once
// Bytes in memory or read from a fixture file, as a decoder's byte source,
// and a whole stream decoded with our decoder.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/mp2/byte_source.h"
#include "codecs/mp2/frame_walker.h"
#include "codecs/mp2/stream_scan.h"

class MemorySource final : public mp2::ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint32_t Size() override { return uint32_t(bytes_.size()); }
  bool Read(void* buffer, uint32_t offset, uint32_t size) override {
    std::memcpy(buffer, bytes_.data() + offset, size);
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(MP2_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DecodedStream {
  mp2::StreamInfo info;
  std::vector<int16_t> samples;  // interleaved
  bool ok = false;
};

inline DecodedStream DecodeWithOurs(std::vector<uint8_t> bytes) {
  DecodedStream out;
  MemorySource source(std::move(bytes));
  mp2::PieceBuffer input(source);
  if (!mp2::ScanStream(input, &out.info)) return out;
  mp2::FrameWalker walker(input, out.info.channels);
  walker.Restart(out.info.firstFrame);
  std::vector<int16_t> frame(size_t(mp2::kSamplesPerFrame) * out.info.channels);
  while (walker.DecodeNext(frame.data())) out.samples.insert(out.samples.end(), frame.begin(), frame.end());
  out.ok = true;
  return out;
}

// Frames of frameBytes bytes, each the given header and zeros: no subband
// has an allocation, so they decode to digital silence.
inline std::vector<uint8_t> ZeroFrames(const std::vector<uint32_t>& headers, uint32_t frameBytes) {
  std::vector<uint8_t> bytes(headers.size() * frameBytes, 0);
  for (size_t f = 0; f < headers.size(); ++f)
    for (int i = 0; i < 4; ++i) bytes[f * frameBytes + i] = uint8_t(headers[f] >> (24 - 8 * i));
  return bytes;
}

// 48 kHz, 128 kbit/s, stereo, no CRC: 384 bytes a frame.
inline constexpr uint32_t kStereoHeader48k = 0xFFFD8400;
