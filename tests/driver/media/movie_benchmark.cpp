// Decodes one MPEG-1 video elementary stream with our decoder and with
// libavcodec (one thread), several times each, and prints the times and their
// ratio.
//   movie_benchmark [FILE.m1v [ROUNDS]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/media/video_decoder.h"
extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// Decodes the whole stream; answers a sum of samples so that no work is left
// out.
long DecodeOurs(const std::vector<uint8_t>& bytes, int* frames) {
  mpeg::VideoDecoder decoder;
  decoder.Append(bytes.data(), bytes.size());
  decoder.EndOfStream();
  mpeg::Yuv420Frame frame;
  long sum = 0;
  *frames = 0;
  while (decoder.Next(frame) != mpeg::VideoStatus::kEnd) {
    if (!frame.planes[0]) continue;
    sum += frame.planes[0][frame.pitches[0] * 5 + 7];
    frame.planes[0] = nullptr;
    ++*frames;
  }
  return sum;
}

// bytes ends in AV_INPUT_BUFFER_PADDING_SIZE zero bytes beyond `size`.
long DecodeAvcodec(const std::vector<uint8_t>& bytes, size_t size, int* frames) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO);
  AVCodecParserContext* parser = av_parser_init(codec->id);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->thread_count = 1;
  avcodec_open2(context, codec, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  long sum = 0;
  *frames = 0;
  const auto drain = [&] {
    while (avcodec_receive_frame(context, frame) == 0) {
      sum += frame->data[0][frame->linesize[0] * 5 + 7];
      ++*frames;
    }
  };
  const uint8_t* data = bytes.data();
  size_t left = size;
  // At the end the parser hands out the last picture only on its second
  // call without data.
  int emptyCalls = 0;
  for (;;) {
    const int used = av_parser_parse2(parser, context, &packet->data, &packet->size, data, int(left),
                                      AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    data += used;
    left -= size_t(used);
    if (packet->size) {
      avcodec_send_packet(context, packet);
      drain();
    } else if (left == 0 && ++emptyCalls == 2) {
      break;
    }
  }
  avcodec_send_packet(context, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  av_parser_close(parser);
  return sum;
}

// This thread's processor time, which other work on a busy machine does not
// add to as it adds to the wall clock.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Run>
double Seconds(Run run) {
  const double start = ThreadSeconds();
  run();
  return ThreadSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : MOVIE_FIXTURES "/wide_motion.m1v";
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  std::vector<uint8_t> padded = bytes;
  padded.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE);
  int ourFrames = 0, theirFrames = 0;
  long checksum = 0;
  // Turn about, the best round of each.
  double ours = 1e30, theirs = 1e30;
  for (int round = 0; round < rounds; ++round) {
    ours = std::min(ours, Seconds([&] { checksum += DecodeOurs(bytes, &ourFrames); }));
    theirs = std::min(theirs, Seconds([&] { checksum += DecodeAvcodec(padded, bytes.size(), &theirFrames); }));
  }
  if (ourFrames != theirFrames) {
    std::fprintf(stderr, "frame counts differ: ours %d, libavcodec %d\n", ourFrames, theirFrames);
    return 1;
  }
  std::printf("MPEG-1 video decode of %s (%d frames, best of %d rounds, thread time)\n", path.c_str(),
              ourFrames, rounds);
  std::printf("ours        %8.2f ms\nlibavcodec  %8.2f ms\nratio libavcodec/ours %.2f (above 1: ours faster)  [%ld]\n",
              ours * 1e3, theirs * 1e3, theirs / ours, checksum & 1);
  return 0;
}
