// The graphics device's portable rules: tiling, quads, upload clipping,
// brightness, refresh-rate choice and the DirectX version text.
#include <gtest/gtest.h>

#include <vector>

#include "driver/graphics/brightness.h"
#include "driver/graphics/directx_version.h"
#include "driver/graphics/refresh_rate.h"
#include "driver/graphics/tile_layout.h"
#include "driver/graphics/vertex_shader.h"
#include "driver/math/camera.h"

namespace {

// Shared by the quad tests: texel column x is expected at x - 0.375 and texel row y at -(y -
// 0.375), so the same shift lowers x and raises y.
constexpr float kOffset800x600 = 0.375f;

// One picture size with its flags, and the tile side expected for it under the limits passed in
// the loop below.
struct TileSideCase {
  int32_t width, height;
  uint32_t flags;
  int32_t side;
};

TEST(TileSide, FollowsTheWasteRuleAndTheSingleTileFlags) {
  const TileSideCase cases[] = {
      {800, 600, 0, 128},
      {256, 256, 0, 256},
      {512, 256, 0, 256},
      {100, 50, 0, 64},
      {640, 480, 0, 128},
      {8, 4, 0, 8},
      {100, 100, kTextureSingleTile256, 128},
      {300, 20, kTextureSingleTile256, 256},
      {4, 4, kTextureSingleTile256, 8},
      {1000, 700, kTextureSingleTileMax, 1024},
      // Beyond the device's largest texture, or too big for the memory.
      {3000, 10, kTextureSingleTileMax, 128},
  };
  for (const TileSideCase& c : cases) {
    EXPECT_EQ(ChooseTileSide(c.width, c.height, c.flags, 2048, 64u << 20, 4), c.side)
        << c.width << "x" << c.height << " flags " << std::hex << c.flags;
  }
  // The same picture and flag give 1024 in the table. Only the memory argument differs here, and a
  // 1024 by 1024 tile at 4 bytes a texel would use all of it, so the choice falls back to 128.
  EXPECT_EQ(ChooseTileSide(1000, 700, kTextureSingleTileMax, 2048, 1024 * 1024 * 4, 4), 128);
}

TEST(TileGrid, An800x600PictureHas35TilesWithNarrowLastColumnAndRow) {
  // Partial tiles count as whole ones: 800 / 128 = 6.25 gives 7 columns and 600 / 128 = 4.69 gives
  // 5 rows. The shift is the side's power of two, 2^7 = 128.
  const TileGrid grid = MakeTileGrid(800, 600, 128);
  EXPECT_EQ(grid.columns, 7);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.count, 35);
  EXPECT_EQ(grid.shift, 7);

  const QuadBlock first = TileQuad(grid, 800, 600, 0, kOffset800x600);
  // Strip order: top-left, bottom-left, top-right, bottom-right.
  EXPECT_FLOAT_EQ(first.vertex[0].x, -0.375f);
  // Y grows upwards in quad space, so the picture's top edge lands at -(0 - 0.375) = 0.375 and
  // lower rows are negative.
  EXPECT_FLOAT_EQ(first.vertex[0].y, 0.375f);
  EXPECT_FLOAT_EQ(first.vertex[1].y, -(128 - 0.375f));
  EXPECT_FLOAT_EQ(first.vertex[3].x, 128 - 0.375f);
  EXPECT_FLOAT_EQ(first.vertex[3].u, 1);
  EXPECT_FLOAT_EQ(first.vertex[3].v, 1);
  for (const QuadVertex& v : first.vertex) {
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v.z, 0);
  }

  // Last column shows 32 texels, last row 88.
  const QuadBlock corner = TileQuad(grid, 800, 600, 34, kOffset800x600);
  // Tiles are numbered row by row: 34 = 4 * 7 + 6, which is row 4, column 6. Its origin is
  // therefore 6 * 128 = 768 across and 4 * 128 = 512 down.
  EXPECT_FLOAT_EQ(corner.vertex[0].x, 768 - 0.375f);
  EXPECT_FLOAT_EQ(corner.vertex[0].y, -(512 - 0.375f));
  EXPECT_FLOAT_EQ(corner.vertex[3].x, 800 - 0.375f);
  EXPECT_FLOAT_EQ(corner.vertex[3].y, -(600 - 0.375f));
  EXPECT_FLOAT_EQ(corner.vertex[3].u, 32.0f / 128);
  EXPECT_FLOAT_EQ(corner.vertex[3].v, 88.0f / 128);
}

TEST(TileGrid, ASingleTileShowsOnlyThePicture) {
  const TileGrid grid = MakeTileGrid(100, 100, 128);
  EXPECT_EQ(grid.count, 1);
  const QuadBlock quad = TileQuad(grid, 100, 100, 0, HalfTexelOffset(800, 600));
  // The picture fills 100 of the tile's 128 texels, so the coordinates stop at 100 / 128 = 0.78125
  // and the unused margin is not drawn.
  EXPECT_FLOAT_EQ(quad.vertex[3].u, 0.78125f);
  EXPECT_FLOAT_EQ(quad.vertex[3].v, 0.78125f);
}

TEST(ViewQuad, CutsEachTileToTheRectangle) {
  const TileGrid grid = MakeTileGrid(256, 256, 128);
  // Left, top, right, bottom in picture texels; right and bottom are exclusive.
  const float rect[4] = {100, 20, 200, 150};
  std::vector<QuadBlock> quads;
  for (int i = 0; i < grid.count; ++i) {
    QuadBlock record = TileQuad(grid, 256, 256, i, kOffset800x600);
    record.vertex[2].colour = 0x80FFFFFF;  // views copy the record's colours
    quads.push_back(ViewQuad(grid, rect, i, kOffset800x600, record));
  }
  // Tile 0 (0..128 × 0..128): texels [100, 128) × [20, 128).
  EXPECT_FLOAT_EQ(quads[0].vertex[0].x, 100 - 0.375f);
  EXPECT_FLOAT_EQ(quads[0].vertex[0].y, -(20 - 0.375f));
  EXPECT_FLOAT_EQ(quads[0].vertex[3].x, 128 - 0.375f);
  EXPECT_FLOAT_EQ(quads[0].vertex[3].y, -(128 - 0.375f));
  // Positions stay in picture space, while texture coordinates are measured from the tile's own
  // corner and divided by its side.
  EXPECT_FLOAT_EQ(quads[0].vertex[0].u, 100.0f / 128);
  EXPECT_FLOAT_EQ(quads[0].vertex[0].v, 20.0f / 128);
  // The record's altered colour differs from the white that TileQuad writes, so a view that
  // refilled its colours would fail here.
  EXPECT_EQ(quads[0].vertex[2].colour, 0x80FFFFFFu);
  // Tile 3 (128..256 × 128..256): texels [0, 72) × [0, 22).
  EXPECT_FLOAT_EQ(quads[3].vertex[0].x, 128 - 0.375f);
  EXPECT_FLOAT_EQ(quads[3].vertex[3].x, 200 - 0.375f);
  EXPECT_FLOAT_EQ(quads[3].vertex[3].y, -(150 - 0.375f));
  // Tile 3 begins at (128, 128), so the rectangle's far corner (200, 150) is 200 - 128 = 72 and
  // 150 - 128 = 22 texels into it.
  EXPECT_FLOAT_EQ(quads[3].vertex[3].u, 72.0f / 128);
  EXPECT_FLOAT_EQ(quads[3].vertex[3].v, 22.0f / 128);

  // A tile the rectangle misses gets a quad of no width.
  const float left[4] = {0, 0, 100, 256};
  // Tile 1 starts at x = 128, beyond the rectangle's right edge at 100. Vertices 0 and 2 are the
  // top-left and top-right corners, so equal x values mean nothing is covered.
  const QuadBlock missed = ViewQuad(grid, left, 1, kOffset800x600, quads[1]);
  EXPECT_FLOAT_EQ(missed.vertex[0].x, missed.vertex[2].x);
}

TEST(UploadClip, KeepsOnlyTexelsInBothPictureAndSource) {
  struct Case {
    TexelRect requested;
    int32_t pictureWidth, pictureHeight, sourceWidth, sourceHeight;
    TexelRect expected;
  };
  // Clipping cuts the rectangle without moving it: a request from -50 to 100 becomes 0 to 100,
  // keeping its right edge.
  const Case cases[] = {
      {{0, 0, 800, 600}, 800, 600, 800, 600, {0, 0, 800, 600}},
      {{10, 20, 30, 40}, 800, 600, 800, 600, {10, 20, 30, 40}},
      // Negative origins start at the picture's edge.
      {{-50, -5, 100, 100}, 800, 600, 800, 600, {0, 0, 100, 100}},
      // Past the picture or the source.
      {{700, 500, 900, 700}, 800, 600, 800, 600, {700, 500, 800, 600}},
      {{0, 0, 800, 600}, 800, 600, 400, 300, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    const TexelRect r = ClipUpload(c.requested, c.pictureWidth, c.pictureHeight, c.sourceWidth,
                                   c.sourceHeight);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  // Wholly outside: nothing remains (these once made empty or negative
  // spans and tile indices beyond the picture).
  EXPECT_TRUE(ClipUpload({900, 0, 1000, 10}, 800, 600, 1000, 600).Empty());
  EXPECT_TRUE(ClipUpload({-100, 0, -10, 10}, 800, 600, 800, 600).Empty());
}

TEST(UploadClip, VisitsOnlyTilesThatExist) {
  const TileGrid grid = MakeTileGrid(800, 600, 128);
  // The request clips to columns 0 to 800 and rows 590 to 600. Those rows all lie in tile row 4
  // (590 / 128 = 4), whose tiles run from 4 * 7 = 28 to 34.
  const TexelRect clipped = ClipUpload({-300, 590, 2000, 4000}, 800, 600, 2000, 4000);
  std::vector<int32_t> visited;
  ForEachTileIn(grid, clipped, [&](int32_t i) { visited.push_back(i); });
  EXPECT_EQ(visited, (std::vector<int32_t>{28, 29, 30, 31, 32, 33, 34}));
}

TEST(MaskClip, ANegativeOffsetStartsLaterInThePicture) {
  // x = -10: mask texels from column 10 take source columns from 0.
  const TexelRect r = ClipMaskUpload(-10, 0, 50, 40, 100, 30);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 30);
  // A positive offset leaves the start at 0 and shortens the far end: 50 - 20 = 30 columns. The 40
  // - 5 = 35 rows are still limited by the 30 available.
  const TexelRect shifted = ClipMaskUpload(20, 5, 50, 40, 100, 30);
  EXPECT_EQ(shifted.left, 0);
  EXPECT_EQ(shifted.right, 30);
  EXPECT_EQ(shifted.bottom, 30);
  // An offset of -200 would start at column 200, past the width of 50.
  EXPECT_TRUE(ClipMaskUpload(-200, 0, 50, 40, 100, 30).Empty());
}

TEST(Brightness, FadesToBlackOrToTheColour) {
  struct Case {
    int32_t level;
    uint32_t colour;
    std::array<float, 4> expected;
  };
  // Up to 100 only the fourth value changes, as level / 100, and the colour is ignored. Above 100
  // the colour fades in: level 150 gives a share of 0.5, so red is 0.5 and the fourth value 1 -
  // 0.5. Red is the colour's low byte, so 0xFF8000 yields 0, 128 / 255, 1. Levels outside 0 to 200
  // act like the nearest end.
  const Case cases[] = {
      {100, 0x123456, {0, 0, 0, 1}},
      {0, 0xFFFFFF, {0, 0, 0, 0}},
      {-5, 0xFFFFFF, {0, 0, 0, 0}},
      {50, 0, {0, 0, 0, 0.5f}},
      {150, 0x0000FF, {0.5f, 0, 0, 0.5f}},
      {200, 0xFF8000, {0, 128.0f / 255, 1, 0}},
      {250, 0x0000FF, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::array<float, 4> k = BrightnessConstant(c.level, c.colour);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(k[i], c.expected[i]) << c.level << " " << i;
  }
}

TEST(RefreshRate, Prefers72ThenTheDesktopsRateThenTheHighest) {
  const std::vector<DisplayModeEntry> all = {
      {800, 600, 32, 60}, {800, 600, 32, 72}, {800, 600, 32, 85}, {1024, 768, 32, 72}};
  // 72 wins although the desktop runs at 60 and 85 is available.
  EXPECT_EQ(ChooseRefreshRate(all, 800, 600, 32, 60), 72u);
  const std::vector<DisplayModeEntry> no72 = {{800, 600, 32, 60}, {800, 600, 32, 85}};
  EXPECT_EQ(ChooseRefreshRate(no72, 800, 600, 32, 60), 60u);
  // The desktop's 75 is not listed for this mode, so the highest rate is taken.
  EXPECT_EQ(ChooseRefreshRate(no72, 800, 600, 32, 75), 85u);
  const std::vector<DisplayModeEntry> only85 = {{800, 600, 32, 85}, {800, 600, 16, 72}};
  // The 72 entry has 16 bits, not 32, so it does not count: size and depth must both match.
  EXPECT_EQ(ChooseRefreshRate(only85, 800, 600, 32, 60), 85u);
  // Zero means that no entry matches the mode.
  EXPECT_EQ(ChooseRefreshRate(only85, 640, 480, 32, 60), 0u);
}

TEST(DirectXVersion, SplitsAtDots) {
  struct Case {
    const char* text;
    int32_t expected[4];
  };
  // Parts are read as decimal despite leading zeros, an empty part between dots is skipped rather
  // than stored as 0, and parts after the fourth are dropped.
  const Case cases[] = {
      {"4.09.00.0904", {4, 9, 0, 904}},
      {"4.09.00", {4, 9, 0, 0}},
      {"4..9", {4, 9, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Filled with a value no case expects, so a part the parser leaves unwritten shows up as a
    // failure.
    int32_t parts[4] = {7, 7, 7, 7};
    ParseDirectXVersion(c.text, parts);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i], c.expected[i]) << c.text << " part " << i;
  }
}

TEST(VertexShader, IsAVersion11StreamOfDeclarationsAndArithmetic) {
  const std::vector<uint32_t> tokens = VertexShaderTokens();
  // An assertion that ends the test, because front() and back() are undefined on an empty vector.
  ASSERT_GE(tokens.size(), 2u);
  EXPECT_EQ(tokens.front(), 0xFFFE0101u);
  EXPECT_EQ(tokens.back(), 0x0000FFFFu);
  // Walk the instructions by their operand counts; every one must be known
  // and read at most one constant register.
  size_t i = 1;
  int declarations = 0;
  while (tokens[i] != 0x0000FFFF) {
    const uint32_t opcode = tokens[i] & 0xFFFF;
    int operands = 0;
    switch (opcode) {
      case 1: operands = 2; break;   // mov
      case 4: operands = 4; break;   // mad
      case 5: operands = 3; break;   // mul
      case 31: operands = 2; ++declarations; break;  // dcl
      // FAIL leaves the test at once; without a known operand count the walk could not find the
      // next instruction.
      default: FAIL() << "unexpected opcode " << opcode << " at token " << i;
    }
    // Keeps the operand reads below inside the stream.
    ASSERT_LT(i + operands, tokens.size());
    if (opcode != 31) {
      int constants = 0;
      uint32_t constant = ~0u;
      // Operand 1 is the destination, so the sources start at 2.
      for (int k = 2; k <= operands; ++k) {
        const uint32_t t = tokens[i + k];
        // The register type is split: bits 28 to 30 hold its low three bits and bits 11 to 12 its
        // upper two. Type 2 is a constant register, numbered by the low 11 bits; 0xA0E40001, for
        // example, is constant 1.
        const uint32_t type = (t >> 28 & 7) | (t >> 8 & 0x18);
        // Reading the same constant twice in a row counts once. The initial ~0u cannot equal an
        // 11-bit number, so the first constant is always counted.
        if (type == 2 && (t & 0x7FF) != constant) {
          ++constants;
          constant = t & 0x7FF;
        }
      }
      EXPECT_LE(constants, 1) << "instruction at token " << i;
    }
    // Steps over the instruction token and its operands.
    i += 1 + operands;
  }
  EXPECT_EQ(declarations, 3);
  // The walk must stop on the last token, which shows that no end token came earlier.
  EXPECT_EQ(i, tokens.size() - 1);
}

}  // namespace
