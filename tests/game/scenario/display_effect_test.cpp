// The display effects shared by the background and the standing characters:
// each type's change to a picture, and the layer colour of a character over a
// night background.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/scenario/display_effect.h"
#include "game/system/game_surfaces.h"
#include "game/system/pixel_operations.h"
#include "tests/game/system/memory_video.h"

namespace {

constexpr uint32_t kPicture = 0xFFC86432;  // opaque (200, 100, 50)

struct EffectCase {
  int32_t type;
  uint32_t expected;  // 0xAARRGGBB, each channel within 1
};

class DisplayEffectTest : public ::testing::TestWithParam<EffectCase> {
 protected:
  frameworktest::MemoryVideo video_;
};

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
  }
  return true;
}

TEST_P(DisplayEffectTest, ChangesEveryPixelOfThePicture) {
  const EffectCase& c = GetParam();
  _FILESURFACE picture(4, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) video_.SetPixel(picture.GetHandle(), x, y, kPicture);
  ASSERT_EQ(ApplyDisplayEffect(picture, 4, 3, c.type), 1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      const uint32_t pixel = video_.PixelAt(picture.GetHandle(), x, y);
      EXPECT_TRUE(Near(pixel, c.expected)) << "type " << c.type << " at " << x << "," << y << ": " << std::hex
                                           << pixel << " not " << c.expected;
    }
  }
  EXPECT_EQ(video_.OpenLocks(), 0u);
  // The veil's own surface does not outlive the effect.
  EXPECT_EQ(video_.LiveSurfaces(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DisplayEffectTest,
    ::testing::Values(EffectCase{2, 0xFF7D7D7D},  // grey of the same lightness
                      EffectCase{7, 0xFFE3B198},  // white at half alpha over it
                      EffectCase{1, ColourFilterPixel(kPicture, kFilterCoolGrey)},
                      EffectCase{3, ColourFilterPixel(kPicture, kFilterWarmGrey)},
                      EffectCase{4, ColourFilterPixel(kPicture, kFilterSepia)},
                      EffectCase{5, AdjustHslPixel(kPicture, 29, 42, -1)},
                      EffectCase{6, ColourFilterPixel(kPicture, kFilterCoolGrey | kFilterNegative)},
                      // None, and kinds outside the table, leave it alone.
                      EffectCase{0, kPicture}, EffectCase{8, kPicture}, EffectCase{-1, kPicture},
                      EffectCase{0x7FFFFFFF, kPicture}));

// A pixel under a layer colour, as the renderer modulates it.
uint32_t Shown(uint32_t pixel, uint32_t colour) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= (((pixel >> shift) & 0xFF) * ((colour >> shift) & 0xFF) + 127) / 255 << shift;
  }
  return out;
}

TEST(CharacterLayerColourTest, NightBackgroundsDarkenAnUntintedCharacter) {
  const struct {
    uint32_t tint;
    int32_t type, command;
    const char* background;
    uint32_t colour;
  } cases[] = {
      {kUntinted, 0, 0, "BG_01N0", kNightTint},
      {kUntinted, 0, 11, "BG_31N0", kNightTint},
      {kUntinted, 0, 0, "BG_23N1", kNightTint},
      {kUntinted, 0, 0, "BG_01D0", kUntinted},
      {kUntinted, 0, 0, "BG_01N0c", kUntinted},  // byte for byte: no prefix match
      {kUntinted, 0, 0, "BG_01N", kUntinted},
      {kUntinted, 0, 0, "bg_01n0", kUntinted},
      {kUntinted, 0, 0, "", kUntinted},
      {kUntinted, 0, 0, nullptr, kUntinted},
      {0xFF8080, 0, 0, "BG_01N0", 0xFF8080},  // a tint wins
      {kUntinted, 3, 0, "BG_01N0", kUntinted},  // so does an effect
      {kUntinted, 0, 4, "BG_01N0", kUntinted},  // and the in-game menu
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterLayerColour(c.tint, c.type, c.command, c.background), c.colour)
        << (c.background ? c.background : "(null)") << " type " << c.type << " command " << c.command;
  }
  // (200, 100, 50) over the first night background shows as about (163, 82, 41).
  EXPECT_EQ(Shown(kPicture, CharacterLayerColour(kUntinted, 0, 0, "BG_01N0")), 0xA35229u);
}

}  // namespace
