// The movie layer over the in-memory video device, a recording audio device
// and a movie device whose buffers have the surface object's layout, as the
// driver's media players do: names completed, layers made once, the calls
// reaching the layers, and nothing opened without a movie device.
#include "game/system/movie_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/system/exception_class.h"
#include "game/system/framework_host.h"
#include "tests/game/system/fake_movie_device.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MovieBuffers;
using frameworktest::MovieAudio;

class MovieLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    FrameworkHost& host = Framework();
    host.audioLayer = &audio_;
    host.audioRenderer = &audio_;
    host.resource = &audio_;
    host.movieBuffer = &buffers_;
  }

  MovieBuffers buffers_;  // outlives the layers that show its buffers
  frameworktest::MemoryVideo video_;
  MovieAudio audio_;
};

TEST_F(MovieLayerTest, NamesWithoutAMovieExtensionGetMpg) {
  struct Case {
    const char* given;
    const char* opened;
  };
  for (const Case& c : {Case{"OPENING", "OPENING.MPG"}, Case{"op.avi", "op.avi"},
                        Case{"ed.mpg", "ed.mpg"}, Case{"op.AVI", "op.AVI"},
                        Case{"old.bak", "old.bak.MPG"}}) {
    _MOVIELAYER layer("movie", 30, 0, c.given);
    ASSERT_FALSE(audio_.opened.empty());
    EXPECT_EQ(audio_.opened.back().second, c.opened);
    EXPECT_EQ(audio_.opened.back().first, layer.Shown());
  }
}

TEST_F(MovieLayerTest, ItsLayersAreMadeOnceAndPlayLoopingByDefault) {
  _MOVIELAYER first("movie", 30, 0, "OPENING");
  ASSERT_NE(first.Shown(), nullptr);
  LayerInfo info{};
  ASSERT_EQ(video_.GetLayerInfo(30, &info), 0);
  EXPECT_EQ(info.shown, first.Shown());
  ASSERT_EQ(audio_.layers.count(30), 1u);
  EXPECT_EQ(audio_.layers[30].commands, std::vector<uint32_t>{kMoviePlayLooping});
  EXPECT_EQ(first.GetPlayState(), kAudioPlaying);

  first.LayerID();  // the layers exist: nothing new, no second start
  EXPECT_EQ(audio_.layers[30].commands.size(), 1u);

  EXPECT_EQ(first.Command(2), 1);
  EXPECT_EQ(first.GetPlayState(), kAudioPaused);
  EXPECT_EQ(first.SetVolume(250), 1);
  EXPECT_EQ(audio_.layers[30].volume, 100);
  EXPECT_EQ(first.SetScale(10, 20, 50), 1);
  EXPECT_EQ(video_.scales.back(), 50.0f);
  EXPECT_EQ(first.Show(0), 1);

  _MEDIARESOURCE* buffer = first.Shown();
  first.Release();
  EXPECT_EQ(buffers_.deleted, std::vector<_MEDIARESOURCE*>{buffer});
  EXPECT_EQ(first.Show(1), 0);  // no buffer, so no video layer
  EXPECT_STREQ(first.Name(), "");
}

TEST_F(MovieLayerTest, WithoutAMovieDeviceNothingIsOpenedAndCallsFail) {
  Framework().movieBuffer = nullptr;
  _MOVIELAYER layer("movie", 31, 0, "OPENING");
  EXPECT_EQ(layer.Shown(), nullptr);
  EXPECT_TRUE(audio_.opened.empty());  // never a null buffer
  EXPECT_EQ(audio_.layers.count(31), 0u);
  EXPECT_EQ(layer.Command(1), 0);
  EXPECT_EQ(layer.SetVolume(50), 0);
  EXPECT_EQ(layer.GetPlayState(), -1);
  EXPECT_EQ(layer.Show(1), 0);
}

TEST_F(MovieLayerTest, OrderNumberZeroThrows) {
  try {
    _MOVIELAYER layer("movie", 0, 0, "OPENING");
    FAIL() << "no exception";
  } catch (ExceptionClass& exception) {
    const std::string text = exception.ComposeOutput();
    EXPECT_NE(text.find("MovieLayer"), std::string::npos);
    EXPECT_NE(text.find("111"), std::string::npos);
    EXPECT_NE(text.find("OrderID = 0"), std::string::npos);
  }
}

}  // namespace
