// The audio device's pure rules: clamps, commands, lengths, the play-position
// arithmetic, the end of a stream and the level meter; the root's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/audio/audio_device.h"
#include "devices/audio/audio_rules.h"
#include "devices/audio/level_meter.h"
#include "devices/audio/stream_clock.h"

namespace {

// Stands in for a host without sound: the device pointer and new controls are null, and the
// creating and opening calls answer -1. That is enough here because the layout test only takes
// addresses and asks the device for nothing.
class NoHost final : public AudioHost {
 public:
  _IDirectSound* Sound() override { return nullptr; }
  _IAudioControl* CreateControl() override { return nullptr; }
  int CreateBuffer(_MEDIARESOURCE**) override { return -1; }
  int OpenMedia(_MEDIARESOURCE*, const char*) override { return -1; }
  bool OnMainThread() override { return true; }
};

// Converting the device to one of its interfaces moves the pointer to that base's place in the
// object, so the differences show the layout directly: with 4-byte pointers the offsets are 0, 4,
// 8 and 12. The order of the base classes decides them, so reordering the bases fails here.
TEST(AudioContract, RootHoldsItsFourInterfacesOneWordApart) {
  NoHost host;
  AudioDevice device(host);
  const auto at = [&](const void* face) {
    return static_cast<const char*>(face) - reinterpret_cast<const char*>(&device);
  };
  const ptrdiff_t word = sizeof(void*);
  EXPECT_EQ(at(static_cast<_IAudio*>(&device)), 0);
  EXPECT_EQ(at(static_cast<_IAudioLayer*>(&device)), word);
  EXPECT_EQ(at(static_cast<_IAudioRenderer*>(&device)), 2 * word);
  EXPECT_EQ(at(static_cast<_IAudioBuffer*>(&device)), 3 * word);
}

TEST(AudioRules, ClampsKeepTheirRanges) {
  struct Case {
    int in, volume, pan, speed;
  };
  // The rows sit where the three ranges part. -30 is cut to 0 as a volume but kept as a pan; 150
  // is cut to 100 as a volume and a pan but kept as a speed. Volume runs from 0 to 100, pan from
  // -100 to 100, speed from 50 to 200.
  for (const Case& c : std::vector<Case>{{-150, 0, -100, 50},
                                        {-30, 0, -30, 50},
                                        {0, 0, 0, 50},
                                        {75, 75, 75, 75},
                                        {150, 100, 100, 150},
                                        {300, 100, 100, 200}}) {
    EXPECT_EQ(ClampVolume(c.in), c.volume) << c.in;
    EXPECT_EQ(ClampPan(c.in), c.pan) << c.in;
    EXPECT_EQ(ClampSpeed(c.in), c.speed) << c.in;
  }
}

TEST(AudioRules, CommandsDecodeByTheirLowBitsAndLoopByBit31) {
  struct Case {
    uint32_t command;
    CommandAction action;
    uint32_t loop;
  };
  // Only the two lowest bits choose the action: 0x7FFFFFF5 ends in binary 01 and so plays, with
  // the bits between ignored. The loop flag is reported for Play alone; with Stop, Pause or a
  // refused command bit 31 has no effect.
  for (const Case& c : std::vector<Case>{{0, CommandAction::Stop, 0},
                                        {0x80000000, CommandAction::Stop, 0},
                                        {1, CommandAction::Play, 0},
                                        {0x80000001, CommandAction::Play, 1},
                                        {0x7FFFFFF5, CommandAction::Play, 0},
                                        {2, CommandAction::Pause, 0},
                                        {0x80000002, CommandAction::Pause, 0},
                                        {3, CommandAction::Refused, 0},
                                        {0x80000003, CommandAction::Refused, 0}}) {
    const DecodedCommand decoded = DecodeCommand(c.command);
    EXPECT_EQ(decoded.action, c.action) << std::hex << c.command;
    EXPECT_EQ(decoded.loop, c.loop) << std::hex << c.command;
  }
}

TEST(AudioRules, LengthIsTruncatedSinglePrecisionProduct) {
  AudioFormat format{};
  format.msPerBlock = 100.0f;
  format.blockCount = 10;
  EXPECT_EQ(StreamLengthMs(format), 1000u);
  format.msPerBlock = 26.122449f;  // 1152 samples at 44.1 kHz
  format.blockCount = 383;
  EXPECT_EQ(StreamLengthMs(format), uint32_t(26.122449f * 383.0f));
  // The product is about 10004.9, so rounding to nearest would give 10005; the fraction has to be
  // dropped.
  EXPECT_EQ(StreamLengthMs(format), 10004u);
  format.blockCount = 0xFFFFFFFF;  // taken as unsigned, not -1
  format.msPerBlock = 1.0f;
  // As a float the count becomes 4294967296, one more than 32 bits hold, so the length must stop
  // at the largest value.
  EXPECT_EQ(StreamLengthMs(format), 0xFFFFFFFFu);
  // C++ leaves converting a NaN or a negative float to an unsigned integer undefined, so both need
  // their own answer, 0, before the conversion.
  format.msPerBlock = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(StreamLengthMs(format), 0u);
  format.msPerBlock = -5.0f;
  EXPECT_EQ(StreamLengthMs(format), 0u);
}

// The second name has 15 characters and the third 16, so the pair pins the limit from both sides.
// An empty name is accepted.
TEST(AudioRules, LayerNamesAreShorterThanSixteen) {
  EXPECT_TRUE(LayerNameFits(""));
  EXPECT_TRUE(LayerNameFits("MM_SYSTEMSE_15c"));
  EXPECT_FALSE(LayerNameFits("MM_SYSTEMSE_16ch"));
}

// Fields not set here stay zero. A rate of 1000 with 16 bits and one channel gives 2 bytes per
// millisecond, so in the clock tests a byte count halved is the position.
AudioFormat Format(uint32_t rate, uint16_t bits, uint16_t channels, float msPerBlock, uint32_t blocks) {
  AudioFormat format{};
  format.sampleRate = rate;
  format.bitsPerSample = bits;
  format.channels = channels;
  format.msPerBlock = msPerBlock;
  format.blockCount = blocks;
  return format;
}

TEST(StreamClock, PositionFollowsCursorAcrossTheBufferEnd) {
  // 2 bytes per ms; a 400-byte buffer of two 200-byte halves.
  StreamClock clock(Format(1000, 16, 1, 100.0f, 10), 400);
  EXPECT_EQ(clock.LengthMs(), 1000u);
  EXPECT_EQ(clock.Advance(0), 0u);
  EXPECT_EQ(clock.Advance(100), 50u);
  // 399 bytes are 199.5 ms, and the half is dropped. The byte total must still keep it: the next
  // step adds 4 bytes, and 403 bytes give 201.
  EXPECT_EQ(clock.Advance(399), 199u);
  EXPECT_EQ(clock.Advance(3), 201u) << "wrapped: 1 byte to the end and 3 past the start";
  // An unchanged cursor means no movement, not a full turn of the buffer, which would have added
  // 200 ms.
  EXPECT_EQ(clock.Advance(3), 201u);
}

TEST(StreamClock, PositionFallsBackOncePastTheLength) {
  StreamClock clock(Format(1000, 16, 1, 100.0f, 10), 400);  // 1000 ms
  std::vector<uint32_t> positions;
  uint32_t cursor = 0;
  for (int step = 0; step < 60; ++step) {  // 60 x 100 bytes = 3000 ms
    // Each step is a quarter of the buffer. The clock sees only the cursor, so a step of a whole
    // buffer would look like standing still.
    cursor = (cursor + 100) % 400;
    positions.push_back(clock.Advance(cursor));
  }
  int falls = 0;
  for (size_t i = 1; i < positions.size(); ++i) {
    EXPECT_LE(positions[i], 1000u);
    if (positions[i] < positions[i - 1]) ++falls;
  }
  // The first fall is at index 20, where 1050 ms becomes 50. Counting then starts from zero, not
  // from those 50 ms, so index 40 reaches 1000 again and index 41 is the second fall; the last 18
  // steps only get to 900.
  EXPECT_EQ(falls, 2);
  EXPECT_EQ(positions[19], 1000u) << "the length itself is not past it";
  EXPECT_EQ(positions[20], 50u) << "1050 ms";
  EXPECT_EQ(positions[21], 50u) << "counting restarts from the wrap";
}

// With rate, sample size and channels all zero there are no bytes per millisecond to divide by, so
// the position must stay 0 although the cursor moved 200 bytes.
TEST(StreamClock, EmptyFormatKeepsPositionZero) {
  StreamClock clock(AudioFormat{}, 400);
  EXPECT_EQ(clock.Advance(200), 0u);
}

// A read of -1 brought no data. The first one still lets the stream go on, and the second ends it.
// The third row shows that a good read between them does not reset the count.
TEST(EndCounter, EndsOneRefillAfterTheFirstWithoutData) {
  struct Case {
    std::vector<int> reads;
    std::vector<bool> goOn;
  };
  for (const Case& c : std::vector<Case>{{{0, 0, -1, -1}, {true, true, true, false}},
                                        {{-1, -1}, {true, false}},
                                        {{0, -1, 0, -1}, {true, true, true, false}},
                                        {{0, 0, 0, 0}, {true, true, true, true}}}) {
    // The count lasts across calls, so each row needs a fresh counter.
    EndCounter counter;
    for (size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(counter.Continue(c.reads[i]), c.goOn[i]) << i;
  }
}

// A ring of 16-bit samples, little-endian.
std::vector<uint8_t> Ring16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> ring;
  for (int16_t s : samples) {
    // Going through uint16_t makes the shift work on the plain bit pattern: -1000 is 0xFC18 and is
    // stored as 0x18, 0xFC.
    ring.push_back(uint8_t(uint16_t(s)));
    ring.push_back(uint8_t(uint16_t(s) >> 8));
  }
  return ring;
}

// The rate is compared for equality, not against a threshold: 11025 and 22051 both get the long
// window. At 22050 and 44100 the two windows last the same, about 93 ms.
TEST(LevelMeter, WindowIsShorterOnlyAt22050) {
  EXPECT_EQ(MeterFrames(22050), 2048u);
  EXPECT_EQ(MeterFrames(44100), 4096u);
  EXPECT_EQ(MeterFrames(11025), 4096u);
  EXPECT_EQ(MeterFrames(22051), 4096u);
}

TEST(LevelMeter, LevelsInHundredthsOfADecibel) {
  struct Case {
    const char* what;
    std::vector<uint8_t> ring;
    uint32_t bits, channels;
    int level;
  };
  // The level is 2000 times the base-10 logarithm of the magnitude plus one, truncated: 32767
  // gives log10(32768) and so 9030. 8-bit samples are scaled by 256 after the one is added, which
  // is why their silence reads 4816 and not 0. In stereo the louder channel decides; averaging
  // with the silent one would give about 8429. The last three rows hold loud data, so their 0
  // comes from the format alone.
  const std::vector<Case> cases = {
      {"16-bit silence", Ring16(std::vector<int16_t>(8192, 0)), 16, 1, 0},
      {"16-bit magnitude 1000", Ring16(std::vector<int16_t>(8192, -1000)), 16, 1,
       int(20.0f * std::log10(1001.0f) * 100.0f)},
      {"16-bit full scale", Ring16(std::vector<int16_t>(8192, 32767)), 16, 1, 9030},
      {"16-bit stereo, loud right", Ring16([] {
         std::vector<int16_t> s(8192, 0);
         // Stereo samples alternate left and right, so the odd indices are the right channel.
         for (size_t i = 1; i < s.size(); i += 2) s[i] = -32768;
         return s;
       }()),
       16, 2, 9030},
      {"8-bit silence", std::vector<uint8_t>(8192, 128), 8, 1, 4816},
      {"8-bit stereo, loud left", [] {
         std::vector<uint8_t> s(8192, 128);
         // 8-bit samples are unsigned with silence at 128, so 0 is a magnitude of 128, giving 129
         // * 256.
         for (size_t i = 0; i < s.size(); i += 2) s[i] = 0;
         return s;
       }(),
       8, 2, int(20.0f * std::log10(129.0f * 256.0f) * 100.0f)},
      {"24-bit", std::vector<uint8_t>(8192, 0x7F), 24, 1, 0},
      {"4 channels", Ring16(std::vector<int16_t>(8192, 32767)), 16, 4, 0},
      {"no channels", Ring16(std::vector<int16_t>(8192, 32767)), 16, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureLevel(c.ring.data(), uint32_t(c.ring.size()), 0, 4096, c.bits, c.channels), c.level)
        << c.what;
  // Checks the formula used in the table against a plain number. It picks the row by index, so the
  // magnitude-1000 row must stay second.
  EXPECT_NEAR(6000, cases[1].level, 1);
}

TEST(LevelMeter, ReadsTheWindowFromItsStartAroundTheRing) {
  // Only the 1024 frames from byte 3000 on, wrapping past the end, are loud.
  std::vector<int16_t> samples(2000, 0);
  // Byte 3000 is sample 1500, so the loud samples are 1500 to 1999 and then 0 to 523.
  for (uint32_t i = 0; i < 1024; ++i) samples[(1500 + i) % 2000] = 1000;
  const std::vector<uint8_t> ring = Ring16(samples);
  const auto size = uint32_t(ring.size());
  EXPECT_EQ(MeasureLevel(ring.data(), size, 3000, 1024, 16, 1), int(20.0f * std::log10(1001.0f) * 100.0f));
  // A start beyond the end is taken modulo the ring's size: 7000 in a ring of 4000 bytes is 3000
  // again.
  EXPECT_EQ(MeasureLevel(ring.data(), size, 3000 + size, 1024, 16, 1),
            MeasureLevel(ring.data(), size, 3000, 1024, 16, 1));
  EXPECT_EQ(MeasureLevel(ring.data(), size, 1100, 512, 16, 1), 0) << "samples 550 to 1061 are silent";
}

TEST(LevelMeter, SampleAcrossAnOddRingEndWrapsInsteadOfReadingPast) {
  // Five bytes: the third 16-bit sample is byte 4 and byte 0.
  const std::vector<uint8_t> ring = {0x00, 0x80, 0x00, 0x80, 0xE8};
  // The wrapped sample joins 0xE8 as its low byte with 0x00 as its high byte, giving 232.
  EXPECT_GT(MeasureLevel(ring.data(), 5, 0, 3, 16, 1), 0);
  // A size of zero must be answered before any offset is reduced by it, since a modulo by zero is
  // undefined.
  EXPECT_EQ(MeasureLevel(ring.data(), 0, 0, 3, 16, 1), 0);
}

}  // namespace
