/*
 * Loads fixtures and drives the demultiplexer and the video decoder over whole streams, gathering
 * what they hand out for the tests to compare. Demux walks the stream unit by unit, moving on by
 * the bytes each one consumed. DecodeVideo lets the decoder ask for data, feeds it piece by piece
 * and copies every frame through DisplayedSamples. Damage is counted and does not stop either
 * loop.
 */
#include "tests/driver/media/movie_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "driver/media/system_stream.h"

namespace movie_test {

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// that where it matters.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream file(std::string(MOVIE_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Demuxed Demux(const std::vector<uint8_t>& stream) {
  Demuxed out;
  size_t offset = 0;
  bool ended = false;
  while (!ended && offset < stream.size()) {
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    const mpeg::SystemUnit unit =
        mpeg::ReadSystemUnit(stream.data() + offset, stream.size() - offset, consumed, packet);
    // A unit cut off at the end leaves offset short of the size, which makes complete false below.
    if (unit == mpeg::SystemUnit::kNeedData) break;
    offset += consumed;
    ended = unit == mpeg::SystemUnit::kEnd;
    if (unit == mpeg::SystemUnit::kDamaged) ++out.damaged;
    if (unit != mpeg::SystemUnit::kPacket) continue;
    ++out.packets;
    // Packets of other streams are counted, but their bytes are dropped.
    if (packet.streamId == mpeg::kFirstVideoStream) {
      out.video.insert(out.video.end(), packet.data, packet.data + packet.size);
    } else if (packet.streamId == mpeg::kFirstAudioStream) {
      out.audio.insert(out.audio.end(), packet.data, packet.data + packet.size);
    }
  }
  // An end code completes the stream even if bytes follow it. An empty stream counts as complete
  // too.
  out.complete = ended || offset == stream.size();
  return out;
}

FrameSamples DisplayedSamples(const mpeg::Yuv420Frame& frame) {
  FrameSamples samples;
  for (int component = 0; component < 3; ++component) {
    // Chroma sizes round up, so a frame 5 samples wide has 3 chroma samples a row. Rows are copied
    // one at a time to leave out the padding between width and pitch.
    const int width = component == 0 ? frame.width : (frame.width + 1) / 2;
    const int height = component == 0 ? frame.height : (frame.height + 1) / 2;
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = frame.planes[component] + y * frame.pitches[component];
      samples.insert(samples.end(), row, row + width);
    }
  }
  return samples;
}

Decoded DecodeVideo(const std::vector<uint8_t>& stream, size_t chunk, int maxCalls) {
  Decoded out;
  mpeg::VideoDecoder decoder;
  size_t fed = 0;
  for (int call = 0; call < maxCalls; ++call) {
    mpeg::Yuv420Frame frame;
    const mpeg::VideoStatus status = decoder.Next(frame);
    if (status == mpeg::VideoStatus::kEnd) {
      out.ended = true;
      break;
    }
    if (status == mpeg::VideoStatus::kDamaged) ++out.damagedHeaders;
    if (status == mpeg::VideoStatus::kNeedData) {
      // The last piece may be shorter than chunk, or empty for an empty stream, and the end is
      // announced right after it.
      const size_t piece = std::min(chunk, stream.size() - fed);
      decoder.Append(stream.data() + fed, piece);
      fed += piece;
      if (fed == stream.size()) decoder.EndOfStream();
    }
    if (status != mpeg::VideoStatus::kFrame) continue;
    out.frames.push_back(DisplayedSamples(frame));
    out.types.push_back(frame.type);
    out.width = frame.width;
    out.height = frame.height;
    out.damagedFrames += frame.damaged;
  }
  return out;
}

}  // namespace movie_test
