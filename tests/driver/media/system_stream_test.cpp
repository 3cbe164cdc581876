/*
 * Checks the system stream reader on whole fixtures and on single units built by hand. The fixture
 * tests compare the joined payloads with separately stored elementary streams, follow the
 * timestamps and decode the sound. The others call ReadSystemUnit directly and check both its
 * verdict and the consumed count. That count carries the reading loop: the caller adds it to its
 * offset, and it stays 0 while a unit is incomplete.
 */
#include "driver/media/system_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "codecs/mp2/frame_header.h"
#include "codecs/mp2/layer2_decoder.h"
#include "tests/driver/media/movie_fixture.h"

namespace {

using movie_test::Demux;
using movie_test::ReadFixture;

TEST(SystemStream, HandsOutTheSameElementaryStreamsAsFfmpeg) {
  for (const char* name : {"bars", "bars_b", "odd_size", "wide_motion"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> stream = ReadFixture(std::string(name) + ".mpg");
    ASSERT_TRUE(mpeg::LooksLikeSystemStream(stream.data(), stream.size()));
    const movie_test::Demuxed demuxed = Demux(stream);
    EXPECT_TRUE(demuxed.complete);
    EXPECT_EQ(demuxed.damaged, 0);
    EXPECT_EQ(demuxed.video, ReadFixture(std::string(name) + ".m1v"));
    EXPECT_EQ(demuxed.audio, ReadFixture(std::string(name) + ".mp2"));
  }
}

TEST(SystemStream, TimestampsRiseWithTheStream) {
  const std::vector<uint8_t> stream = ReadFixture("bars_b.mpg");
  // -1 stands for no stamp yet; it also lets a first stamp of 0 pass the rising check.
  int64_t firstAudio = -1;
  int64_t lastAudio = -1;
  int videoStamps = 0;
  int decodeStamps = 0;
  size_t offset = 0;
  while (offset < stream.size()) {
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    const mpeg::SystemUnit unit =
        mpeg::ReadSystemUnit(stream.data() + offset, stream.size() - offset, consumed, packet);
    // These two end the test at once. A unit that needs more data consumes nothing, so the loop
    // would stay at the same offset for good.
    ASSERT_NE(unit, mpeg::SystemUnit::kDamaged);
    ASSERT_NE(unit, mpeg::SystemUnit::kNeedData);
    offset += consumed;
    if (unit == mpeg::SystemUnit::kEnd) break;
    if (unit != mpeg::SystemUnit::kPacket || !packet.hasPts) continue;
    // Only sound has to rise from packet to packet. Video packets come in decoding order, where
    // the stamp of a B picture lies before that of the reference picture sent ahead of it.
    if (mpeg::IsAudioStream(packet.streamId)) {
      EXPECT_GT(packet.pts, lastAudio);
      if (firstAudio < 0) firstAudio = packet.pts;
      lastAudio = packet.pts;
    } else if (mpeg::IsVideoStream(packet.streamId)) {
      ++videoStamps;
      // With B pictures a reference picture is decoded before it is shown.
      if (packet.hasDts) {
        ++decodeStamps;
        EXPECT_LT(packet.dts, packet.pts);
      }
    }
  }
  // Without stamps in the fixture the checks in the loop would pass without having compared
  // anything.
  EXPECT_GT(videoStamps, 0);
  EXPECT_GT(decodeStamps, 0);
  // The packets span about two seconds of the 90 kHz clock.
  EXPECT_NEAR(double(lastAudio - firstAudio), 2.0 * 90000, 0.2 * 90000);
}

TEST(SystemStream, WaitsForAUnitCutAtTheEndOfTheRange) {
  const std::vector<uint8_t> stream = ReadFixture("bars.mpg");
  size_t consumed = 0;
  mpeg::StreamPacket packet;
  // The first pack header, then the system header: every proper prefix of
  // the pair asks for more, the whole of each is read.
  ASSERT_EQ(mpeg::ReadSystemUnit(stream.data(), stream.size(), consumed, packet),
            mpeg::SystemUnit::kHeader);
  // Both lengths are saved because every later call overwrites consumed.
  const size_t pack = consumed;
  ASSERT_EQ(mpeg::ReadSystemUnit(stream.data() + pack, stream.size() - pack, consumed, packet),
            mpeg::SystemUnit::kHeader);
  const size_t system = consumed;
  // Starts with an empty range and ends one byte short of the whole header.
  for (size_t cut = 0; cut < system; ++cut) {
    EXPECT_EQ(mpeg::ReadSystemUnit(stream.data() + pack, cut, consumed, packet),
              mpeg::SystemUnit::kNeedData);
    // Nothing may be consumed here, so that a caller can come back to the same offset once it has
    // more bytes.
    EXPECT_EQ(consumed, 0u);
  }
  for (size_t cut = 0; cut < pack; ++cut) {
    EXPECT_EQ(mpeg::ReadSystemUnit(stream.data(), cut, consumed, packet), mpeg::SystemUnit::kNeedData);
  }
}

TEST(SystemStream, RefusesDamagedHeadersAndSkipsToTheNextStartCode) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    mpeg::SystemUnit unit;
    size_t consumed;
  };
  // The consumed counts follow two patterns. Where the packet length can be read, the whole packet
  // goes: 4 + 2 + 18 = 24 bytes for the one with too much stuffing, 4 + 2 + 3 = 9 for the cut
  // timestamp. Otherwise the reader stops at the next start code, at offset 5 in the video case,
  // or two bytes before the end if there is none, 12 - 2 = 10, as a start code may begin in those
  // two.
  const std::vector<Case> cases = {
      {"no start code", {0x12, 0x00, 0x00, 0x01, 0xBA}, mpeg::SystemUnit::kDamaged, 1},
      {"video start code in a system stream",
       {0x00, 0x00, 0x01, 0xB3, 0x00, 0x00, 0x00, 0x01, 0xB9},
       mpeg::SystemUnit::kDamaged, 5},
      {"pack header of another kind",
       {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89},
       mpeg::SystemUnit::kDamaged, 10},
      {"pack header without markers",
       {0x00, 0x00, 0x01, 0xBA, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       mpeg::SystemUnit::kDamaged, 10},
      {"packet with 17 stuffing bytes",
       {0x00, 0x00, 0x01, 0xE0, 0x00, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
       mpeg::SystemUnit::kDamaged, 24},
      {"timestamp cut by the packet's end",
       {0x00, 0x00, 0x01, 0xC0, 0x00, 0x03, 0x21, 0x00, 0x01},
       mpeg::SystemUnit::kDamaged, 9},
      {"end code", {0x00, 0x00, 0x01, 0xB9}, mpeg::SystemUnit::kEnd, 4},
      {"padding", {0x00, 0x00, 0x01, 0xBE, 0x00, 0x02, 0xFF, 0xFF}, mpeg::SystemUnit::kHeader, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t consumed = 0;
    mpeg::StreamPacket packet;
    // The verdict and the count are both expected, not asserted, so one wrong case still lets the
    // others run.
    EXPECT_EQ(mpeg::ReadSystemUnit(c.bytes.data(), c.bytes.size(), consumed, packet), c.unit);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(SystemStream, ReadsTimestampsAndPayloadOfAPacket) {
  // PTS 0x123456789 (33 bits) and DTS 0x000000005, then three payload bytes.
  const std::vector<uint8_t> bytes = {0x00, 0x00, 0x01, 0xE2, 0x00, 0x10, 0xFF, 0x40, 0x10,
                                      0x39, 0x8D, 0x15, 0xCF, 0x13, 0x11, 0x00, 0x01, 0x00,
                                      0x0B, 0xAA, 0xBB, 0xCC};
  size_t consumed = 0;
  mpeg::StreamPacket packet;
  // The length field says 16, so the unit takes 6 + 16 = 22 bytes. One stuffing byte, two for the
  // buffer size and ten for the two stamps leave three of payload. The PTS needs its 33rd bit:
  // kept in 32 bits it would read 0x23456789.
  ASSERT_EQ(mpeg::ReadSystemUnit(bytes.data(), bytes.size(), consumed, packet),
            mpeg::SystemUnit::kPacket);
  EXPECT_EQ(consumed, bytes.size());
  EXPECT_EQ(packet.streamId, 0xE2);
  EXPECT_TRUE(packet.hasPts && packet.hasDts);
  EXPECT_EQ(packet.pts, 0x123456789);
  EXPECT_EQ(packet.dts, 5);
  // Asserted, since the next lines read the payload up to its third byte.
  ASSERT_EQ(packet.size, 3u);
  EXPECT_EQ(packet.data[0], 0xAA);
  EXPECT_EQ(packet.data[2], 0xCC);
}

// The demultiplexed sound goes through the project's Layer II decoder: two
// seconds of a 1 kHz tone.
TEST(SystemStream, AudioPacketsDecodeWithTheLayer2Decoder) {
  const movie_test::Demuxed demuxed = Demux(ReadFixture("bars.mpg"));
  std::vector<uint8_t> audio = demuxed.audio;
  audio.resize(audio.size() + mp2::kFrameReach);  // the decoder's read reach
  mp2::Layer2Decoder decoder;
  std::vector<int16_t> pcm;
  int sampleRate = 0;
  size_t offset = 0;
  // The limit is the size before padding, so the added zeros are never taken for a frame header.
  while (offset + 4 <= demuxed.audio.size()) {
    const mp2::FrameHeader header = mp2::FrameHeader::FromBytes(audio.data() + offset);
    // Must stop the test, because the frame length that moves the offset on comes from this same
    // header.
    ASSERT_TRUE(header.IsDecodable()) << "at " << offset;
    sampleRate = int(header.SampleRate());
    std::vector<int16_t> frame(mp2::kSamplesPerFrame);
    decoder.DecodeFrame(audio.data() + offset, 1, frame.data());
    pcm.insert(pcm.end(), frame.begin(), frame.end());
    offset += header.FrameBytes();
  }
  ASSERT_GT(sampleRate, 0);
  // One value per sampling instant, so the count divided by the rate is the duration in seconds.
  EXPECT_NEAR(double(pcm.size()) / sampleRate, 2.0, 0.1);
  // Skip the decoder's start-up delay, then count rising zero crossings.
  int crossings = 0;
  double energy = 0;
  const size_t from = 2 * mp2::kSamplesPerFrame;
  for (size_t i = from + 1; i < pcm.size(); ++i) {
    // One count per period of the tone. A sample of exactly 0 after a negative one counts, and the
    // positive one after it does not, so no crossing is counted twice.
    crossings += pcm[i - 1] < 0 && pcm[i] >= 0;
    energy += double(pcm[i]) * pcm[i];
  }
  const double seconds = double(pcm.size() - from) / sampleRate;
  EXPECT_NEAR(crossings / seconds, 1000.0, 10.0);
  // The root mean square has to be well above silence, as faint noise could cross zero at any
  // rate.
  EXPECT_GT(std::sqrt(energy / double(pcm.size() - from)), 1000.0);
}

}  // namespace
