#pragma once
// The movie fixtures made at build time, and the decoding loops the tests
// share.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/media/video_decoder.h"

namespace movie_test {

std::vector<uint8_t> ReadFixture(const std::string& name);

struct Demuxed {
  std::vector<uint8_t> video;
  std::vector<uint8_t> audio;
  int packets = 0;
  int damaged = 0;
  bool complete = false;  // read to its end (code) without a cut unit
};

// Every unit of a whole system stream up to its end code, the first video and audio streams'
// bytes joined.
Demuxed Demux(const std::vector<uint8_t>& stream);

// One decoded frame's displayed samples: Y, then Cb, then Cr, each plane
// width (or (width + 1) / 2) samples a row.
using FrameSamples = std::vector<uint8_t>;
FrameSamples DisplayedSamples(const mpeg::Yuv420Frame& frame);

struct Decoded {
  std::vector<FrameSamples> frames;
  std::vector<char> types;
  int width = 0;
  int height = 0;
  int damagedHeaders = 0;
  int damagedFrames = 0;
  bool ended = false;
};

// Feeds the stream in pieces of `chunk` bytes; stops after `maxCalls` calls
// of Next.
Decoded DecodeVideo(const std::vector<uint8_t>& stream, size_t chunk, int maxCalls = 100000);

}  // namespace movie_test
