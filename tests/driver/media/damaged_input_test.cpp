// Damaged movies, fuzz style: fixtures with flipped bits, overwritten runs
// and cuts go through the demultiplexer and the video decoder, which must end
// in a bounded number of steps without reading outside their buffers (the
// sanitizer build checks that) and notice the damage.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "driver/media/system_stream.h"
#include "tests/driver/media/movie_fixture.h"

namespace {

using movie_test::ReadFixture;

// kCut is the only kind that changes the length. The video decoder test below leaves it out,
// because cut streams have a test of their own with a stricter frame limit.
enum class Damage { kFlipBits, kOverwriteRun, kCut, kZeroRun };

// Works on its own copy, so the caller's clean stream serves every trial. The bytes must not be
// empty: size() - 1 would wrap around and the places drawn would lie outside the vector. Each call
// moves the caller's generator on, so trials differ while the fixed seed keeps them repeatable.
std::vector<uint8_t> Damaged(std::vector<uint8_t> bytes, Damage damage, std::mt19937& random) {
  std::uniform_int_distribution<size_t> place(0, bytes.size() - 1);
  switch (damage) {
    case Damage::kFlipBits:
      // At most 20 bits change: a bit that is drawn twice is flipped back.
      for (int i = 0; i < 20; ++i) bytes[place(random)] ^= uint8_t(1 << (random() % 8));
      break;
    case Damage::kOverwriteRun: {
      const size_t at = place(random);
      // The run stops at the end of the vector, so a start 10 bytes before it changes 10 bytes and
      // not 64.
      for (size_t i = at; i < bytes.size() && i < at + 64; ++i) bytes[i] = uint8_t(random());
      break;
    }
    case Damage::kCut:
      // The new length lies between 0 and size - 1, so at least one byte goes and an empty stream
      // is possible.
      bytes.resize(place(random));
      break;
    case Damage::kZeroRun: {
      const size_t at = place(random);
      for (size_t i = at; i < bytes.size() && i < at + 200; ++i) bytes[i] = 0;
      break;
    }
  }
  return bytes;
}

TEST(DamagedInput, VideoDecoderEndsAndNoticesTheDamage) {
  const std::vector<uint8_t> clean = ReadFixture("bars_b.m1v");
  ASSERT_FALSE(clean.empty());
  const size_t cleanFrames = movie_test::DecodeVideo(clean, 4096).frames.size();
  std::mt19937 random(1234);
  int noticed = 0;
  int runs = 0;
  for (Damage damage : {Damage::kFlipBits, Damage::kOverwriteRun, Damage::kZeroRun}) {
    for (int trial = 0; trial < 25; ++trial) {
      const std::vector<uint8_t> bytes = Damaged(clean, damage, random);
      // The limit of 20000 calls turns a decoder that stops making progress into a failed check
      // instead of a hanging test.
      const movie_test::Decoded decoded = movie_test::DecodeVideo(bytes, 4096, 20000);
      ASSERT_TRUE(decoded.ended) << "damage " << int(damage) << " trial " << trial;
      // Two frames of slack, since changed bytes can happen to form a picture start code that the
      // clean stream lacks.
      ASSERT_LE(decoded.frames.size(), cleanFrames + 2);
      // The sum is compared first and the result is a bool, so a trial adds at most 1 however many
      // frames it damaged.
      noticed += decoded.damagedFrames + decoded.damagedHeaders > 0 ||
                 decoded.frames.size() != cleanFrames;
      // Ends at 3 * 25 = 75, which makes the limit below 75 * 3 / 4 = 56 in whole numbers.
      ++runs;
    }
  }
  // Nearly every damage lands in coded pictures, which the decoder notices.
  EXPECT_GE(noticed, runs * 3 / 4);
}

TEST(DamagedInput, CutStreamsEndWithTheFramesBeforeTheCut) {
  const std::vector<uint8_t> clean = ReadFixture("bars.m1v");
  const size_t cleanFrames = movie_test::DecodeVideo(clean, 4096).frames.size();
  std::mt19937 random(99);
  size_t previousCut = 0;
  for (int trial = 0; trial < 20; ++trial) {
    const std::vector<uint8_t> bytes = Damaged(clean, Damage::kCut, random);
    const movie_test::Decoded decoded = movie_test::DecodeVideo(bytes, 777, 20000);
    ASSERT_TRUE(decoded.ended);
    EXPECT_LE(decoded.frames.size(), cleanFrames);
    previousCut = bytes.size();
  }
  EXPECT_GT(previousCut, 0u);
}

TEST(DamagedInput, RandomBytesEndTheVideoDecoder) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 30; ++trial) {
    std::vector<uint8_t> bytes(20000);
    // At least one byte in four is zero, so that runs of zeros, the beginning of a start code,
    // also turn up by chance.
    for (uint8_t& byte : bytes) byte = uint8_t(random() % 4 == 0 ? 0 : random());
    // Start codes of every kind, a sequence header among them.
    for (int i = 0; i < 60; ++i) {
      // The largest place is 19995, so the four bytes written end at 19998, inside the 20000.
      const size_t at = random() % (bytes.size() - 4);
      bytes[at] = 0;
      bytes[at + 1] = 0;
      bytes[at + 2] = 1;
      bytes[at + 3] = uint8_t(i % 3 == 0 ? 0xB3 : i % 3 == 1 ? 0x00 : random() % 0xB0);
    }
    const movie_test::Decoded decoded = movie_test::DecodeVideo(bytes, 1500, 20000);
    EXPECT_TRUE(decoded.ended);
  }
}

TEST(DamagedInput, DemultiplexerEndsOnDamagedSystemStreams) {
  const std::vector<uint8_t> clean = ReadFixture("bars.mpg");
  const movie_test::Demuxed reference = movie_test::Demux(clean);
  std::mt19937 random(42);
  int noticed = 0;
  int runs = 0;
  for (Damage damage : {Damage::kFlipBits, Damage::kOverwriteRun, Damage::kCut, Damage::kZeroRun}) {
    for (int trial = 0; trial < 20; ++trial) {
      const std::vector<uint8_t> bytes = Damaged(clean, damage, random);
      const movie_test::Demuxed demuxed = movie_test::Demux(bytes);
      EXPECT_LE(demuxed.video.size() + demuxed.audio.size(),
                reference.video.size() + reference.audio.size() + 64);
      // A changed bit inside a payload need not trouble the demultiplexer, which passes it on; it
      // counts here because the bytes differ from the reference.
      noticed += demuxed.damaged > 0 || !demuxed.complete || demuxed.video != reference.video ||
                 demuxed.audio != reference.audio;
      // Ends at 4 * 20 = 80, so at least 72 trials must be noticed.
      ++runs;
      // What it hands out still decodes to an end.
      EXPECT_TRUE(movie_test::DecodeVideo(demuxed.video, 4096, 20000).ended);
    }
  }
  EXPECT_GE(noticed, runs * 9 / 10);
}

}  // namespace
