// The picture decoders against the writers: every .mcg type and depth in one
// table of round trips, clipping, colour keys, the alpha companion, the .acd
// level codes, .mca frames, and damaged files that must fail inside the
// surface's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "codecs/image/acd_decoder.h"
#include "codecs/image/decode_job.h"
#include "codecs/image/lzss_stream.h"
#include "codecs/image/mca_image.h"
#include "codecs/image/picture_layout.h"
#include "codecs/image/picture_requests.h"
#include "codecs/image/writer/picture_writer.h"
#include "codecs/merge/range_decoder.h"
#include "codecs/merge/range_model.h"
#include "codecs/merge/range_plane_loop.h"
#include "codecs/merge/writer/range_encoder.h"
#include "tests/codecs/image/picture_fixture.h"
#include "tests/support/coder_vectors.h"
#include "tests/support/small_planes.h"

namespace {

using picturetest::Argb;
using picturetest::GuardedSurface;
using picturetest::kBackground;
using picturetest::MakeImage;
using picturetest::Params;
using Bytes = std::vector<uint8_t>;

struct Variant {
  uint8_t type;
  bool indexed;
  uint8_t scramble;  // key of '/', '1', '0', '2'
};

// Every type in every depth it has, the scrambling types with and without key.
const Variant kVariants[] = {
    {'.', false, 0}, {'.', true, 0},    {'/', false, 0}, {'/', true, 0x5A}, {'/', false, 0x91},
    {'1', false, 0}, {'1', true, 0},    {'1', false, 0x33}, {'0', false, 0}, {'0', false, 0x77},
    {'2', false, 0}, {'2', false, 0xC4}, {'3', false, 0}, {'4', false, 0}, {'5', false, 0},
    {'6', false, 0}, {'7', false, 0},    {'8', false, 0},
};

std::string Name(const Variant& v) {
  return std::string("type '") + char(v.type) + "'" + (v.indexed ? " 8-bit" : "") +
         (v.scramble ? " key " + std::to_string(v.scramble) : "");
}

Bytes Mcg(const picturewriter::RgbaImage& image, const Variant& v, std::optional<uint32_t> key = {}) {
  picturewriter::McgOptions options;
  options.type = v.type;
  options.indexed = v.indexed;
  options.key = v.scramble;
  options.colourKey = key;
  return picturewriter::WriteMcg(image, options);
}

int Draw(const Bytes& file, GuardedSurface& surface, DecodeParams params, const picture::AcdPicture* alpha = nullptr) {
  return picture::DrawMcg(file.data(), uint32_t(file.size()), alpha, params, surface.View());
}

picture::AcdPicture Companion(const picturewriter::RgbaImage& image) {
  const Bytes acd = picturewriter::WriteAcd(image);
  picture::AcdPicture out;
  EXPECT_TRUE(picture::DecodeAcd(acd.data(), uint32_t(acd.size()), &out));
  return out;
}

// A 7x5 picture in every type decodes to its pixels: opaque, with the
// companion's alpha where the type takes it, and keyed pixels left alone.
TEST(PictureRoundTrip, EveryTypeAndDepth) {
  const auto image = MakeImage(7, 5);
  const picture::AcdPicture alpha = Companion(image);
  const uint32_t keyColour = picturetest::Rgb(image, 0, 0);
  for (const Variant& v : kVariants) {
    for (int mode = 0; mode < 3; ++mode) {  // plain, with companion, colour-keyed
      SCOPED_TRACE(Name(v) + " mode " + std::to_string(mode));
      const Bytes file = Mcg(image, v, mode == 2 ? std::optional<uint32_t>(keyColour) : std::nullopt);
      GuardedSurface surface(9, 6);
      ASSERT_EQ(Draw(file, surface, Params(1, 1, v.scramble), mode == 1 ? &alpha : nullptr), 0);
      const bool withAlpha = mode == 1 && picture::TypeTakesAlpha(v.type);
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
          const bool keyed = mode == 2 && picturetest::Rgb(image, x, y) == keyColour;
          ASSERT_EQ(surface.At(x + 1, y + 1), keyed ? kBackground : Argb(image, x, y, withAlpha))
              << "pixel " << x << "," << y;
        }
      EXPECT_TRUE(surface.UntouchedOutside(1, 1, 8, 6));
      EXPECT_TRUE(surface.GuardsIntact());
    }
  }
}

// Noise pictures whose planes hold 32, 64 or 128 bytes: small totals, where
// the range coder's unit wraps.
TEST(PictureRoundTrip, SmallCodedPlanes) {
  const std::pair<int32_t, int32_t> kSizes[] = {{8, 4}, {8, 8}, {16, 8}};
  for (const auto& [width, height] : kSizes)
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " seed " + std::to_string(seed));
      picturewriter::RgbaImage image{width, height, coder_vectors::LcgBytes(size_t(width) * height * 4, seed)};
      const Bytes file = Mcg(image, {'0', false, 0});
      GuardedSurface surface(width, height);
      ASSERT_EQ(Draw(file, surface, Params()), 0);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) ASSERT_EQ(surface.At(x, y), Argb(image, x, y, false));
    }
}

// Where a coded-planes file's third plane starts: its table, then its coded bytes.
size_t ThirdPlaneAt(const Bytes& file, int32_t width, int32_t height) {
  size_t pos = 64 + 4 * picture::ReadU32(file.data() + picture::mcg::kPaletteEntries);
  Bytes plane(size_t(width) * size_t(height));
  for (int i = 0; i < 2; ++i) {
    const int32_t used = DecodePlane(file.data() + pos, file.data() + pos + kRangeTableBytes,
                                     uint32_t(file.size() - pos - kRangeTableBytes), plane.data(),
                                     uint32_t(plane.size()));
    EXPECT_GE(used, 0);
    pos += kRangeTableBytes + size_t(std::max(used, 0));
  }
  return pos;
}

// Whether the third plane's total takes the decoding loop that runs the
// colour pass beside it (larger totals transform after the decoding).
bool ColourPassBesideThirdPlane(const Bytes& file, int32_t width, int32_t height) {
  RangeModel counts;
  counts.Build(file.data() + ThirdPlaneAt(file, width, height));
  return counts.total && 0x10000 / counts.total >= range_detail::kSmallTotalStep;
}

// The planes are predicted two rows at a time, with the first row, a lone
// last row and the first and last columns apart: pictures of every small
// shape of the transform types decode to their pixels. Noise makes large
// plane totals, the few colours of MakeImage small ones, with which the pass
// runs beside the last plane's decoding, several pairs of rows behind it in
// the taller shapes.
TEST(PictureRoundTrip, TransformShapes) {
  const std::pair<int32_t, int32_t> kSizes[] = {{1, 1}, {1, 4}, {2, 1}, {2, 2}, {2, 3},  {3, 4},  {5, 3},
                                                {4, 6}, {9, 7}, {1, 9}, {2, 11}, {16, 13}, {33, 8}, {40, 17}};
  for (const auto& [width, height] : kSizes)
    for (uint8_t type : {'0', '7'})
      for (bool noise : {true, false}) {
        SCOPED_TRACE(std::string("type '") + char(type) + "' " + std::to_string(width) + "x" +
                     std::to_string(height) + (noise ? " noise" : " few colours"));
        const picturewriter::RgbaImage image =
            noise ? picturewriter::RgbaImage{width, height, coder_vectors::LcgBytes(size_t(width) * height * 4, 77)}
                  : MakeImage(width, height, 3);
        const Bytes file = Mcg(image, {type, false, 0});
        if (type == '0' && !noise) {
          EXPECT_TRUE(ColourPassBesideThirdPlane(file, width, height));
        }
        GuardedSurface surface(width, height);
        ASSERT_EQ(Draw(file, surface, Params()), 0);
        for (int32_t y = 0; y < height; ++y)
          for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(surface.At(x, y), Argb(image, x, y, false)) << x << "," << y;
        EXPECT_TRUE(surface.GuardsIntact());
      }
}

TEST(PictureRoundTrip, ExtraHeaderBytesAndCompanionOfAnotherSize) {
  const auto image = MakeImage(7, 5, 3);
  picturewriter::McgOptions options;
  options.type = '6';
  options.extraBytes = true;
  const Bytes file = picturewriter::WriteMcg(image, options);
  const picture::AcdPicture other = Companion(MakeImage(7, 4));
  GuardedSurface surface(7, 5);
  ASSERT_EQ(Draw(file, surface, Params(), &other), 0);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) ASSERT_EQ(surface.At(x, y), Argb(image, x, y, false));
}

// Drawn at (790, 590) on 800x600 only the 10x10 corner changes; at x = -10
// the picture's eleventh column lands on the left edge.
TEST(PictureRoundTrip, ClippedToTheSurface) {
  const auto image = MakeImage(16, 12, 5);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(Name(v));
    const Bytes file = Mcg(image, v);
    GuardedSurface screen(800, 600);
    ASSERT_EQ(Draw(file, screen, Params(790, 590, v.scramble)), 0);
    EXPECT_TRUE(screen.UntouchedOutside(790, 590, 800, 600));
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(screen.At(790 + x, 590 + y), Argb(image, x, y, false));
    EXPECT_TRUE(screen.GuardsIntact());

    GuardedSurface strip(20, 14);
    ASSERT_EQ(Draw(file, strip, Params(-10, 2, v.scramble)), 0);
    EXPECT_TRUE(strip.UntouchedOutside(0, 2, 6, 14));
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(strip.At(x, y + 2), Argb(image, x + 10, y, false));
    EXPECT_TRUE(strip.GuardsIntact());
  }
}

TEST(PictureRequests, SourceRectangleAndRefusals) {
  const auto image = MakeImage(16, 12, 9);
  // The LZSS writer (with and without padded rows) and both plane writers.
  for (uint8_t type : {'5', '1', '0', '7'}) {
    SCOPED_TRACE(std::string("type '") + char(type) + "'");
    const Bytes picture = Mcg(image, {type, false, 0});
    GuardedSurface surface(20, 20);
    DecodeParams part = Params(2, 3);
    part.width = 4;
    part.height = 5;
    part.sourceX = 6;
    part.sourceY = 7;
    ASSERT_EQ(Draw(picture, surface, part), 0);
    EXPECT_TRUE(surface.UntouchedOutside(2, 3, 6, 8));
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(surface.At(2 + x, 3 + y), Argb(image, 6 + x, 7 + y, false));

    // A negative source corner leaves the part before the picture untouched.
    GuardedSurface before(20, 20);
    DecodeParams negative = Params(3, 4);
    negative.sourceX = -2;
    negative.sourceY = -3;
    negative.width = 5;
    negative.height = 6;
    ASSERT_EQ(Draw(picture, before, negative), 0);
    EXPECT_TRUE(before.UntouchedOutside(5, 7, 8, 10));
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 3; ++x) ASSERT_EQ(before.At(5 + x, 7 + y), Argb(image, x, y, false));
    EXPECT_TRUE(before.GuardsIntact());

    // A rectangle wholly above the picture draws nothing.
    GuardedSurface above(20, 20);
    negative.sourceY = -8;
    negative.height = 5;
    EXPECT_EQ(Draw(picture, above, negative), 0);
    EXPECT_TRUE(above.UntouchedOutside(0, 0, 0, 0));
  }

  const Bytes file = Mcg(image, {'5', false, 0});
  GuardedSurface small(8, 8);
  EXPECT_EQ(Draw(file, small, Params(8, 0)), -1);   // outside the surface
  EXPECT_EQ(Draw(file, small, Params(-16, 0)), -1); // nothing left
  DecodeParams wide = Params();
  wide.width = 17;
  GuardedSurface big(40, 40);
  EXPECT_EQ(Draw(file, big, wide), -1);             // wider than the picture
  for (uint32_t flags : {0x4u, 0x10000u, 0x100u, 0u}) {
    GuardedSurface other(20, 20, flags);
    EXPECT_EQ(Draw(file, other, Params()), -1) << flags;  // not 4-byte pixels
    EXPECT_TRUE(other.UntouchedOutside(0, 0, 0, 0));
  }
  EXPECT_TRUE(small.UntouchedOutside(0, 0, 0, 0) && big.UntouchedOutside(0, 0, 0, 0));
}

// Every prefix class of a file fails without a byte written outside the
// surface; flipped bytes never write outside either.
TEST(PictureDamage, TruncatedAndCorruptFilesStayInside) {
  const auto image = MakeImage(7, 5, 11);
  std::mt19937 random(7);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(Name(v));
    const Bytes file = Mcg(image, v);
    const size_t header = 64 + 4 * picture::ReadU32(file.data() + picture::mcg::kPaletteEntries);
    for (size_t length : {size_t(0), size_t(63), header, header + 1, header + (file.size() - header) / 2,
                          file.size() - 2}) {
      Bytes cut(file.begin(), file.begin() + std::min(length, file.size()));
      GuardedSurface surface(7, 5);
      // The key stream of scrambled data depends on its length: a cut file
      // descrambles into other bytes, which may still make pixels.
      const int result = Draw(cut, surface, Params(0, 0, v.scramble));
      if (!v.scramble || length <= header + 1) {
        EXPECT_EQ(result, -1) << "length " << length;
      }
      EXPECT_TRUE(surface.GuardsIntact());
    }
    for (int round = 0; round < 200; ++round) {
      Bytes damaged = file;
      for (int n = 0; n < 3; ++n) damaged[header + random() % (file.size() - header)] ^= uint8_t(1 + random() % 255);
      GuardedSurface surface(7, 5);
      Draw(damaged, surface, Params(0, 0, v.scramble));
      ASSERT_TRUE(surface.GuardsIntact());
    }
    Bytes badType = file;
    badType[picture::mcg::kType] = '9';
    GuardedSurface surface(7, 5);
    EXPECT_EQ(Draw(badType, surface, Params()), -1);
  }
}

// Coded bytes cut inside the third plane, where the colour pass runs beside
// the decoding: the file fails, and the rows written before are whole rows of
// the right pixels, from the top. A rectangle of the top rows, complete
// before the cut, fails as well: every plane is decoded to its end.
TEST(PictureDamage, CutInsideTheLastPlaneWritesOnlyWholeRows) {
  const int32_t width = 24, height = 15;
  const auto image = MakeImage(width, height, 7);
  for (uint8_t type : {'0', '2'}) {
    SCOPED_TRACE(std::string("type '") + char(type) + "'");
    const Bytes file = Mcg(image, {type, false, 0});
    ASSERT_TRUE(ColourPassBesideThirdPlane(file, width, height));
    const size_t coded = ThirdPlaneAt(file, width, height) + kRangeTableBytes;
    for (size_t length : {coded + 2, coded + (file.size() - coded) / 4, coded + (file.size() - coded) / 2,
                          coded + (file.size() - coded) * 3 / 4, file.size() - 2}) {
      SCOPED_TRACE("length " + std::to_string(length));
      const Bytes cut(file.begin(), file.begin() + length);
      GuardedSurface surface(width, height);
      EXPECT_EQ(Draw(cut, surface, Params()), -1);
      EXPECT_TRUE(surface.GuardsIntact());
      int32_t written = 0;
      while (written < height && surface.At(0, written) != kBackground) ++written;
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          ASSERT_EQ(surface.At(x, y), y < written ? Argb(image, x, y, false) : kBackground) << x << "," << y;

      GuardedSurface top(width, 4);
      DecodeParams rows = Params();
      rows.height = 4;
      EXPECT_EQ(Draw(cut, top, rows), -1);
      EXPECT_TRUE(top.GuardsIntact());
    }
  }
}

// A wrong non-zero key gives other pixels or a refusal, never a crash.
TEST(PictureDamage, WrongKeyGivesOtherPixels) {
  const auto image = MakeImage(7, 5, 13);
  for (const Variant& v : kVariants) {
    if (!v.scramble) continue;
    SCOPED_TRACE(Name(v));
    const Bytes file = Mcg(image, v);
    GuardedSurface surface(7, 5);
    if (Draw(file, surface, Params(0, 0, v.scramble ^ 0x01)) == 0) {
      bool differs = false;
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) differs = differs || surface.At(x, y) != Argb(image, x, y, false);
      EXPECT_TRUE(differs);
    }
    EXPECT_TRUE(surface.GuardsIntact());
  }
}

Bytes AcdFromBits(const std::string& bits, int32_t width, int32_t height) {
  Bytes packed((bits.size() + 7) / 8);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') packed[i / 8] |= uint8_t(0x80 >> (i % 8));
  const Bytes lzss = picturewriter::LzssEncode(packed.data(), packed.size());
  Bytes file(picture::acd::kData, 0);
  picture::WriteU32(&file[picture::acd::kPackedLength], uint32_t(lzss.size()));
  picture::WriteU32(&file[picture::acd::kBitCount], uint32_t(bits.size()));
  picture::WriteU32(&file[picture::acd::kWidth], uint32_t(width));
  picture::WriteU32(&file[picture::acd::kHeight], uint32_t(height));
  file.insert(file.end(), lzss.begin(), lzss.end());
  return file;
}

TEST(AcdPictures, LevelCodes) {
  struct Case {
    const char* bits;
    int32_t width;
    bool ok;
    std::vector<uint8_t> values;
  };
  const Case cases[] = {
      {"0" "11" "100000001" "101100011", 4, true, {0, 255, 5, 255}},
      {"101100100", 1, false, {}},  // level 100
      {"1000000", 1, false, {}},    // the seven bits cut short
      {"0", 2, false, {}},          // fewer bits than pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const Bytes file = AcdFromBits(c.bits, c.width, 1);
    picture::AcdPicture out;
    ASSERT_EQ(picture::DecodeAcd(file.data(), uint32_t(file.size()), &out), c.ok);
    if (c.ok) {
      EXPECT_EQ(out.values, c.values);
    }
  }
  EXPECT_EQ(picture::AcdLevel(0), 0);
  EXPECT_EQ(picture::AcdLevel(1), 5);
  EXPECT_EQ(picture::AcdLevel(99), 255);
}

// .acd writes only alpha bytes, cut to the surface and to the picture.
TEST(AcdPictures, AlphaIntoSurfaceIsClipped) {
  const auto image = MakeImage(8, 8, 17);
  const Bytes file = picturewriter::WriteAcd(image);
  GuardedSurface surface(10, 10);
  DecodeParams params = Params(5, 4);
  params.width = 8;
  params.height = 8;
  ASSERT_EQ(picture::DrawAcd(file.data(), uint32_t(file.size()), params, surface.View()), 0);
  EXPECT_TRUE(surface.GuardsIntact());
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool inside = x >= 5 && y >= 4;
      const uint32_t expected = inside ? (kBackground & 0xFFFFFF) | (Argb(image, x - 5, y - 4, true) & 0xFF000000)
                                       : kBackground;
      ASSERT_EQ(surface.At(x, y), expected) << x << "," << y;
    }
  GuardedSurface narrow(7, 10);
  EXPECT_EQ(picture::DrawAcd(file.data(), uint32_t(file.size()), Params(), narrow.View()), -1);
  GuardedSurface alphaOnly(10, 10, 0x10000);
  EXPECT_EQ(picture::DrawAcd(file.data(), uint32_t(file.size()), Params(), alphaOnly.View()), -1);
  EXPECT_TRUE(alphaOnly.UntouchedOutside(0, 0, 0, 0));
  for (size_t length : {size_t(20), size_t(28), file.size() - 1}) {
    GuardedSurface cut(10, 10);
    EXPECT_EQ(picture::DrawAcd(file.data(), uint32_t(length), Params(), cut.View()), -1) << length;
    EXPECT_TRUE(cut.GuardsIntact());
  }
}

struct McaVariant {
  uint8_t type;
  uint32_t bias;
  uint8_t key;
  bool indexed;
};

const McaVariant kMcaVariants[] = {
    {'.', 0, 0, false}, {'.', 1, 0x21, true}, {'/', 0, 0, true},   {'/', 1, 0x42, false},
    {'1', 1, 0x63, false}, {'0', 0, 0, false}, {'2', 1, 0x84, false}, {'3', 0, 0, false},
    {'3', 1, 0xA5, false}, {'5', 0, 0, false}, {'5', 1, 0xC6, false}, {'7', 1, 0xE7, false},
};

std::vector<picturewriter::McaFrameInput> Frames() {
  std::vector<picturewriter::McaFrameInput> frames;
  for (int i = 0; i < 3; ++i) {
    picturewriter::McaFrameInput frame;
    frame.image = MakeImage(5 + i, 3 + i, uint32_t(20 + i));
    frame.x = i;
    frame.y = 2 * i;
    frames.push_back(frame);
  }
  frames[1].colourKey = picturetest::Rgb(frames[1].image, 0, 0);
  return frames;
}

TEST(McaPictures, FramesRoundTrip) {
  const auto frames = Frames();
  for (const McaVariant& v : kMcaVariants) {
    SCOPED_TRACE(std::string("type '") + char(v.type) + "' bias " + std::to_string(v.bias));
    const Bytes file = picturewriter::WriteMca(frames, {v.type, v.bias, v.key, v.indexed});
    int32_t width, height, bits;
    ASSERT_TRUE(picture::ReadMcaSize(file.data(), uint32_t(file.size()), &width, &height, &bits));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    picture::McaImage mca(file, v.key);
    ASSERT_TRUE(mca.Valid());
    ASSERT_EQ(mca.FrameCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      const auto& expected = frames[i];
      GuardedSurface surface(12, 12);
      ASSERT_EQ(mca.DrawFrame(i, expected.x + 1, expected.y + 1, surface.View()), 0);
      for (int32_t y = 0; y < expected.image.height; ++y)
        for (int32_t x = 0; x < expected.image.width; ++x) {
          const bool keyed = expected.colourKey && picturetest::Rgb(expected.image, x, y) == *expected.colourKey;
          ASSERT_EQ(surface.At(expected.x + 1 + x, expected.y + 1 + y), keyed ? kBackground : Argb(expected.image, x, y, false));
        }
      EXPECT_TRUE(surface.UntouchedOutside(expected.x + 1, expected.y + 1, expected.x + 1 + expected.image.width,
                                           expected.y + 1 + expected.image.height));
      EXPECT_EQ(mca.DrawFrame(i, 12 - expected.image.width + 1, 0, surface.View()), -1);  // past the right edge
      EXPECT_TRUE(surface.GuardsIntact());
    }
    EXPECT_EQ(mca.DrawFrame(3, 0, 0, GuardedSurface(12, 12).View()), -1);
    if (v.key) {
      picture::McaImage wrong(file, uint8_t(v.key ^ 0x10));
      GuardedSurface surface(12, 12);
      if (wrong.Valid()) {
        for (uint32_t i = 0; i < 3; ++i) wrong.DrawFrame(i, 0, 0, surface.View());
      }
      EXPECT_TRUE(surface.GuardsIntact());
    }
  }
}

TEST(McaPictures, DamagedFilesAndAlphaFrames) {
  const Bytes file = picturewriter::WriteMca(Frames(), {'3', 0, 0, false});
  // A frame whose type selects an alpha writer: '3' + 1 is '4'.
  const uint32_t first = picture::ReadU32(&file[picture::mca::kPalette + 4 * picture::ReadU32(&file[24])]);
  Bytes alphaFrame = file;
  alphaFrame[first + picture::mca::kFrameType] += 1;
  picture::McaImage withAlpha(alphaFrame, 0);
  ASSERT_TRUE(withAlpha.Valid());
  GuardedSurface surface(12, 12);
  EXPECT_EQ(withAlpha.DrawFrame(0, 0, 0, surface.View()), -1);
  EXPECT_TRUE(surface.UntouchedOutside(0, 0, 0, 0));

  Bytes badType = file;
  badType[first + picture::mca::kFrameType] = 20;
  EXPECT_FALSE(picture::McaImage(badType, 0).Valid());
  Bytes noData = file;
  picture::WriteU32(&noData[first + picture::mca::kFrameDataSize], 0);
  EXPECT_FALSE(picture::McaImage(noData, 0).Valid());
  for (size_t length : {size_t(10), size_t(48), size_t(first + 10), file.size() - 1})
    EXPECT_FALSE(picture::McaImage(Bytes(file.begin(), file.begin() + length), 0).Valid()) << length;
  Bytes noFrames = file;
  picture::WriteU32(&noFrames[picture::mca::kFrameCount], 0);
  EXPECT_FALSE(picture::McaImage(noFrames, 0).Valid());
}

Bytes Unpack(const Bytes& packed) {
  Bytes out;
  picture::LzssDecode(packed.data(), uint32_t(packed.size()), [&](uint8_t b) {
    out.push_back(b);
    return true;
  });
  return out;
}

TEST(PictureStreams, LzssAndPlaneCoderRoundTrips) {
  std::mt19937 random(3);
  std::vector<Bytes> inputs = {{}, {42}, Bytes(5000, 7), Bytes(300, 0)};
  Bytes text;
  for (int i = 0; i < 9000; ++i) text.push_back(uint8_t("picture rows repeat "[i % 20] + (i / 4096)));
  inputs.push_back(text);
  Bytes noise(6000);
  for (uint8_t& b : noise) b = uint8_t(random());
  inputs.push_back(noise);
  // Every count scaled to near 255: a total near 65280, where the range
  // coder's units are small and its position guesses often miss.
  Bytes wide(90000);
  for (uint8_t& b : wide) b = uint8_t(random() % 256);
  inputs.push_back(wide);
  for (const Bytes& input : small_planes::Inputs(40)) inputs.push_back(input);
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_EQ(Unpack(picturewriter::LzssEncode(input.data(), input.size())), input);
    if (input.empty()) continue;
    const Bytes coded = RangeEncodePlane(input.data(), input.size());
    Bytes out(input.size());
    EXPECT_EQ(DecodePlane(coded.data(), coded.data() + 256, uint32_t(coded.size() - 256), out.data(),
                          uint32_t(out.size())),
              int32_t(coded.size() - 256));
    EXPECT_EQ(out, input);
  }
  // One flag byte 0x00 and the word EE FF: 18 zeros from the ring.
  EXPECT_EQ(Unpack({0x00, 0xEE, 0xFF}), Bytes(18, 0));
}

}  // namespace
