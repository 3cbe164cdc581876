// The wave layout: where the format, the fact chunk and the data are found,
// and the bounds of what a short or odd file holds.
#include <gtest/gtest.h>

#include "codecs/acm/wave_layout.h"
#include "tests/codecs/acm/wave_writer.h"

namespace {

using wavetest::Chunk;

TEST(WaveLayout, DataFollowsTheFmtChunkOrTheFactChunkAfterIt) {
  const std::vector<uint8_t> data = wavetest::Counting(100);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint32_t dataOffset;
  };
  const Case cases[] = {
      {"fmt, data", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"data", data}}), 44},
      {"fmt, fact, data", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"fact", {50, 0, 0, 0}}, {"data", data}}), 56},
      {"fmt, other chunk taken as the data", wavetest::Wave(wavetest::PcmFormat(1, 8000, 16), {{"LIST", data}, {"data", {}}}), 44},
  };
  for (const Case& c : cases) {
    wave::WaveLayout layout;
    ASSERT_TRUE(wave::ReadLayout(c.file.data(), uint32_t(c.file.size()), &layout)) << c.what;
    EXPECT_EQ(layout.dataOffset, c.dataOffset) << c.what;
    EXPECT_EQ(layout.dataSize, 100u) << c.what;
    EXPECT_EQ(layout.format.formatTag, 1) << c.what;
    EXPECT_EQ(layout.format.samplesPerSecond, 8000u) << c.what;
    EXPECT_EQ(layout.format.bitsPerSample, 16) << c.what;
  }
}

TEST(WaveLayout, TheFormatRecordTakesOnlyWhatTheFmtChunkHolds) {
  // A 16-byte fmt body: the extra-size words are not read from the data
  // chunk's header after it.
  const std::vector<uint8_t> file = wavetest::Wave(wavetest::PcmFormat(2, 44100, 16), {{"data", wavetest::Counting(8)}});
  wave::WaveLayout layout;
  ASSERT_TRUE(wave::ReadLayout(file.data(), uint32_t(file.size()), &layout));
  EXPECT_EQ(layout.formatSize, 16u);
  EXPECT_EQ(layout.format.extraSize, 0);
  EXPECT_EQ(layout.format.extraWord, 0);
  EXPECT_EQ(wave::FormatBytesHeld(30, 16), 10u) << "a file cut inside its format";
  EXPECT_EQ(wave::FormatBytesHeld(1000, 50), 20u);
}

TEST(WaveLayout, ChunkHeadersPastTheEndFailAndDataIsCutToTheFile) {
  std::vector<uint8_t> file = wavetest::Wave(wavetest::PcmFormat(1, 8000, 8), {{"data", wavetest::Counting(100)}});
  wave::WaveLayout layout;
  // The data chunk claims more than the file holds.
  std::vector<uint8_t> cut(file.begin(), file.end() - 40);
  ASSERT_TRUE(wave::ReadLayout(cut.data(), uint32_t(cut.size()), &layout));
  EXPECT_EQ(layout.dataSize, 60u);
  // No room for the data chunk's header.
  EXPECT_FALSE(wave::ReadLayout(file.data(), 40, &layout));
  // A fmt size that points past the end.
  file[16] = 0xF0, file[17] = 0xFF, file[18] = 0xFF, file[19] = 0xFF;
  EXPECT_FALSE(wave::ReadLayout(file.data(), uint32_t(file.size()), &layout));
  // A fact chunk whose size points past the end.
  std::vector<uint8_t> fact = wavetest::Wave(wavetest::PcmFormat(1, 8000, 8), {{"fact", {}}});
  fact[40] = 0xFF, fact[41] = 0xFF, fact[42] = 0xFF, fact[43] = 0x7F;
  EXPECT_FALSE(wave::ReadLayout(fact.data(), uint32_t(fact.size()), &layout));
  EXPECT_FALSE(wave::ReadLayout(file.data(), 10, &layout));
}

}  // namespace
