/*
 * Checks the video decoder against reference decodings, its timestamps and its handling of bad
 * sequence headers, and then the conversion of frames to YUY2. The decoder is driven by appending
 * bytes and calling Next until it reports something other than a frame; EndOfStream must follow
 * the last bytes before it reports the end. Picture comparisons go through DecodeVideo, while the
 * timestamp test feeds packets itself, because the stamps are handed over with each packet's
 * bytes.
 */
#include "driver/media/video_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "driver/kernels/movie_frame.h"
#include "driver/media/system_stream.h"
#include "driver/media/yuy2_rows.h"
#include "tests/driver/media/movie_fixture.h"

namespace {

using movie_test::ReadFixture;

// Our frames against ffmpeg's decoding of the same stream. The two inverse
// transforms round differently (both within IEEE 1180), and predicted
// pictures carry the difference on, so samples may differ slightly: at most
// kMaxSampleError in any sample, and each frame at least kMinPsnr dB.
constexpr int kMaxSampleError = 3;
// 55 dB is a mean square error of about 0.21, which is one sample in five being off by one.
constexpr double kMinPsnr = 55.0;

// The values a fixture has to decode to. The stream and its reference frames share the name and
// differ in the extension.
struct Fixture {
  const char* name;
  int width;
  int height;
  bool bPictures;
};

TEST(VideoDecoder, FramesMatchFfmpegsDecoding) {
  const Fixture fixtures[] = {
      {"bars", 160, 120, false},          {"bars_b", 160, 120, true},
      {"odd_size", 170, 90, true},        {"fine_steps", 176, 144, true},
      {"loaded_matrix", 160, 112, true},  {"wide_motion", 320, 240, true},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    const std::vector<uint8_t> stream = ReadFixture(std::string(fixture.name) + ".m1v");
    const std::vector<uint8_t> reference = ReadFixture(std::string(fixture.name) + ".yuv");
    ASSERT_FALSE(stream.empty());
    // Pieces of a size that cuts start codes apart.
    const movie_test::Decoded decoded = movie_test::DecodeVideo(stream, 1021);
    EXPECT_TRUE(decoded.ended);
    EXPECT_EQ(decoded.damagedHeaders, 0);
    EXPECT_EQ(decoded.damagedFrames, 0);
    EXPECT_EQ(decoded.width, fixture.width);
    EXPECT_EQ(decoded.height, fixture.height);
    // Y plus two chroma planes with sizes rounded up, the layout DisplayedSamples produces. For
    // 170x90 that is 15300 + 2 * 85 * 45 = 22950 bytes.
    const size_t frameSize = size_t(fixture.width * fixture.height +
                                    2 * ((fixture.width + 1) / 2) * ((fixture.height + 1) / 2));
    // This and the frame count below are asserted because the comparison indexes the reference by
    // frame.
    ASSERT_EQ(reference.size() % frameSize, 0u);
    ASSERT_EQ(decoded.frames.size(), reference.size() / frameSize);
    // Checked both ways: a stream without B pictures must not report any either.
    EXPECT_EQ(std::count(decoded.types.begin(), decoded.types.end(), 'B') > 0, fixture.bPictures);
    int worst = 0;
    double worstPsnr = 1000;
    for (size_t f = 0; f < decoded.frames.size(); ++f) {
      const movie_test::FrameSamples& ours = decoded.frames[f];
      ASSERT_EQ(ours.size(), frameSize);
      const uint8_t* theirs = reference.data() + f * frameSize;
      double squares = 0;
      for (size_t i = 0; i < frameSize; ++i) {
        const int difference = std::abs(int(ours[i]) - int(theirs[i]));
        worst = std::max(worst, difference);
        squares += double(difference) * difference;
      }
      const double mse = squares / double(frameSize);
      // Equal frames have no error to divide by and count as 1000 dB. Keeping the lowest value
      // stops one bad frame from vanishing in an average.
      worstPsnr = std::min(worstPsnr, mse == 0 ? 1000.0 : 10 * std::log10(255.0 * 255.0 / mse));
    }
    EXPECT_LE(worst, kMaxSampleError);
    EXPECT_GE(worstPsnr, kMinPsnr);
    std::printf("%s: %zu frames, max difference %d, lowest PSNR %.1f dB\n", fixture.name,
                decoded.frames.size(), worst, worstPsnr);
  }
}

// Packets of the system stream with their PTS: the frames come out in display
// order, so a stamped frame n shows at the first stamp plus n frame times
// (3600 at 25 Hz).
TEST(VideoDecoder, FramesCarryTheirPacketsTimestampsInDisplayOrder) {
  for (const char* name : {"bars", "bars_b", "wide_motion"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> stream = ReadFixture(std::string(name) + ".mpg");
    mpeg::VideoDecoder decoder;
    std::vector<std::pair<int, int64_t>> stamps;  // display index, pts
    int frames = 0;
    // Takes all frames that are ready and answers the status that ended the run, which after
    // EndOfStream has to be kEnd.
    const auto drain = [&] {
      mpeg::Yuv420Frame frame;
      mpeg::VideoStatus status;
      while ((status = decoder.Next(frame)) == mpeg::VideoStatus::kFrame) {
        // Frames without a stamp are counted as well; otherwise the index of every later one would
        // be too low.
        if (frame.pts != mpeg::kNoTimestamp) stamps.emplace_back(frames, frame.pts);
        ++frames;
      }
      return status;
    };
    size_t offset = 0;
    while (offset < stream.size()) {
      size_t consumed = 0;
      mpeg::StreamPacket packet;
      const mpeg::SystemUnit unit =
          mpeg::ReadSystemUnit(stream.data() + offset, stream.size() - offset, consumed, packet);
      ASSERT_TRUE(unit != mpeg::SystemUnit::kDamaged && unit != mpeg::SystemUnit::kNeedData);
      offset += consumed;
      if (unit == mpeg::SystemUnit::kPacket && mpeg::IsVideoStream(packet.streamId)) {
        decoder.Append(packet.data, packet.size, packet.hasPts ? packet.pts : mpeg::kNoTimestamp);
        drain();
      }
    }
    // The decoder can still hold a picture back for display order, and only the announced end lets
    // it out.
    decoder.EndOfStream();
    EXPECT_EQ(drain(), mpeg::VideoStatus::kEnd);
    EXPECT_EQ(frames, 50);
    ASSERT_GE(stamps.size(), 10u);
    // Works back to the time of frame 0, which need not carry a stamp itself: a first stamp at
    // index 2 gives start = pts - 7200.
    const int64_t start = stamps[0].second - 3600 * stamps[0].first;
    for (const auto& [index, pts] : stamps) EXPECT_EQ(pts, start + 3600 * index) << index;
  }
}

TEST(VideoDecoder, RefusesDamagedSequenceHeaders) {
  // 160x120, aspect 1, 25 Hz, bit rate, marker, buffer size, no matrices.
  const std::vector<uint8_t> good = {0x00, 0x00, 0x01, 0xB3, 0x0A, 0x00, 0x78, 0x13,
                                     0xFF, 0xFF, 0xE0, 0x18, 0x00, 0x00, 0x01, 0xB7};
  struct Case {
    const char* what;
    size_t index;
    uint8_t value;
    mpeg::VideoStatus first;
  };
  // Each case changes one byte of the good header. Width and height take 12 bits each, 0x0A0 and
  // 0x078, so 0xFF in byte 4 makes the width 0xFF0 = 4080. Byte 7 holds the aspect and the frame
  // rate code, 0xC0 in byte 10 clears the marker bit, and 0x1A in byte 11 announces a matrix of 64
  // bytes where only four follow.
  const Case cases[] = {
      {"unchanged", 0, 0x00, mpeg::VideoStatus::kEnd},
      {"width 0", 4, 0x00, mpeg::VideoStatus::kDamaged},
      {"width 4080", 4, 0xFF, mpeg::VideoStatus::kDamaged},
      {"frame rate 0", 7, 0x10, mpeg::VideoStatus::kDamaged},
      {"frame rate 9", 7, 0x19, mpeg::VideoStatus::kDamaged},
      {"no marker", 10, 0xC0, mpeg::VideoStatus::kDamaged},
      {"a loaded matrix cut off", 11, 0x1A, mpeg::VideoStatus::kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    // Index 0 means no change, so a case cannot alter the first byte.
    if (c.index) bytes[c.index] = c.value;
    mpeg::VideoDecoder decoder;
    decoder.Append(bytes.data(), bytes.size());
    decoder.EndOfStream();
    mpeg::Yuv420Frame frame;
    EXPECT_EQ(decoder.Next(frame), c.first);
    // The damage is reported once, then the stream ends.
    EXPECT_EQ(decoder.Next(frame), mpeg::VideoStatus::kEnd);
    // A refused header must not leave its size behind in the decoder.
    EXPECT_EQ(decoder.Width(), c.first == mpeg::VideoStatus::kEnd ? 160 : 0);
  }
}

TEST(Yuy2Rows, InterleaveLumaWithTheChromaOfEachRowPair) {
  // 5x3 frame, padded planes: every sample names its place.
  constexpr int kWidth = 5, kHeight = 3, kPitch = 16, kChromaPitch = 8;
  std::vector<uint8_t> luma(kPitch * 4), cb(kChromaPitch * 2), cr(kChromaPitch * 2);
  // Padding gets values of its own too, so a read beyond the displayed width would show in the
  // output.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < kPitch; ++x) luma[y * kPitch + x] = uint8_t(y * 16 + x);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kChromaPitch; ++x) {
      cb[y * kChromaPitch + x] = uint8_t(0x80 + y * 16 + x);
      cr[y * kChromaPitch + x] = uint8_t(0xC0 + y * 16 + x);
    }
  mpeg::Yuv420Frame frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.planes[0] = luma.data();
  frame.planes[1] = cb.data();
  frame.planes[2] = cr.data();
  frame.pitches[0] = kPitch;
  frame.pitches[1] = frame.pitches[2] = kChromaPitch;
  // Two pixels share four bytes, so a width of 5 is rounded up to 6 pixels, or 12 bytes.
  const int rowBytes = Yuy2RowBytes(kWidth);
  ASSERT_EQ(rowBytes, 12);
  // 0xEE is not among the expected values, so a byte left unwritten shows up.
  std::vector<uint8_t> out(size_t(rowBytes) * kHeight, 0xEE);
  mpeg::ConvertToYuy2(frame, out.data(), rowBytes);
  // The sixth pixel repeats the fifth luma sample, 0x04, and does not take 0x05 from the padding.
  // Rows 0 and 1 share the first chroma row; row 2, which has no partner, uses the second, from
  // 0x90 and 0xD0 on.
  const std::vector<uint8_t> expected = {
      0x00, 0x80, 0x01, 0xC0, 0x02, 0x81, 0x03, 0xC1, 0x04, 0x82, 0x04, 0xC2,
      0x10, 0x80, 0x11, 0xC0, 0x12, 0x81, 0x13, 0xC1, 0x14, 0x82, 0x14, 0xC2,
      0x20, 0x90, 0x21, 0xD0, 0x22, 0x91, 0x23, 0xD1, 0x24, 0x92, 0x24, 0xD2,
  };
  EXPECT_EQ(out, expected);
}

}  // namespace
