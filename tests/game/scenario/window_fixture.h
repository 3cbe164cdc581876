#pragma once
// The scene's windows over the in-memory engine: the scenario fixture with
// pictures found by name beside the scripts, blits that copy pixels while
// texts go to the scene services, and helpers that make labelled pictures
// and read the pixels a layer shows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/scenario/game_commands.h"
#include "tests/game/scenario/scene_fixture.h"

namespace scenariotest {

// Pictures of the memory video, then the scripts and saves; every name asked
// for is kept.
class WindowSearch final : public _ISearch {
 public:
  WindowSearch(frameworktest::MemoryVideo& video, _ISearch& scripts) : video_(video), scripts_(scripts) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo* out, uint32_t flags) override {
    names.push_back(name);
    if (video_.FindFile(name, out, flags) == 0) return 0;
    return scripts_.FindFile(name, out, flags);
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

  std::vector<std::string> names;

 private:
  frameworktest::MemoryVideo& video_;
  _ISearch& scripts_;
};

// Blits of the memory video, texts of the scene services.
class WindowRenderer final : public _ISurfaceRenderer {
 public:
  WindowRenderer(frameworktest::MemoryVideo& video, SceneServices& services) : video_(video), services_(services) {}
  int Destroy() override { return 0; }
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t w, int32_t h, _MEDIARESOURCE* source, int32_t sx,
           int32_t sy, int32_t operation) override {
    return video_.Blit(target, x, y, w, h, source, sx, sy, operation);
  }
  int StretchBlit(_MEDIARESOURCE*, _MEDIARESOURCE*, int32_t, int32_t, float, float) override { return -1; }
  int DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour, const SurfaceRect* rect,
               uint32_t flags) override {
    return services_.DrawText(surface, text, colour, rect, flags);
  }
  int TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value) override {
    return services_.TextControl(surface, operation, value);
  }
  int GetTextPending(_MEDIARESOURCE* surface, int32_t* shown) override {
    return services_.GetTextPending(surface, shown);
  }

 private:
  frameworktest::MemoryVideo& video_;
  SceneServices& services_;
};

class WindowTest : public ScenarioTest {
 protected:
  WindowTest() {
    Framework().search = &windowSearch_;
    Framework().surfaceRenderer = &renderer_;
  }

  // A picture W x H whose pixels `paint` gives (0xAARRGGBB).
  void AddPicture(const std::string& name, int32_t width, int32_t height,
                  const std::function<uint32_t(int32_t x, int32_t y)>& paint) {
    frameworktest::MemoryPicture picture{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(paint(x, y));
    video_.pictures[name + ".MCG"] = picture;
  }

  // The pixel at (x, y) of the surface the named layer shows.
  uint32_t LayerPixel(const char* layer, int32_t x, int32_t y) {
    LayerInfo info{};
    EXPECT_EQ(Framework().videoLayer->GetLayerInfoByName(layer, &info), 0) << layer;
    return info.shown ? video_.PixelAt(info.shown, x, y) : 0;
  }

  // The layer's place on the screen: its own summed over its ancestors.
  std::pair<float, float> ScreenPlace(const char* layer) {
    LayerInfo info{};
    EXPECT_EQ(Framework().videoLayer->GetLayerInfoByName(layer, &info), 0) << layer;
    float x = info.position[0], y = info.position[1];
    while (info.parent) {
      Framework().videoLayer->GetLayerInfo(uint32_t(info.parent), &info);
      x += info.position[0];
      y += info.position[1];
    }
    return {x, y};
  }

  // Runs the script's first command directly; its id.
  int32_t RunFirstCommand(ScriptContext& context, Scene& scene);

  WindowSearch windowSearch_{video_, search_};
  WindowRenderer renderer_{video_, services_};
};

inline int32_t WindowTest::RunFirstCommand(ScriptContext& context, Scene& scene) {
  int32_t id = -1;
  EXPECT_EQ(context.StepToCommand(&id), 1);
  EXPECT_EQ(RunGameCommand(id, context, scene), 1);
  return id;
}

}  // namespace scenariotest
