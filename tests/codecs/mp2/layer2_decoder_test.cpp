// Our Layer II decoder against libmpg123 on encoder-made streams of every
// allocation table, channel mode and CRC setting, and the content of simple
// signals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>

#include "tests/codecs/mp2/memory_source.h"
#include "tests/codecs/mp2/mpg123_reference.h"

namespace {

struct Fixture {
  const char* name;
  int channels;
  uint32_t rate;
};

// Tables: 44.1 kHz 192/384 stereo and 32 kHz 112 mono use the 30-subband
// table, 48 kHz and 32-80 kbit/s per channel the 27-subband one, 44.1 kHz at
// 32 kbit/s per channel the 8-subband one, 32 kHz at 48 kbit/s the 12-subband one.
const Fixture kFixtures[] = {
    {"tone48m.mp2", 1, 48000},      {"tone48m_crc.mp2", 1, 48000},  {"quiet44s.mp2", 2, 44100},
    {"music44s_192.mp2", 2, 44100}, {"music44s_384.mp2", 2, 44100}, {"music44j_64.mp2", 2, 44100},
    {"music44d_160.mp2", 2, 44100}, {"music48s_128.mp2", 2, 48000}, {"music48j_256.mp2", 2, 48000},
    {"music32m_48.mp2", 1, 32000},  {"music32m_112.mp2", 1, 32000},
};

class ReferenceMatch : public testing::TestWithParam<Fixture> {};

TEST_P(ReferenceMatch, EverySampleIsWithinOneStepOfMpg123) {
  const Fixture& fixture = GetParam();
  const DecodedStream ours = DecodeWithOurs(ReadFixture(fixture.name));
  const ReferencePcm reference = DecodeWithMpg123(std::string(MP2_FIXTURES) + "/" + fixture.name);
  ASSERT_TRUE(ours.ok);
  ASSERT_TRUE(reference.ok);
  EXPECT_EQ(ours.info.channels, fixture.channels);
  EXPECT_EQ(ours.info.sampleRate, fixture.rate);
  EXPECT_EQ(reference.channels, fixture.channels);
  ASSERT_EQ(ours.samples.size(), reference.samples.size());
  ASSERT_EQ(ours.samples.size(), size_t(ours.info.frameCount) * 1152 * fixture.channels);
  size_t worstAt = 0;
  int worst = 0;
  for (size_t i = 0; i < ours.samples.size(); ++i) {
    const int difference = std::abs(int(ours.samples[i]) - int(reference.samples[i]));
    if (difference > worst) worst = difference, worstAt = i;
  }
  EXPECT_LE(worst, 1) << "at sample " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceMatch, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

// Magnitude of the frequency f in the signal (a single DFT bin).
double Magnitude(const std::vector<int16_t>& samples, double rate, double f) {
  double re = 0, im = 0;
  for (size_t n = 0; n < samples.size(); ++n) {
    const double phase = 2 * std::numbers::pi * f * double(n) / rate;
    re += samples[n] * std::cos(phase);
    im -= samples[n] * std::sin(phase);
  }
  return std::hypot(re, im);
}

TEST(Layer2Decoder, ToneOfOneKilohertzDecodesToItsLengthWithItsPeakThere) {
  const DecodedStream ours = DecodeWithOurs(ReadFixture("tone48m.mp2"));
  ASSERT_TRUE(ours.ok);
  // Two seconds at 48 kHz, in whole frames of 1152 samples.
  EXPECT_GE(ours.samples.size(), 96000u);
  EXPECT_LT(ours.samples.size(), 96000u + 3 * 1152);
  EXPECT_EQ(ours.samples.size() % 1152, 0u);
  const std::vector<int16_t> middle(ours.samples.begin() + 4800, ours.samples.begin() + 4800 + 48000);
  double peak = 0, peakFrequency = 0;
  for (double f = 100; f <= 10000; f += 20) {
    const double m = Magnitude(middle, 48000, f);
    if (m > peak) peak = m, peakFrequency = f;
  }
  EXPECT_EQ(peakFrequency, 1000);
  EXPECT_GT(Magnitude(middle, 48000, 1000), 100 * Magnitude(middle, 48000, 3000));
}

TEST(Layer2Decoder, SilenceDecodesToExactZeros) {
  // Encoders leave a little noise in silence; frames without allocations
  // are exact silence.
  const DecodedStream ours = DecodeWithOurs(ZeroFrames(std::vector<uint32_t>(50, kStereoHeader48k), 384));
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.samples.size(), 50u * 1152 * 2);
  for (size_t i = 0; i < ours.samples.size(); ++i) ASSERT_EQ(ours.samples[i], 0) << i;
}

// The stream without its CRC words: the protection bit set, the two CRC
// bytes taken out and two zero bytes put at the frame's end instead.
std::vector<uint8_t> WithoutCrc(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at + 4 <= bytes.size();) {
    const mp2::FrameHeader header = mp2::FrameHeader::FromBytes(&bytes[at]);
    const size_t length = std::min<size_t>(header.FrameBytes(), bytes.size() - at);
    out.insert(out.end(), {bytes[at], uint8_t(bytes[at + 1] | 1), bytes[at + 2], bytes[at + 3]});
    out.insert(out.end(), bytes.begin() + at + 6, bytes.begin() + at + length);
    out.insert(out.end(), {0, 0});
    at += length;
  }
  return out;
}

TEST(Layer2Decoder, AFrameWithCrcDecodesAsOneWithout) {
  const std::vector<uint8_t> protectedBytes = ReadFixture("tone48m_crc.mp2");
  ASSERT_TRUE(mp2::FrameHeader::FromBytes(protectedBytes.data()).HasCrc());
  const DecodedStream protectedStream = DecodeWithOurs(protectedBytes);
  const DecodedStream plain = DecodeWithOurs(WithoutCrc(protectedBytes));
  ASSERT_TRUE(plain.ok);
  ASSERT_TRUE(protectedStream.ok);
  EXPECT_EQ(plain.samples.size(), protectedStream.samples.size());
  EXPECT_TRUE(plain.samples == protectedStream.samples);
}

TEST(Layer2Decoder, ATruncatedLastFrameDecodesWithZerosForTheMissingBytes) {
  const std::vector<uint8_t> bytes = ReadFixture("music44s_192.mp2");
  const DecodedStream whole = DecodeWithOurs(bytes);
  ASSERT_TRUE(whole.ok);
  // A cut in the middle of the last frame: every frame still decodes, the
  // missing bytes as zeros.
  const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - std::min<size_t>(300, bytes.size()));
  const DecodedStream cut = DecodeWithOurs(shorter);
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.samples.size(), whole.samples.size());
  const size_t lastFrame = whole.samples.size() - 2 * 1152;
  EXPECT_TRUE(std::equal(whole.samples.begin(), whole.samples.begin() + lastFrame, cut.samples.begin()));
}

TEST(Layer2Decoder, DamagedStreamsDecodeWithinTheirBuffers) {
  // Flipped bytes give headers of other modes and rates and allocations that
  // read past the frame; the decoder must stay inside its input and output.
  const std::vector<uint8_t> original = ReadFixture("music44j_64.mp2");
  ASSERT_GT(original.size(), 4000u);
  std::mt19937 random(12345);
  for (int round = 0; round < 150; ++round) {
    std::vector<uint8_t> bytes(original.begin(), original.begin() + 4000);
    for (int flips = 0; flips < 40; ++flips) bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
    MemorySource source(bytes);
    mp2::PieceBuffer input(source);
    for (int channels : {1, 2}) {
      mp2::FrameWalker walker(input, channels);
      walker.Restart(0);
      std::vector<int16_t> pcm(size_t(mp2::kSamplesPerFrame) * channels);
      int frames = 0;
      while (walker.DecodeNext(pcm.data())) ++frames;
      EXPECT_LE(frames, 4000 / 4);
    }
  }
}

}  // namespace
