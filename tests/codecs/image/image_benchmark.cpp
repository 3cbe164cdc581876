// Decoding speed of every picture type against libpng: an 800x600 picture
// written in each type is decoded into a 32-bit surface, and the same pixels
// stored as a PNG (RGB, or a palette for palette pictures) are decoded by
// libpng (its default settings, from memory) into the same blue, green, red,
// alpha layout, in one run. Prints the best milliseconds of each, the two
// timed in turns, and the ratio (libpng's time over ours: above 1 is faster
// than libpng).
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "codecs/image/picture_requests.h"
#include "codecs/image/writer/picture_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kWidth = 800, kHeight = 600;

// A scene-like picture: gradients, discs and a little noise; palette
// pictures take the same scene in 216 colours.
picturewriter::RgbaImage Scene(bool fewColours) {
  picturewriter::RgbaImage image{kWidth, kHeight, Bytes(size_t(kWidth) * kHeight * 4)};
  uint32_t noise = 12345;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245 + 12345;
      int r = x * 255 / kWidth, g = y * 255 / kHeight, b = (x + y) * 255 / (kWidth + kHeight);
      for (int d = 0; d < 6; ++d) {
        const int cx = 100 + d * 120, cy = 150 + (d % 3) * 150, radius = 60 + d * 7;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius) {
          r = (r + 60 * d) & 255;
          g = 255 - g;
          b = (b * 3) & 255;
        }
      }
      const int n = int(noise >> 29) - 4;
      uint8_t* p = &image.pixels[(size_t(y) * kWidth + x) * 4];
      p[0] = uint8_t(std::clamp(r + n, 0, 255));
      p[1] = uint8_t(std::clamp(g + n, 0, 255));
      p[2] = uint8_t(std::clamp(b + n, 0, 255));
      p[3] = 255;
      if (fewColours)
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] / 51 * 51);
    }
  return image;
}

struct PngBuffer {
  Bytes bytes;
  size_t read = 0;
};

Bytes WritePng(const picturewriter::RgbaImage& image, bool palette) {
  PngBuffer out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
    auto* buffer = static_cast<PngBuffer*>(png_get_io_ptr(p));
    buffer->bytes.insert(buffer->bytes.end(), data, data + n);
  }, nullptr);
  std::vector<png_color> colours;
  Bytes rows(size_t(kWidth) * kHeight * (palette ? 1 : 3));
  for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    if (!palette) {
      std::memcpy(&rows[i * 3], p, 3);
      continue;
    }
    size_t index = 0;
    while (index < colours.size() && !(colours[index].red == p[0] && colours[index].green == p[1] &&
                                       colours[index].blue == p[2]))
      ++index;
    if (index == colours.size()) colours.push_back({p[0], p[1], p[2]});
    rows[i] = uint8_t(index);
  }
  png_set_IHDR(png, info, kWidth, kHeight, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(png, info, colours.data(), int(colours.size()));
  png_write_info(png, info);
  for (int32_t y = 0; y < kHeight; ++y) png_write_row(png, &rows[size_t(y) * kWidth * (palette ? 1 : 3)]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

void DecodePng(const Bytes& file, uint8_t* pixels, int32_t pitch) {
  PngBuffer in{file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &in, [](png_structp p, png_bytep data, png_size_t n) {
    auto* buffer = static_cast<PngBuffer*>(png_get_io_ptr(p));
    std::memcpy(data, buffer->bytes.data() + buffer->read, n);
    buffer->read += n;
  });
  png_read_info(png, info);
  png_set_palette_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  for (int32_t y = 0; y < kHeight; ++y) png_read_row(png, pixels + size_t(y) * pitch, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

constexpr int kRuns = 21;

double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The best of kRuns runs of each, taken in turns so that both see the same
// load of a shared machine.
std::pair<double, double> BestOfTurns(const std::function<void()>& ours, const std::function<void()>& theirs) {
  double bestOurs = 1e30, bestTheirs = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    bestOurs = std::min(bestOurs, Milliseconds(ours));
    bestTheirs = std::min(bestTheirs, Milliseconds(theirs));
  }
  return {bestOurs, bestTheirs};
}

}  // namespace

int main() {
  const picturewriter::RgbaImage full = Scene(false), few = Scene(true);
  const Bytes pngFull = WritePng(full, false), pngFew = WritePng(few, true);
  const int32_t pitch = kWidth * 4;
  Bytes surface(size_t(pitch) * kHeight), reference(surface.size());
  const picture::SurfaceView view{surface.data(), kWidth, kHeight, pitch, 0x10004};
  std::printf("800x600 decode, best of %d runs each, taken in turns; ratio = libpng ms / ours (above 1: faster)\n",
              kRuns);
  std::printf("%-14s %10s %9s %9s %8s\n", "type", "bytes", "ms", "libpng", "ratio");
  std::printf("%-14s %10zu\n", "png rgb", pngFull.size());
  std::printf("%-14s %10zu\n", "png palette", pngFew.size());

  struct Case {
    uint8_t type;
    bool indexed;
  };
  const Case cases[] = {{'.', false}, {'.', true}, {'/', false}, {'/', true}, {'1', false}, {'0', false},
                        {'2', false}, {'3', false}, {'4', false}, {'5', false}, {'6', false}, {'7', false},
                        {'8', false}};
  bool allSame = true;
  for (const Case& c : cases) {
    const bool palette = c.indexed || c.type == '3' || c.type == '4';
    const picturewriter::RgbaImage& image = palette ? few : full;
    picturewriter::McgOptions options;
    options.type = c.type;
    options.indexed = c.indexed;
    options.key = (c.type == '/' || c.type == '1' || c.type == '0' || c.type == '2') ? 0x5A : 0;
    const Bytes file = picturewriter::WriteMcg(image, options);
    DecodeParams params{};
    params.key = options.key;
    const Bytes& png = palette ? pngFew : pngFull;
    const auto [ms, libpng] = BestOfTurns(
        [&] { picture::DrawMcg(file.data(), uint32_t(file.size()), nullptr, params, view); },
        [&] { DecodePng(png, reference.data(), pitch); });
    // Checked apart from the timing, from cleared buffers, so that a failed
    // decode cannot pass on the pixels of the case before.
    std::fill(surface.begin(), surface.end(), 0);
    std::fill(reference.begin(), reference.end(), 0);
    DecodePng(png, reference.data(), pitch);
    allSame = allSame && picture::DrawMcg(file.data(), uint32_t(file.size()), nullptr, params, view) == 0 &&
              surface == reference;
    char name[32];
    std::snprintf(name, sizeof name, "mcg '%c'%s", c.type, c.indexed ? " 8-bit" : "");
    std::printf("%-14s %10zu %9.2f %9.2f %8.2f\n", name, file.size(), ms, libpng, libpng / ms);
  }
  std::printf(allSame ? "every picture decoded to libpng's pixels\n" : "PIXELS DIFFER from libpng's\n");
  return allSame ? 0 : 1;
}
