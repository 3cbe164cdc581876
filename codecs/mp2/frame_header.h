#pragma once
// The 32-bit header of an MPEG-1 audio frame.
#include <cstdint>

#include "codecs/mp2/layer2_tables.h"

namespace mp2 {

enum ChannelMode : int { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kSingleChannel = 3 };

struct FrameHeader {
  uint32_t word = 0;

  static FrameHeader FromBytes(const uint8_t* bytes) {
    return {uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]};
  }

  bool HasSync() const { return (word >> 20) == 0xFFF; }
  // 1, 2 or 3; 0 for the reserved layer field.
  int Layer() const {
    const int field = (word >> 17) & 3;
    return field ? 4 - field : 0;
  }
  bool HasCrc() const { return ((word >> 16) & 1) == 0; }
  int BitRateIndex() const { return (word >> 12) & 15; }
  int SampleRateIndex() const { return (word >> 10) & 3; }
  int Padding() const { return (word >> 9) & 1; }
  int Mode() const { return (word >> 6) & 3; }
  int ModeExtension() const { return (word >> 4) & 3; }

  uint32_t BitRateKbps() const { return kBitRates[BitRateIndex()]; }
  uint32_t SampleRate() const { return kSampleRates[SampleRateIndex()]; }
  int Channels() const { return Mode() == kSingleChannel ? 1 : 2; }

  // A Layer II header with a listed bit rate and sampling frequency: free
  // format, bit-rate index 15 and the reserved frequency have no frame length.
  bool IsDecodable() const {
    return HasSync() && Layer() == 2 && BitRateKbps() != 0 && SampleRate() != 0;
  }
  // Only for decodable headers.
  uint32_t FrameBytes() const { return 144000 * BitRateKbps() / SampleRate() + uint32_t(Padding()); }
};

}  // namespace mp2
