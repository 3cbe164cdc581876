// The movie layer over the in-memory video device, a recording audio device
// and a movie device whose buffers have the surface object's layout, as the
// driver's media players do: names completed, layers made once, the calls
// reaching the layers, and nothing opened without a movie device.
#include "game/system/movie_layer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/system/exception_class.h"
#include "game/system/framework_host.h"
#include "tests/game/system/memory_video.h"

namespace {

// Buffers laid out as the media player's head, with its reference count.
class MovieBuffers final : public _IMovieBuffer {
 public:
  int CreateBuffer(_MEDIARESOURCE** out) override {
    auto movie = std::make_unique<Movie>();
    new (&movie->object) Slots;
    movie->object.resource = {kMediaMovie, &movie->object, nullptr, &movie->object};
    movie->object.width = 160;
    movie->object.height = 120;
    *out = &movie->object.resource;
    movies_.push_back(std::move(movie));
    return 0;
  }
  int DeleteBuffer(_MEDIARESOURCE* buffer) override {
    deleted.push_back(buffer);
    return 0;
  }
  std::vector<_MEDIARESOURCE*> deleted;

 private:
  struct Movie {
    SurfaceObject object{};
  };
  class Slots final : public _IBaseSurface {
   public:
    int AddRef() override { return ++reinterpret_cast<SurfaceObject*>(this)->references; }
    int Release() override { return --reinterpret_cast<SurfaceObject*>(this)->references; }
    int QueryInterface(InterfaceId, void**) override { return -1; }
    int Destroy() override { return 0; }
  };
  std::vector<std::unique_ptr<Movie>> movies_;
};

class RecordingAudio final : public _IAudioLayer, public _IAudioRenderer, public _IResource {
 public:
  struct Layer {
    std::string name;
    _MEDIARESOURCE* resource;
    std::vector<uint32_t> commands;
    int32_t state = kAudioStopped;
    int32_t volume = 100;
  };

  // _IAudioLayer
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t id) override { return layers.erase(int32_t(id)) ? 0 : -1; }
  int SwapLayers(uint32_t, uint32_t) override { return -1; }
  int Update(int32_t) override { return 0; }
  int Destroy() override { return 0; }
  int CreateLayer(int32_t id, _MEDIARESOURCE* resource, const char* name) override {
    if (id == 0 || !resource || layers.count(id)) return -1;
    layers[id] = Layer{name, resource};
    return 0;
  }
  int GetStatusByResource(_MEDIARESOURCE*, AudioStatus*) override { return -1; }
  int GetStatusByName(const char* name, AudioStatus* out) override {
    for (auto& [id, layer] : layers)
      if (layer.name == name) return Status(id, out);
    return -1;
  }
  int GetStatus(int32_t id, AudioStatus* out) override {
    return layers.count(id) ? Status(id, out) : -1;
  }
  int SetMasterVolume(int32_t) override { return 0; }
  int SetMasterPan(int32_t) override { return 0; }

  // _IAudioRenderer
  int Command(int32_t id, uint32_t command) override {
    if (!layers.count(id)) return -1;
    layers[id].commands.push_back(command);
    layers[id].state = int32_t(command & 3);
    return 0;
  }
  int GetState(int32_t id, int32_t* out) override {
    if (!layers.count(id)) return -1;
    *out = layers[id].state;
    return 0;
  }
  int SetVolume(int32_t id, int32_t volume) override {
    if (!layers.count(id)) return -1;
    layers[id].volume = volume;
    return 0;
  }
  int SetPan(int32_t, int32_t) override { return -1; }
  int SetSpeed(int32_t, int32_t) override { return -1; }
  int GetPosition(int32_t, uint32_t*) override { return -1; }

  // _IResource: what was opened into which buffer.
  int OpenMedia(_MEDIARESOURCE* target, const char* file, void*) override {
    opened.push_back({target, file});
    return target ? 0 : -1;
  }
  int GetMediaInfo(const char*, MediaInfo*) override { return -1; }

  std::map<int32_t, Layer> layers;
  std::vector<std::pair<_MEDIARESOURCE*, std::string>> opened;

 private:
  int Status(int32_t id, AudioStatus* out) {
    *out = AudioStatus{};
    out->layerId = id;
    out->state = layers[id].state;
    out->resource = layers[id].resource;
    return 0;
  }
};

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
  RecordingAudio audio_;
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
