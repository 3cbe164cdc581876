// Times the surface blit routines on 800x600 pictures and prints pixels per
// second: the copy variants beside a memcpy per row, the alpha blend beside
// a per-channel blend. Run through tools/bench (optimised, no sanitizers).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "video/blit/blit_routines.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600, kPitch = kWidth * 4;

double PixelsPerSecond(const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  int rounds = 0;
  const auto start = Clock::now();
  double seconds = 0;
  do {
    run();
    ++rounds;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (seconds < 0.5);
  return double(rounds) * kWidth * kHeight / seconds;
}

// The straightforward blend: each channel on its own, destination alpha kept.
void ChannelBlend(uint8_t* to, const uint8_t* from) {
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t* d = to + y * kPitch + x * 4;
      const uint8_t* s = from + y * kPitch + x * 4;
      for (int c = 0; c < 3; ++c) d[c] = uint8_t(d[c] + ((s[c] - d[c]) * s[3]) / 256);
    }
}

}  // namespace

int main() {
  std::vector<uint8_t> source(size_t(kPitch) * kHeight), target(source.size());
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 2654435761u >> 24);
  const PixelBlock32 to{target.data(), kPitch};
  const ConstPixelBlock32 from{source.data(), kPitch};

  const double rows = PixelsPerSecond([&] {
    for (int32_t y = 0; y < kHeight; ++y) std::memcpy(target.data() + y * kPitch, source.data() + y * kPitch, kPitch);
  });
  std::printf("memcpy per row            %8.1f Mpixel/s\n", rows / 1e6);
  const struct {
    const char* name;
    Copy32Routine copy;
  } copies[] = {{"Copy32Plain", Copy32Plain}, {"Copy32Mmx", Copy32Mmx}, {"Copy32Streaming", Copy32Streaming}};
  for (const auto& c : copies) {
    const double rate = PixelsPerSecond([&] { c.copy(to, from, kWidth, kHeight); });
    std::printf("%-25s %8.1f Mpixel/s  %.2fx memcpy\n", c.name, rate / 1e6, rate / rows);
  }
  const double plain = PixelsPerSecond([&] { ChannelBlend(target.data(), source.data()); });
  const double packed = PixelsPerSecond([&] { AlphaBlend32(to, from, kWidth, kHeight); });
  std::printf("per-channel blend         %8.1f Mpixel/s\n", plain / 1e6);
  std::printf("AlphaBlend32              %8.1f Mpixel/s  %.2fx per-channel\n", packed / 1e6, packed / plain);
  return 0;
}
