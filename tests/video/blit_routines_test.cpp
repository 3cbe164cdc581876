/*
 * Runs the 32-bit copy, blend, enlarge and reduce routines, and the planner that chooses between
 * zooms, on small pictures in memory. Copies and blends are compared with plain per-pixel loops
 * that read from a separate copy of the picture. Zoom tests first ask PlanStretch for a plan, then
 * hand its width, height and zoomed size to the routine and check pixels whose values can be
 * worked out by hand. The routines write straight into a Picture, so expected pictures are built
 * from copies made before the call.
 */
#include "video/blit/blit_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/kernels/cpu_level.h"
#include "video/blit/stretch_plan.h"

namespace {

// A 32-bit picture whose rows are exactly width pixels, so a read past the
// last column or row leaves the buffer (caught by the sanitizers).
struct Picture {
  // The pitch is in bytes, as the routines take it, so indexing by pixel divides it by 4.
  int32_t width, height, pitch;
  std::vector<uint32_t> pixels;
  // A pitchPixels of 0 means rows exactly as wide as the picture. The pitch is declared before the
  // pixels and so is ready when the buffer is sized from it. Pixels start at zero, which later
  // tests use to see that a pixel was not written.
  Picture(int32_t w, int32_t h, int32_t pitchPixels = 0)
      : width(w), height(h), pitch((pitchPixels ? pitchPixels : w) * 4),
        pixels(size_t(pitch / 4) * h) {}
  uint32_t& At(int32_t x, int32_t y) { return pixels[size_t(y) * (pitch / 4) + x]; }
  // The block starts at pixel (x, y) but keeps the pitch of the whole picture, so stepping by it
  // reaches the same column one row down. It carries no size; width and height are passed to the
  // routine separately.
  PixelBlock32 Block(int32_t x = 0, int32_t y = 0) {
    return {reinterpret_cast<uint8_t*>(&At(x, y)), pitch};
  }
  ConstPixelBlock32 Source(int32_t x = 0, int32_t y = 0) {
    return {reinterpret_cast<const uint8_t*>(&At(x, y)), pitch};
  }
  // The multiplier is odd, so different indexes give different 32-bit products, and the XOR keeps
  // them different. Each pixel of a picture is therefore unique, and one fetched from the wrong
  // place shows up in a comparison.
  void FillPattern(uint32_t seed) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = uint32_t(i * 2654435761u) ^ seed;
    }
  }
};

// Tests that loop over this table call the routines directly, so the choice SelectCopy32 makes
// plays no part in them.
const Copy32Routine kCopies[] = {Copy32Plain, Copy32Mmx, Copy32Streaming};

TEST(Copy32, EveryVariantCopiesTheSamePixelsAtOddOffsetsAndWidths) {
  // The largest case, width 33 at x 3, reads columns 3 to 35 and writes columns 5 to 37, inside
  // the 64 columns of both pictures.
  for (int32_t width : {1, 2, 3, 7, 8, 33}) {
    for (int32_t x : {0, 1, 3}) {
      Picture source(64, 9);
      source.FillPattern(0x5A5A5A5A);
      Picture expected(64, 9);
      expected.FillPattern(0x01020304);
      // Targets start from this non-zero pattern and are compared as whole pictures, so a write
      // beside the rectangle fails the test just as a wrong pixel inside it does.
      Picture reference = expected;
      for (int32_t row = 0; row < 5; ++row) {
        std::memcpy(&expected.At(x + 2, row + 1), &source.At(x, row + 2), size_t(width) * 4);
      }
      for (Copy32Routine copy : kCopies) {
        Picture target = reference;
        copy(target.Block(x + 2, 1), source.Source(x, 2), width, 5);
        EXPECT_EQ(target.pixels, expected.pixels) << "width " << width << " x " << x;
      }
    }
  }
}

TEST(Copy32, SelectionFollowsTheCpuLevel) {
  EXPECT_EQ(SelectCopy32(kCpuLevelPlain), Copy32Plain);
  EXPECT_EQ(SelectCopy32(kCpuLevelMmx), Copy32Mmx);
  EXPECT_EQ(SelectCopy32(kCpuLevelSse), Copy32Streaming);
  EXPECT_EQ(SelectCopy32(kCpuLevelSse2), Copy32Streaming);
}

// A surface blitted onto itself gives what copying from an untouched copy of
// it gives, in every direction and with every routine.
TEST(Copy32, OverlappingRectanglesOfOneSurfaceCopyAsFromAnUntouchedSource) {
  // A 100x50 rectangle moves by at most 10 pixels inside 120x60, so source and destination overlap
  // in each case. Moving right by 10 shows the danger: column 10 receives column 0, and a plain
  // left-to-right loop would then fill column 20 from the column 10 it has just overwritten. The
  // last move goes left and down at once, so the two axes ask for opposite orders.
  struct Move { int32_t sx, sy, dx, dy; };
  const Move moves[] = {{0, 0, 10, 0}, {10, 0, 0, 0}, {0, 0, 0, 3}, {0, 3, 0, 0},
                        {5, 5, 8, 7}, {8, 7, 5, 5}, {3, 4, 1, 6}};
  for (const Move& m : moves) {
    Picture original(120, 60);
    original.FillPattern(0xC0FFEE00);
    Picture expected = original;
    // The loops read from this second copy and write to the other, so their own order cannot
    // affect the expected result.
    Picture untouched = original;
    for (int32_t row = 0; row < 50; ++row) {
      for (int32_t i = 0; i < 100; ++i) {
        expected.At(m.dx + i, m.dy + row) = untouched.At(m.sx + i, m.sy + row);
      }
    }
    for (Copy32Routine copy : kCopies) {
      Picture surface = original;
      CopyPixels32(copy, surface.Block(m.dx, m.dy), surface.Source(m.sx, m.sy), 100, 50);
      EXPECT_EQ(surface.pixels, expected.pixels) << m.sx << "," << m.sy << " -> " << m.dx << "," << m.dy;
    }
    Picture blended = original;
    // The expected blend below uses BlendPixel32 for each pixel, so this part checks the order of
    // reads and writes in the overlap. The arithmetic itself is checked by the case table of the
    // next test.
    AlphaBlend32(blended.Block(m.dx, m.dy), blended.Source(m.sx, m.sy), 100, 50);
    Picture blendExpected = original;
    for (int32_t row = 0; row < 50; ++row) {
      for (int32_t i = 0; i < 100; ++i) {
        uint32_t& d = blendExpected.At(m.dx + i, m.dy + row);
        d = BlendPixel32(d, untouched.At(m.sx + i, m.sy + row));
      }
    }
    EXPECT_EQ(blended.pixels, blendExpected.pixels);
  }
}

TEST(AlphaBlend32, BlendsByTheSourceAlphaAndKeepsTheDestinationAlpha) {
  struct Case { uint32_t destination, source, expected; };
  // The values fit a division by 256 and not by 255: opaque white over black gives 255 * 255 / 256
  // = 254, or 0xFE, and alpha 0x80 gives 255 * 128 / 256 = 127, or 0x7F.
  const Case cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0xFFFEFEFE},  // opaque white over black
      {0xFFFFFFFF, 0xFF000000, 0xFF000000},  // opaque black over white
      {0xFF000000, 0x80FFFFFF, 0xFF7F7F7F},  // half white over black
      {0x12345678, 0x00ABCDEF, 0x12345678},  // transparent source
      {0x40FFFFFF, 0xFF000000, 0x40000000},  // destination alpha kept
  };
  for (const Case& c : cases) {
    // Three equal pixels make an odd width, so a row cannot be handled in pairs alone, and each of
    // them has to give the same answer.
    Picture destination(3, 1), source(3, 1);
    for (int i = 0; i < 3; ++i) {
      destination.At(i, 0) = c.destination;
      source.At(i, 0) = c.source;
    }
    AlphaBlend32(destination.Block(), source.Source(), 3, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(destination.At(i, 0), c.expected) << std::hex << c.destination << " " << c.source;
    }
  }
}

// The tests pass the same fixed point x, y here as to PlanStretch, so plan and routine agree on
// the mapping. The result points into source, which has to outlive it.
ZoomSource Zoom(Picture& source, int32_t x, int32_t y, const StretchPlan& plan) {
  return {source.Source(), source.width, source.height, x, y, plan.zoomedWidth, plan.zoomedHeight};
}

TEST(StretchBilinear32, DoublingAboutTheOriginMapsEachPixelToTwiceItsPlace) {
  Picture source(40, 30);
  source.FillPattern(0x11223344);
  Picture destination(80, 60);
  const StretchPlan plan = PlanStretch(40, 30, 80, 60, 0, 0, 2.0f, 2.0f);
  ASSERT_EQ(plan.kind, StretchKind::kEnlarge);
  ASSERT_EQ(plan.width, 80);
  ASSERT_EQ(plan.height, 60);
  StretchBilinear32(destination.Block(), plan.width, plan.height, Zoom(source, 0, 0, plan));
  // Pixel (2i, 2j) falls exactly on source pixel (i, j), so no neighbour is mixed in and equality
  // can be demanded. The odd positions between them are interpolated and are not compared.
  for (int32_t j = 0; j < 30; ++j) {
    for (int32_t i = 0; i < 40; ++i) {
      ASSERT_EQ(destination.At(2 * i, 2 * j), source.At(i, j)) << i << "," << j;
    }
  }
}

TEST(StretchBilinear32, TheFixedPointKeepsItsPlaceAndTheEdgesRepeatTheLastPixels) {
  Picture source(200, 150);
  source.FillPattern(0x0BADF00D);
  Picture destination(400, 300);
  // A y scale of -1 takes over the x scale. Doubling about (100, 100) puts source column x at 100
  // + 2 * (x - 100), so column 50 lands on column 0 and column 100 stays where it is. The visible
  // part thus starts at the destination's corner, and Block() needs no offset.
  const StretchPlan plan = PlanStretch(200, 150, 400, 300, 100, 100, 2.0f, -1.0f);
  ASSERT_EQ(plan.kind, StretchKind::kEnlarge);
  StretchBilinear32(destination.Block(), plan.width, plan.height, Zoom(source, 100, 100, plan));
  EXPECT_EQ(destination.At(100, 100), source.At(100, 100));

  // Between the last column and the edge a 2x zoom of a flat last column stays flat.
  Picture flat(4, 4);
  // With one colour throughout, any weighting of neighbours gives that colour again, so a
  // different pixel in the result means something outside the 4x4 source was mixed in.
  for (uint32_t& p : flat.pixels) p = 0xFF204060;
  Picture big(8, 8);
  const StretchPlan flatPlan = PlanStretch(4, 4, 8, 8, 0, 0, 2.0f, 2.0f);
  StretchBilinear32(big.Block(), flatPlan.width, flatPlan.height, Zoom(flat, 0, 0, flatPlan));
  for (uint32_t p : big.pixels) EXPECT_EQ(p, 0xFF204060u);
}

TEST(ReduceBox32, HalvingAOnePixelCheckerboardGivesGrey127) {
  // Each 2x2 box holds two white and two black pixels: (255 + 255 + 0 + 0) / 4 = 127.5, cut to
  // 127, or 0x7F. Alpha is 255 in all four and stays 0xFF.
  Picture source(16, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) source.At(x, y) = ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000;
  Picture destination(16, 16);
  const StretchPlan plan = PlanStretch(16, 16, 16, 16, 0, 0, 0.5f, 0.5f);
  ASSERT_EQ(plan.kind, StretchKind::kReduce);
  ASSERT_EQ(ReduceBox32(destination.Block(plan.left, plan.top), plan.width, plan.height,
                        Zoom(source, 0, 0, plan)), 0);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(destination.At(x, y), 0xFF7F7F7Fu) << x << "," << y;
  // The result is 8 columns wide, so column 8 is the first one outside it and must still hold its
  // initial zero.
  EXPECT_EQ(destination.At(8, 0), 0u);
}

TEST(ReduceBox32, SpansPushedPastTheSourceKeepItsLastPixel) {
  // 1000 -> 999 columns: the rounded step walks the last spans past the source.
  Picture source(1000, 1);
  // The low byte tells neighbouring columns apart: column 998 holds 0xE6 and column 999 holds
  // 0xE7, so a last span that mixed the two or stopped short would be noticed.
  for (int32_t x = 0; x < 1000; ++x) source.At(x, 0) = 0xFF000000 | uint32_t(x & 0xFF);
  Picture destination(1000, 1);
  const StretchPlan plan = PlanStretch(1000, 1, 1000, 1, 0, 0, 0.999f, 1.0f);
  ASSERT_EQ(plan.kind, StretchKind::kReduce);
  ASSERT_EQ(ReduceBox32(destination.Block(), plan.width, plan.height, Zoom(source, 0, 0, plan)), 0);
  EXPECT_EQ(destination.At(plan.width - 1, 0), source.At(999, 0));
}

TEST(ReduceBox32, AZoomTooSmallForAStepIsRefused) {
  Picture source(1000, 1), destination(4, 1);
  // The planner accepts this zoom, which leaves about 3 columns of some 333 source columns each.
  // The refusal comes from ReduceBox32, which answers -1 and leaves the first pixel at zero.
  const StretchPlan plan = PlanStretch(1000, 1, 4, 1, 0, 0, 0.003f, 1.0f);
  ASSERT_EQ(plan.kind, StretchKind::kReduce);
  EXPECT_EQ(ReduceBox32(destination.Block(), plan.width, plan.height, Zoom(source, 0, 0, plan)), -1);
  EXPECT_EQ(destination.At(0, 0), 0u);
}

TEST(PlanStretch, RoutesClipsAndRefuses) {
  // Each row gives the fixed point, the two scales and the expected plan. For the clipped row, the
  // left edge is 1000 - 1000 * 0.5 = 500 and the zoomed width is 400, so it would end at 900; the
  // destination ends at 800, which leaves 300.
  struct Case {
    int32_t x, y;
    float sx, sy;
    // Both -1 and 0 can come with kNothing. Enlarging one axis while reducing the other is refused
    // with -1, while a scale of zero, or one that leaves less than a pixel (800 * 0.001 = 0.8), is
    // a success with nothing to draw.
    int result;
    StretchKind kind;
    int32_t left, top, width, height;
  };
  // An 800x600 source onto an 800x600 destination.
  const Case cases[] = {
      {0, 0, 1.0f, 1.0f, 0, StretchKind::kCopy, 0, 0, 800, 600},
      {0, 0, 0.5f, 0.5f, 0, StretchKind::kReduce, 0, 0, 400, 300},
      {800, 600, 0.5f, -1.0f, 0, StretchKind::kReduce, 400, 300, 400, 300},
      {1000, 0, 0.5f, 0.5f, 0, StretchKind::kReduce, 500, 0, 300, 300},  // clipped
      {0, 0, 2.0f, 2.0f, 0, StretchKind::kEnlarge, 0, 0, 800, 600},
      {2, 0, 0.5f, 2.0f, -1, StretchKind::kNothing, 0, 0, 0, 0},
      {0, 0, 2.0f, 0.5f, -1, StretchKind::kNothing, 0, 0, 0, 0},
      {0, 0, 0.0f, 1.0f, 0, StretchKind::kNothing, 0, 0, 0, 0},
      {0, 0, -2.0f, -1.0f, 0, StretchKind::kNothing, 0, 0, 0, 0},
      {-10, 0, 2.0f, 2.0f, -1, StretchKind::kNothing, 0, 0, 0, 0},
      {0, 0, 0.001f, 0.001f, 0, StretchKind::kNothing, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const StretchPlan plan = PlanStretch(800, 600, 800, 600, c.x, c.y, c.sx, c.sy);
    EXPECT_EQ(plan.result, c.result) << c.x << "," << c.y << " " << c.sx << "," << c.sy;
    EXPECT_EQ(plan.kind, c.kind) << c.x << "," << c.y << " " << c.sx << "," << c.sy;
    // For kNothing the rectangle in the table is only filler, so it is not compared.
    if (plan.kind != StretchKind::kNothing) {
      EXPECT_EQ(plan.left, c.left);
      EXPECT_EQ(plan.top, c.top);
      EXPECT_EQ(plan.width, c.width);
      EXPECT_EQ(plan.height, c.height);
    }
  }
}

}  // namespace
