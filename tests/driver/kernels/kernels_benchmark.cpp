// Times the kernel variants on frame-sized work (native build only; not a
// test) beside a memcpy of the bytes each kernel writes, the physical limit.
// Run through tools/bench (optimised, no sanitizers).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "driver/kernels/block_copy.h"
#include "driver/kernels/movie_frame.h"
#include "driver/kernels/read_back.h"
#include "driver/kernels/upload_kernels.h"
#include "tests/driver/kernels/tiled_picture.h"

namespace {

// Nanoseconds per call of work, after one warming call.
double NanosecondsPerRound(const std::function<void()>& work) {
  // The untimed first call touches the buffers, so that first-use costs such as page faults stay
  // out of the average.
  work();
  const int rounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    work();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / rounds;
}

// Prints work's time per unit and its speed as a fraction of memcpy moving
// the bytes work writes (1.00x means as fast as memcpy).
void Time(const char* name, double units, const char* unit, size_t bytesWritten,
          const std::function<void()>& work) {
  // The buffers are static so that later calls can reuse their memory. assign writes every byte,
  // so both are already touched when memcpy is timed.
  static std::vector<uint8_t> from, to;
  from.assign(bytesWritten, 0x5a);
  to.assign(bytesWritten, 0);
  const double baseline = NanosecondsPerRound([&] { std::memcpy(to.data(), from.data(), bytesWritten); });
  const double kernel = NanosecondsPerRound(work);
  // The ratio is memcpy's time over the kernel's: 100 ns against 400 ns prints 0.25x, and a figure
  // above 1 means faster than memcpy.
  std::printf("%-28s %8.3f ns/%s  %.2fx memcpy\n", name, kernel / units, unit, baseline / kernel);
}

}  // namespace

int main() {
  const int width = 800, height = 600, pixels = width * height;
  const size_t bytes16 = size_t(pixels) * 2, bytes32 = size_t(pixels) * 4;
  // One source serves all the runs. It is sized for the largest, 800 * 600 pixels of 4 bytes, or
  // 1,920,000 bytes; kernels with smaller pixels read only part of it.
  const auto source = PatternBytes(bytes32, 1);

  TiledPicture picture32(width, height, 128, 4), picture16(width, height, 128, 2);
  // Wraps a kernel and its picture as a call without arguments for Time. The kernel is captured by
  // value because the parameter is gone once upload returns; the picture and source are captured
  // by reference and live until main ends.
  auto upload = [&](UploadKernel kernel, TiledPicture& picture) {
    return [&, kernel] {
      kernel(picture.Tiles(), picture.Pitches(), source.data(), 0, 0, width, height, width, height,
             128, picture.tilesPerRow);
    };
  };
  Time("upload 16-bit copy plain", pixels, "pixel", bytes16, upload(Copy16BitPlain, picture16));
  Time("upload 16-bit copy SSE2", pixels, "pixel", bytes16, upload(Copy16BitSse2, picture16));
  Time("upload 32-bit copy plain", pixels, "pixel", bytes32, upload(Copy32BitPlain, picture32));
  Time("upload 32-bit copy SSE2", pixels, "pixel", bytes32, upload(Copy32BitSse2, picture32));
  Time("upload 24 to A8R8G8B8", pixels, "pixel", bytes32,
       upload(g_uploadGroup1[k24BitToA8R8G8B8], picture32));
  // Reads 1,920,000 bytes but writes 960,000. The baseline goes by bytes written, hence bytes16.
  Time("upload 32 to R5G6B5", pixels, "pixel", bytes16, upload(g_uploadGroup0[k32BitToR5G6B5], picture16));

  std::vector<uint8_t> destination(size_t(pixels) * 4);
  const char* levels[] = {"read-back level 0", "read-back level 1 (MMX)", "read-back level 2 (SSE)",
                          "read-back level 3 (SSE2)"};
  // Each level does the same work on tightly packed rows, so the printed lines can be compared
  // directly.
  for (int level = 0; level < 4; ++level) {
    Time(levels[level], pixels, "pixel", bytes32, [&] {
      kReadBackKernels[level](destination.data(), source.data(), width, height, width * 4,
                              width * 4);
    });
  }

  const BlockCopy copies[] = {BlockCopyPlain, BlockCopyMmx, BlockCopySse};
  const char* copyNames[] = {"block copy plain", "block copy MMX", "block copy SSE"};
  // Counted per byte, so these times are not comparable with the per-pixel ones above; the memcpy
  // ratios are.
  for (int i = 0; i < 3; ++i) {
    Time(copyNames[i], double(destination.size()), "byte", destination.size(),
         [&] { copies[i](destination.data(), source.data(), uint32_t(destination.size())); });
  }

  // The frame is smaller than the pictures above: 640 * 480 pixels, written as 1,228,800 bytes,
  // with tiles of 256.
  const int movieWidth = 640, movieHeight = 480;
  TiledPicture frame32(movieWidth, movieHeight, 256, 4);
  Time("YUY2 to A8R8G8B8", movieWidth * movieHeight, "pixel", size_t(movieWidth) * movieHeight * 4, [&] {
    kMovieFrameKernels[0](frame32.Tiles(), frame32.Pitches(), source.data(), movieWidth,
                          movieHeight, Yuy2RowBytes(movieWidth), 256, frame32.tilesPerRow);
  });
  return 0;
}
