// The scan that describes a Layer II stream: its description of encoder-made
// streams and its refusal of headers it cannot follow.
#include <gtest/gtest.h>

#include "tests/codecs/mp2/memory_source.h"
#include "tests/codecs/mp2/mpg123_reference.h"

namespace {

// Takes the bytes by value, so a caller's vector stays intact for a later decode, as the test with
// leading bytes needs.
bool Scan(std::vector<uint8_t> bytes, mp2::StreamInfo* info) {
  MemorySource source(std::move(bytes));
  mp2::PieceBuffer input(source);
  return mp2::ScanStream(input, info);
}

TEST(StreamScan, StereoAt44100ReportsItsFrameTimeBytesAndFrames) {
  mp2::StreamInfo info;
  ASSERT_TRUE(Scan(ReadFixture("music44s_192.mp2"), &info));
  // 1152 samples at 44100 Hz last 1152 * 1000 / 44100 = 26.122 ms.
  EXPECT_FLOAT_EQ(info.msPerFrame, 26.122f);
  // This is the decoded size, not the stored one: 1152 samples * 2 channels * 2 bytes = 4608. The
  // mono stream below gives half of it, 2304.
  EXPECT_EQ(info.bytesPerFrame, 4608u);
  EXPECT_EQ(info.sampleRate, 44100u);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.firstFrame, 0u);
  // A kilobit counts as 1024 bits here, so 192 becomes 196608.
  EXPECT_EQ(info.minBitRate, 192u * 1024);
  EXPECT_EQ(info.maxBitRate, 192u * 1024);
  const ReferencePcm reference = DecodeWithMpg123(std::string(MP2_FIXTURES) + "/music44s_192.mp2");
  EXPECT_EQ(size_t(info.frameCount) * 1152 * 2, reference.samples.size());
}

TEST(StreamScan, MonoAt48000AndAt32000) {
  mp2::StreamInfo info;
  ASSERT_TRUE(Scan(ReadFixture("tone48m.mp2"), &info));
  EXPECT_FLOAT_EQ(info.msPerFrame, 24.0f);
  EXPECT_EQ(info.bytesPerFrame, 2304u);
  EXPECT_EQ(info.channels, 1);
  ASSERT_TRUE(Scan(ReadFixture("music32m_48.mp2"), &info));
  EXPECT_FLOAT_EQ(info.msPerFrame, 36.0f);
  EXPECT_EQ(info.sampleRate, 32000u);
}

TEST(StreamScan, BytesBeforeTheFirstFrameAreSkipped) {
  std::vector<uint8_t> bytes = ReadFixture("tone48m.mp2");
  // Taken before the insert below, as the count that the shifted stream must still give.
  const size_t frames = [&] {
    mp2::StreamInfo info;
    return Scan(bytes, &info) ? info.frameCount : 0;
  }();
  // None of the six bytes is 0xFF, so no sync can begin among them and the first frame moves to
  // offset 6.
  bytes.insert(bytes.begin(), {0x49, 0x44, 0x00, 0x00, 0x12, 0x34});
  mp2::StreamInfo info;
  ASSERT_TRUE(Scan(bytes, &info));
  EXPECT_EQ(info.firstFrame, 6u);
  EXPECT_EQ(info.frameCount, frames);
  const DecodedStream decoded = DecodeWithOurs(bytes);
  EXPECT_EQ(decoded.samples.size(), frames * 1152);
}

// A valid frame followed by a second header with one field changed.
std::vector<uint8_t> TwoFrames(uint32_t secondHeader) { return ZeroFrames({kStereoHeader48k, secondHeader}, 384); }

TEST(StreamScan, HeadersWithoutAFrameLengthOrOfAnotherLayerFailTheScan) {
  struct Case {
    const char* what;
    uint32_t header;
    bool ok;
  };
  // The first row proves that the pair of frames scans at all, so a failure in the other rows
  // comes from the changed header.
  const Case cases[] = {
      {"the same frame again", kStereoHeader48k, true},
      {"reserved sampling frequency", 0xFFFD8C00, false},
      {"bit-rate index 15", 0xFFFDF400, false},
      {"free format", 0xFFFD0400, false},
      {"Layer I", 0xFFFF8400, false},
      {"Layer III", 0xFFFB8400, false},
  };
  for (const Case& c : cases) {
    mp2::StreamInfo info;
    EXPECT_EQ(Scan(TwoFrames(c.header), &info), c.ok) << c.what;
  }
  mp2::StreamInfo info;
  EXPECT_FALSE(Scan(std::vector<uint8_t>(1000, 0), &info)) << "no frame at all";
  EXPECT_FALSE(Scan({}, &info)) << "empty";
}

TEST(StreamScan, TheDecoderPassesSyncsWhoseHeaderCannotBeDecoded) {
  // The first frame's payload is all zeros; a bad header inside it is data.
  std::vector<uint8_t> bytes = TwoFrames(kStereoHeader48k);
  // The walk must neither stop at this planted header nor count it as a frame, which is why two
  // frames are expected below.
  bytes[100] = 0xFF, bytes[101] = 0xFD, bytes[102] = 0xFC;  // bit-rate index 15
  MemorySource source(bytes);
  mp2::PieceBuffer input(source);
  mp2::FrameWalker walker(input, 2);
  walker.Restart(0);
  // Room for one frame in two channels. Each DecodeNext call gets the same buffer, since only the
  // number of frames matters here.
  std::vector<int16_t> pcm(1152 * 2, 1);
  int frames = 0;
  while (walker.DecodeNext(pcm.data())) ++frames;
  EXPECT_EQ(frames, 2);
}

}  // namespace
