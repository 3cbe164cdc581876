// Volumes, pans, the speaker percent and stream formats as the sound device
// computes them.
#include "driver/sound/sound_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundRules, DecibelFromVolume) {
  struct Case {
    int32_t volume;
    int32_t expected;
  };
  // The expected values are 2000 * log10(volume / 100), cut toward zero: 40 gives -795.88 and so
  // -795. Volumes of 0 and below give -10000, those above 100 count as 100.
  const Case cases[] = {
      {0, -10000}, {100, 0},    {50, -602},  {10, -2000}, {1, -4000},   {40, -795},
      {80, -193},  {49, -619},  {99, -8},    {-5, -10000}, {150, 0},    {2, -3397},
  };
  for (const Case& c : cases) EXPECT_EQ(DecibelFromVolume(c.volume), c.expected) << c.volume;
}

TEST(SoundRules, VolumeNeverRisesAndStaysInRange) {
  int32_t previous = DecibelFromVolume(0);
  for (int32_t v = 1; v <= 100; ++v) {
    const int32_t db = DecibelFromVolume(v);
    // Strictly greater holds even at the loud end, where neighbours are closest: 99 gives -8 and
    // 100 gives 0, so cutting to whole numbers never makes two volumes equal.
    EXPECT_GT(db, previous) << v;
    EXPECT_GE(db, -4000) << v;
    EXPECT_LE(db, 0) << v;
    previous = db;
  }
}

TEST(SoundRules, BufferPanFromPan) {
  struct Case {
    int32_t pan;
    int32_t expected;
  };
  // The pan is held to -100..100 and then multiplied by 100: 7 gives 700, while 101 gives 10000
  // like 100.
  const Case cases[] = {{-150, -10000}, {150, 10000}, {-30, -3000}, {0, 0},
                        {100, 10000},   {-100, -10000}, {101, 10000}, {-101, -10000}, {7, 700}};
  for (const Case& c : cases) EXPECT_EQ(BufferPanFromPan(c.pan), c.expected) << c.pan;
}

TEST(SoundRules, SpeakerPercentAndMasterScaling) {
  struct Case {
    uint32_t volume, maximum;
    int32_t percent;
  };
  // The percent is cut, not rounded: 32767 * 100 / 65535 is 49.99 and reads as 49, and 33000 gives
  // 50.35 and so 50.
  const Case cases[] = {
      {32767, 65535, 49}, {33000, 65535, 50}, {65535, 65535, 100}, {0, 65535, 0},
      {0xFFFF, 0xFFFF, 100},
      // Large raw values must not wrap in the multiplication.
      {0xFFFFFFFFu, 0xFFFFFFFFu, 100}, {50, 100, 50},
      // A mixer that reports no range reads as full.
      {1234, 0, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpeakerPercent(c.volume, c.maximum), c.percent) << c.volume << "/" << c.maximum;

  EXPECT_EQ(ScaleBySpeakerPercent(80, 50), 40);
  // Scaling comes before the conversion: 80 at 50 percent is 40, which gives the same -795 as
  // volume 40 above.
  EXPECT_EQ(DecibelFromVolume(ScaleBySpeakerPercent(80, 50)), -795);
  EXPECT_EQ(ScaleBySpeakerPercent(99, 49), 48);  // integer division
  EXPECT_EQ(ScaleBySpeakerPercent(100, 100), 100);
  EXPECT_EQ(ScaleBySpeakerPercent(100, 0), 0);
}

TEST(SoundRules, FrequencyForSpeed) {
  struct Case {
    uint32_t rate, percent, expected;
  };
  // The percent is held to 50..200, so 300 doubles the rate and 0, 10 and 33 all halve it; half of
  // 11025 is 5512.5, cut to 5512.
  const Case cases[] = {{44100, 100, 44100}, {44100, 300, 88200}, {44100, 10, 22050},
                        {22050, 150, 33075}, {44100, 0, 22050},   {11025, 33, 5512}};
  for (const Case& c : cases)
    EXPECT_EQ(FrequencyForSpeed(c.rate, c.percent), c.expected) << c.rate << " " << c.percent;
}

TEST(SoundRules, SilenceAndPcmLayout) {
  // 16-bit samples are signed and rest at 0; 8-bit samples are unsigned and rest at the middle,
  // 128.
  EXPECT_EQ(SilenceByte(16), 0);
  EXPECT_EQ(SilenceByte(8), 128);

  struct Case {
    uint32_t rate, bits, channels;
    uint16_t blockAlign;
    uint32_t bytesPerSecond;
  };
  // A block is channels * bits / 8 bytes, and a second is rate * block: 44100 * 4 = 176400.
  const Case cases[] = {{44100, 16, 2, 4, 176400},
                        {22050, 8, 1, 1, 22050},
                        {44100, 8, 2, 2, 88200},
                        {48000, 16, 1, 2, 96000}};
  for (const Case& c : cases) {
    const PcmLayout layout = PcmLayoutFor(c.rate, c.bits, c.channels);
    EXPECT_EQ(layout.blockAlign, c.blockAlign) << c.bits << "x" << c.channels;
    EXPECT_EQ(layout.bytesPerSecond, c.bytesPerSecond) << c.bits << "x" << c.channels;
  }
}

}  // namespace
