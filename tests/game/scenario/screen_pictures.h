#pragma once
// Pictures whose pixels name their picture and their place, and a renderer
// that copies pixels through the memory video and takes text through the
// scene's services, for the screens' tests over the in-memory engine.
#include <cstdint>

#include "tests/game/scenario/scene_fixture.h"

namespace screentest {

// Picture pixels name their picture (tag) and their own place, so that a
// surface pixel tells what was copied there.
constexpr uint32_t Coded(uint32_t tag, int32_t x, int32_t y) { return tag << 24 | uint32_t(y) << 12 | uint32_t(x); }

inline frameworktest::MemoryPicture CodedPicture(uint32_t tag, int32_t width, int32_t height) {
  frameworktest::MemoryPicture picture{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(Coded(tag, x, y));
  return picture;
}

// The scene's renderer takes text, the memory video copies pixels.
class CopyingRenderer final : public _ISurfaceRenderer {
 public:
  CopyingRenderer(frameworktest::MemoryVideo& video, scenariotest::SceneServices& text) : video_(video), text_(text) {}
  int Destroy() override { return 0; }
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height, _MEDIARESOURCE* source,
           int32_t sourceX, int32_t sourceY, int32_t operation) override {
    return video_.Blit(target, x, y, width, height, source, sourceX, sourceY, operation);
  }
  int StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y, float sx, float sy) override {
    return text_.StretchBlit(target, source, x, y, sx, sy);
  }
  int DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour, const SurfaceRect* rect,
               uint32_t flags) override {
    return text_.DrawText(surface, text, colour, rect, flags);
  }
  int TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value) override {
    return text_.TextControl(surface, operation, value);
  }
  int GetTextPending(_MEDIARESOURCE* surface, int32_t* shown) override {
    return text_.GetTextPending(surface, shown);
  }

 private:
  frameworktest::MemoryVideo& video_;
  scenariotest::SceneServices& text_;
};

}  // namespace screentest
