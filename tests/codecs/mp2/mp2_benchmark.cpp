// Decodes one Layer II file with our decoder and with libmpg123, several
// times each, and prints the times and their ratio.
//   mp2_benchmark [FILE.mp2 [ROUNDS]]
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/mp2/frame_walker.h"
#include "codecs/mp2/stream_scan.h"
#include <mpg123.h>

namespace {

class MemorySource final : public mp2::ByteSource {
 public:
  explicit MemorySource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint32_t Size() override { return uint32_t(bytes_.size()); }
  bool Read(void* buffer, uint32_t offset, uint32_t size) override {
    std::copy(bytes_.begin() + offset, bytes_.begin() + offset + size, static_cast<uint8_t*>(buffer));
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

// Decodes the whole file; answers a sum of the samples so that no work is
// left out.
long DecodeOurs(const std::vector<uint8_t>& bytes, size_t* samples) {
  MemorySource source(bytes);
  mp2::PieceBuffer input(source);
  mp2::StreamInfo info;
  if (!mp2::ScanStream(input, &info)) return 0;
  mp2::FrameWalker walker(input, info.channels);
  walker.Restart(info.firstFrame);
  std::vector<int16_t> pcm(size_t(mp2::kSamplesPerFrame) * info.channels);
  long sum = 0;
  *samples = 0;
  while (walker.DecodeNext(pcm.data())) {
    sum += pcm[7] + pcm[500];
    *samples += pcm.size();
  }
  return sum;
}

// The same with libmpg123, fed from memory and into one reused buffer.
long DecodeMpg123(const std::vector<uint8_t>& bytes, size_t* samples) {
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(handle);
  for (long rate : {32000L, 44100L, 48000L})
    mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(handle);
  std::vector<unsigned char> out(1152 * 4 * 4);
  long sum = 0;
  *samples = 0;
  size_t done = 0;
  int result = mpg123_decode(handle, bytes.data(), bytes.size(), out.data(), out.size(), &done);
  for (;;) {
    const auto* pcm = reinterpret_cast<const int16_t*>(out.data());
    if (done >= 1002) sum += pcm[7] + pcm[500];
    *samples += done / 2;
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    result = mpg123_decode(handle, nullptr, 0, out.data(), out.size(), &done);
  }
  mpg123_delete(handle);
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
  const std::string path = argc > 1 ? argv[1] : MP2_BENCH_FILE;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  size_t ourSamples = 0, theirSamples = 0;
  long checksum = 0;
  // Turn about, the best round of each.
  double ours = 1e30, theirs = 1e30;
  for (int round = 0; round < rounds; ++round) {
    ours = std::min(ours, Seconds([&] { checksum += DecodeOurs(bytes, &ourSamples); }));
    theirs = std::min(theirs, Seconds([&] { checksum += DecodeMpg123(bytes, &theirSamples); }));
  }
  if (ourSamples != theirSamples) {
    std::fprintf(stderr, "sample counts differ: ours %zu, mpg123 %zu\n", ourSamples, theirSamples);
    return 1;
  }
  std::printf("mp2 decode of %s (%zu samples, best of %d rounds, thread time)\n", path.c_str(), ourSamples, rounds);
  std::printf("ours    %8.2f ms\nmpg123  %8.2f ms\nratio mpg123/ours %.2f (above 1: ours faster)  [%ld]\n",
              ours * 1e3, theirs * 1e3, theirs / ours, checksum & 1);
  return 0;
}
