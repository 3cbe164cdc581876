// MPEG-1 system streams as the media player's own filters read them: the
// units demultiplexed, the first video stream decoded and each frame turned
// into YUY2 rows of exactly the renderer's frame size, the first audio
// stream framed and decoded as Layer II.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/mp2/layer2_decoder.h"
#include "driver/kernels/movie_frame.h"
#include "driver/media/layer2_payload.h"
#include "driver/media/system_stream.h"
#include "driver/media/video_decoder.h"
#include "driver/media/yuy2_rows.h"

namespace {

void DrainVideo(mpeg::VideoDecoder& decoder, std::vector<uint8_t>& rows) {
  for (;;) {
    mpeg::Yuv420Frame frame;
    const mpeg::VideoStatus status = decoder.Next(frame);
    if (status == mpeg::VideoStatus::kNeedData || status == mpeg::VideoStatus::kEnd) return;
    if (status != mpeg::VideoStatus::kFrame) continue;
    const int rowBytes = Yuy2RowBytes(frame.width + (frame.width & 1));
    rows.assign(size_t(rowBytes) * size_t(frame.height), 0);
    mpeg::ConvertToYuy2(frame, rows.data(), rowBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (4u << 20)) return 0;
  mpeg::VideoDecoder video;
  mpeg::Layer2Payload audio(2);
  std::vector<uint8_t> rows;
  std::vector<int16_t> pcm(size_t(mp2::kSamplesPerFrame) * 2);
  size_t at = 0;
  while (at < size) {
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    const mpeg::SystemUnit unit = mpeg::ReadSystemUnit(data + at, size - at, consumed, packet);
    if (unit == mpeg::SystemUnit::kNeedData || unit == mpeg::SystemUnit::kEnd) break;
    at += consumed;
    if (unit != mpeg::SystemUnit::kPacket) continue;
    if (packet.streamId == mpeg::kFirstVideoStream) {
      video.Append(packet.data, packet.size, packet.hasPts ? packet.pts : mpeg::kNoTimestamp);
      DrainVideo(video, rows);
    } else if (packet.streamId == mpeg::kFirstAudioStream) {
      audio.Append(packet.data, packet.size);
      while (audio.NextFrame(pcm.data())) {
      }
    }
  }
  video.EndOfStream();
  DrainVideo(video, rows);
  return 0;
}
