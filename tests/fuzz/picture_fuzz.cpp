// Pictures of every type, their .acd companions and .mca files: the first
// byte picks the reader and the descrambling key, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "codecs/image/acd_decoder.h"
#include "codecs/image/mca_image.h"
#include "codecs/image/picture_requests.h"

namespace {

// Surfaces up to 1 M pixels; the readers' own size checks come first.
constexpr int64_t kMaxPixels = int64_t(1) << 20;

struct Surface {
  std::vector<uint32_t> pixels;
  picture::SurfaceView view;
  bool Make(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return false;
    pixels.assign(size_t(width) * height, 0);
    view = {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4, 0x10004};
    return true;
  }
};

void Mcg(const uint8_t* file, uint32_t size, uint8_t key) {
  picture::McgSize mcg;
  if (!picture::ReadMcgSize(file, size, &mcg)) return;
  Surface surface;
  if (!surface.Make(mcg.width, mcg.height)) return;
  DecodeParams params{};
  params.key = key;
  picture::DrawMcg(file, size, nullptr, params, surface.view);
  // A corner of the picture through a rectangle of half its size.
  params.sourceX = mcg.width / 2;
  params.sourceY = mcg.height / 2;
  params.width = mcg.width - params.sourceX;
  params.height = mcg.height - params.sourceY;
  picture::DrawMcg(file, size, nullptr, params, surface.view);
}

void Acd(const uint8_t* file, uint32_t size) {
  picture::AcdPicture acd;
  picture::DecodeAcd(file, size, &acd);
  int32_t width, height;
  if (!picture::ReadAcdSize(file, size, &width, &height)) return;
  Surface surface;
  if (!surface.Make(width, height)) return;
  picture::DrawAcd(file, size, DecodeParams{}, surface.view);
}

void Mca(const uint8_t* file, uint32_t size, uint8_t key) {
  int32_t width, height, bits;
  picture::ReadMcaSize(file, size, &width, &height, &bits);
  picture::McaImage image(std::vector<uint8_t>(file, file + size), key);
  if (!image.Valid()) return;
  for (uint32_t i = 0; i < image.FrameCount() && i < 16; ++i) {
    const picture::McaFrame& frame = image.Frame(i);
    Surface surface;
    if (surface.Make(frame.width, frame.height)) image.DrawFrame(i, 0, 0, surface.view);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (64u << 20)) return 0;
  const uint8_t choice = data[0];
  const uint8_t key = uint8_t(choice >> 2);
  const uint8_t* file = data + 1;
  const uint32_t fileSize = uint32_t(size - 1);
  switch (choice & 3) {
    case 0: Mcg(file, fileSize, key); break;
    case 1: Acd(file, fileSize); break;
    default: Mca(file, fileSize, key); break;
  }
  return 0;
}
