// The codec object over fake files, surfaces, clock and voice: information
// requests, pictures with their companions, masks, animations with frame
// drawing and lip sync, and the animation cache from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "codecs/image/writer/picture_writer.h"
#include "plugin/records.h"
#include "tests/codecs/image/codec_fakes.h"
#include "tests/codecs/image/codec_under_test.h"
#include "tests/codecs/image/picture_fixture.h"

namespace {

using codectest::FakeSurface;
using codectest::FakeVoice;
using codectest::Files;
using picturetest::Argb;
using picturetest::kBackground;
using picturetest::MakeImage;
using picturetest::Params;
using Bytes = std::vector<uint8_t>;

Bytes Mcg(const picturewriter::RgbaImage& image, uint8_t type) {
  picturewriter::McgOptions options;
  options.type = type;
  return picturewriter::WriteMcg(image, options);
}

picturewriter::RgbaImage Solid(int32_t w, int32_t h, uint32_t rgb) {
  picturewriter::RgbaImage image{w, h, Bytes(size_t(w) * h * 4)};
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = uint8_t(rgb >> 16);
    image.pixels[i + 1] = uint8_t(rgb >> 8);
    image.pixels[i + 2] = uint8_t(rgb);
    image.pixels[i + 3] = 255;
  }
  return image;
}

// Four solid 4x4 frames: the mouth closed, half and wide open, and a base.
const uint32_t kFrameColours[] = {0x101010, 0x202020, 0x303030, 0x404040};

Bytes MouthFrames() {
  std::vector<picturewriter::McaFrameInput> frames;
  for (int i = 0; i < 4; ++i) {
    picturewriter::McaFrameInput frame;
    frame.image = Solid(4, 4, kFrameColours[i]);
    frame.x = 1;
    frame.y = 2;
    frames.push_back(frame);
  }
  return picturewriter::WriteMca(frames, {'5', 1, 0x5C, false});
}

class ImageCodec : public ::testing::Test {
 protected:
  void SetUp() override {
    codec_ = codectest::CodecUnderTest();
    ASSERT_NE(codec_, nullptr);
    Files().clear();
    codectest::Clock() = 1000;
  }
  void TearDown() override { EXPECT_EQ(codectest::OpenFiles(), 0) << "every file is closed"; }

  int Open(FakeSurface& surface, const char* name, DecodeParams params = Params()) {
    return codec_->Open(kCodecMedia, surface.Handle(), name, &params);
  }

  _ICodec* codec_ = nullptr;
};

TEST_F(ImageCodec, InformationByExtension) {
  Files()["bg.mcg"] = Mcg(MakeImage(7, 5), '6');
  Files()["A.MCA"] = MouthFrames();
  Files()["mask.acd"] = picturewriter::WriteAcd(MakeImage(9, 3));
  Files()["broken.mcg"] = Bytes(20, 0);
  struct Case {
    int kind;
    const char* name;
    int result;
    uint32_t width, height, depth;
  };
  const Case cases[] = {
      {1, "bg.mcg", 0, 7, 5, 24},   {1, "A.MCA", 0, 4, 4, 24},       {1, "mask.acd", 0, 9, 3, 1},
      {2, "bg.mcg", -1, 0, 0, 0},   {1, "bg.mcg.bak", -1, 0, 0, 0},  {1, "missing.mcg", -1, 0, 0, 0},
      {1, "broken.mcg", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaInfo info{};
    ASSERT_EQ(codec_->GetInfo(c.kind, c.name, &info), c.result);
    if (c.result == 0) {
      EXPECT_EQ(info.kind, kMediaPicture);
      EXPECT_EQ(info.width, c.width);
      EXPECT_EQ(info.height, c.height);
      EXPECT_EQ(info.bitDepth, c.depth);
    }
  }
  EXPECT_EQ(codec_->GetInfo(1, "bg.mcg", nullptr), -1);
  EXPECT_EQ(codec_->GetInfo(1, nullptr, nullptr), -1);
}

// The companion is the name up to its first '.' plus ".acd"; one of another
// size, or a type without alpha, draws opaque.
TEST_F(ImageCodec, PictureWithCompanion) {
  const auto image = MakeImage(7, 5, 4);
  Files()["cg\\ev01.mcg"] = Mcg(image, '6');
  Files()["cg\\ev01.acd"] = picturewriter::WriteAcd(image);
  Files()["cg\\ev02.mcg"] = Mcg(image, '6');
  Files()["cg\\ev02.acd"] = picturewriter::WriteAcd(MakeImage(6, 5));
  Files()["cg\\ev03.mcg"] = Mcg(image, '5');
  Files()["cg\\ev03.acd"] = picturewriter::WriteAcd(image);
  const struct {
    const char* name;
    bool alpha;
  } cases[] = {{"cg\\ev01.mcg", true}, {"cg\\ev02.mcg", false}, {"cg\\ev03.mcg", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSurface surface(7, 5);
    ASSERT_EQ(Open(surface, c.name), 0);
    EXPECT_EQ(surface.locks, 0);
    EXPECT_EQ(surface.lockMode, kLockExclusive);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 7; ++x) ASSERT_EQ(surface.pixels.At(x, y), Argb(image, x, y, c.alpha));
  }
}

TEST_F(ImageCodec, RefusedRequestsLeaveTheSurfaceUnlocked) {
  Files()["a.mcg"] = Mcg(MakeImage(7, 5), '3');
  Files()["a.acd"] = picturewriter::WriteAcd(MakeImage(7, 5));
  FakeSurface surface(7, 5);
  FakeSurface sixteenBit(7, 5, 0);
  sixteenBit.object.flags = 0x1;  // an R5G6B5 store
  DecodeParams params = Params();
  FakeVoice voice;
  EXPECT_EQ(codec_->Open(2, surface.Handle(), "a.mcg", &params), -1);
  EXPECT_EQ(codec_->Open(1, surface.Handle(), "a.mcg", nullptr), -1);
  EXPECT_EQ(codec_->Open(1, &voice.resource, "a.mcg", &params), -1);
  EXPECT_EQ(codec_->Open(1, surface.Handle(), "a.wav", &params), -1);
  EXPECT_EQ(Open(surface, "missing.mcg"), -1);
  EXPECT_EQ(Open(surface, "a.mcg", Params(7, 0)), -1);
  EXPECT_EQ(Open(sixteenBit, "a.mcg"), -1);
  EXPECT_EQ(Open(sixteenBit, "a.acd"), -1);
  EXPECT_EQ(surface.locks, 0);
  EXPECT_EQ(sixteenBit.locks, 0);
  EXPECT_TRUE(surface.pixels.UntouchedOutside(0, 0, 0, 0));
  EXPECT_TRUE(sixteenBit.pixels.UntouchedOutside(0, 0, 0, 0));
}

TEST_F(ImageCodec, MaskWritesAlphaOnly) {
  const auto image = MakeImage(6, 4, 8);
  Files()["rule.ACD"] = picturewriter::WriteAcd(image);
  FakeSurface surface(8, 6);
  ASSERT_EQ(Open(surface, "rule.ACD", Params(2, 2)), 0);
  EXPECT_TRUE(surface.pixels.GuardsIntact());
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && y >= 2;
      ASSERT_EQ(surface.pixels.At(x, y),
                inside ? (kBackground & 0xFFFFFF) | (Argb(image, x - 2, y - 2, true) & 0xFF000000) : kBackground);
    }
}

TEST_F(ImageCodec, AnimationFrames) {
  Files()["mouth.mca"] = MouthFrames();
  FakeSurface none(16, 16, 0);
  EXPECT_EQ(Open(none, "mouth.mca", Params(0, 0, 0x5C)), -1);
  EXPECT_EQ(none.object.animation, nullptr);

  FakeSurface surface(16, 16);
  ASSERT_EQ(Open(surface, "mouth.mca", Params(0, 0, 0x5C)), 0);
  _IMcaCodec* animation = surface.object.animation;
  ASSERT_NE(animation, nullptr);
  int32_t count = 0;
  ASSERT_EQ(animation->GetFrameCount(&count), 0);
  EXPECT_EQ(count, 4);
  uint32_t info[5] = {};
  ASSERT_EQ(animation->GetFrameInfo(3, info), 0);
  EXPECT_EQ((std::vector<uint32_t>(info, info + 5)), (std::vector<uint32_t>{1, 2, 4, 4, 24}));
  EXPECT_EQ(animation->GetFrameInfo(4, info), -1);

  ASSERT_EQ(animation->SetFrameOffset(3, 1), 0);
  ASSERT_EQ(animation->DrawFrame(2, 5, 6), 0);  // at (5 + 1 + 3, 6 + 2 + 1)
  EXPECT_EQ(surface.locks, 0);
  EXPECT_TRUE(surface.pixels.UntouchedOutside(9, 9, 13, 13));
  EXPECT_EQ(surface.pixels.At(9, 9), 0xFF000000u | kFrameColours[2]);
  EXPECT_EQ(animation->DrawFrame(2, 8, 0), 0);   // ends at the right edge
  EXPECT_EQ(animation->DrawFrame(2, 9, 0), -1);  // past it
  EXPECT_EQ(animation->DrawFrame(4, 0, 0), -1);

  // Opening another animation releases the old one once.
  animation->AddRef();
  ASSERT_EQ(Open(surface, "mouth.mca", Params(0, 0, 0x5C)), 0);
  EXPECT_NE(surface.object.animation, animation);
  EXPECT_EQ(animation->Release(), 0);
}

// One mouth step per 66 ms at most, from the voice's level.
TEST_F(ImageCodec, LipSyncFollowsTheVoice) {
  Files()["mouth.mca"] = MouthFrames();
  FakeSurface surface(16, 16);
  ASSERT_EQ(Open(surface, "mouth.mca", Params(0, 0, 0x5C)), 0);
  _IMcaCodec* animation = surface.object.animation;
  FakeVoice voice;
  const int32_t mouth[] = {0, 1, 2};
  LipSyncTable table{&voice.resource, 3, 0, 0, 3, mouth};
  LipSyncTable empty = table;
  empty.frameCount = 0;
  EXPECT_EQ(animation->BindLipSync(&empty), -1);
  EXPECT_EQ(voice.references, 1);
  ASSERT_EQ(animation->BindLipSync(&table), 0);
  EXPECT_EQ(voice.references, 2);
  EXPECT_EQ(animation->SetLipSync(1, 1), -1);
  ASSERT_EQ(animation->SetLipSync(2, 1), 0);
  // The binding holds the voice's control, not its resource record, which
  // the game may free.
  voice.resource = {};

  auto shown = [&] { return surface.pixels.At(1, 2) & 0xFFFFFF; };
  auto mark = [&] { surface.pixels.Set(1, 2, kBackground); };
  struct Step {
    uint32_t clock;
    int level;
    uint32_t colour;  // after the tick; background: nothing drawn
  };
  const Step steps[] = {
      {1000, 5000, kFrameColours[0]}, {1030, 9000, kBackground},       {1066, 6000, kFrameColours[1]},
      {1132, 7000, kFrameColours[2]}, {1198, 7000, kBackground},       {1264, 3000, kFrameColours[0]},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.clock);
    mark();
    codectest::Clock() = step.clock;
    voice.level = step.level;
    ASSERT_EQ(animation->Tick(), 0);
    EXPECT_EQ(shown(), step.colour & 0xFFFFFF);
  }
  // Without the lip-sync bit in the voice's user value nothing moves.
  voice.user = 1;
  voice.level = 8000;
  codectest::Clock() = 2000;
  mark();
  animation->Tick();
  EXPECT_EQ(shown(), kBackground & 0xFFFFFF);
  voice.user = 0x40000001;
  // A stopped voice shows the base frame once, then nothing.
  voice.state = 0;
  animation->Tick();
  EXPECT_EQ(shown(), kFrameColours[3]);
  mark();
  codectest::Clock() = 3000;
  animation->Tick();
  EXPECT_EQ(shown(), kBackground & 0xFFFFFF);

  // Switching off while the base frame is shown draws nothing.
  EXPECT_EQ(animation->SetLipSync(2, 0), 0);
  EXPECT_EQ(shown(), kBackground & 0xFFFFFF);
  // Switching off with an open mouth shows the base frame.
  voice.state = 1;
  animation->SetLipSync(2, 1);
  voice.level = 6000;
  codectest::Clock() = 4000;
  animation->Tick();
  EXPECT_EQ(shown(), kFrameColours[0]);
  animation->SetLipSync(2, 0);
  EXPECT_EQ(shown(), kFrameColours[3]);

  ASSERT_EQ(animation->BindLipSync(nullptr), -1);
  EXPECT_EQ(voice.references, 1) << "a new binding gives the voice back";
}

// Animations of one file made and released on two threads at once: the
// cache entry is loaded, shared and freed again concurrently (the render
// thread releases animations when it drops a surface's last reference).
TEST_F(ImageCodec, CacheFromTwoThreads) {
  Files()["shared.mca"] = MouthFrames();
  FakeSurface a(16, 16), b(16, 16);
  std::atomic<int> failures{0};
  auto churn = [&](FakeSurface& surface) {
    for (int i = 0; i < 300; ++i) {
      DecodeParams params = Params(0, 0, 0x5C);
      if (codec_->Open(kCodecMedia, surface.Handle(), "shared.mca", &params) != 0) ++failures;
      if (surface.object.animation->DrawFrame(i % 4, 0, 0) != 0) ++failures;
      surface.object.animation->Release();
      surface.object.animation = nullptr;
    }
  };
  std::thread other([&] { churn(b); });
  churn(a);
  other.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
