// Decodes one Layer II file with our decoder and with libmpg123, several
// times each, and prints the times and their ratio.
//   mp2_benchmark [FILE.mp2 [ROUNDS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/mp2/frame_walker.h"
#include "codecs/mp2/stream_scan.h"
#include "tests/codecs/mp2/mpg123_reference.h"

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

template <typename Run>
double BestSeconds(int rounds, Run run) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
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
  const double ours = BestSeconds(rounds, [&] { checksum += DecodeOurs(bytes, &ourSamples); });
  const double theirs = BestSeconds(rounds, [&] { theirSamples = DecodeWithMpg123(path).samples.size(); });
  if (ourSamples != theirSamples) {
    std::fprintf(stderr, "sample counts differ: ours %zu, mpg123 %zu\n", ourSamples, theirSamples);
    return 1;
  }
  std::printf("mp2 decode of %s (%zu samples, best of %d)\n", path.c_str(), ourSamples, rounds);
  std::printf("ours    %8.2f ms\nmpg123  %8.2f ms\nratio mpg123/ours %.2f (above 1: ours faster)  [%ld]\n",
              ours * 1e3, theirs * 1e3, theirs / ours, checksum & 1);
  return 0;
}
