#pragma once
// The scene over the in-memory engine with full-screen pictures that the
// background finds and decodes, blits that blend as the device's, and a
// helper that runs a script's commands one after the other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/scenario/background_view.h"
#include "game/scenario/game_commands.h"
#include "tests/game/scenario/scene_fixture.h"

namespace scenariotest {

inline constexpr uint32_t kPicture = 0xFFC86432;  // (200, 100, 50)

// Pictures from the memory video device, scripts from the engine fixture.
class BothSearch final : public _ISearch {
 public:
  BothSearch(_ISearch& pictures, _ISearch& scripts) : pictures_(pictures), scripts_(scripts) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo* out, uint32_t kinds) override {
    if (files.count(name)) return 0;
    return pictures_.FindFile(name, out, kinds) == 0 ? 0 : scripts_.FindFile(name, out, kinds);
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

  std::set<std::string> files;  // found without contents (the sounds)

 private:
  _ISearch& pictures_;
  _ISearch& scripts_;
};

class BackgroundTest : public scenariotest::ScenarioTest {
 protected:
  BackgroundTest() {
    Framework().search = &both_;
    // Blits blend as the device does (the scene's text renderer only takes text).
    Framework().surfaceRenderer = &video_;
    for (const char* name : {"BG_01D0", "BG_03D0", "BG_05D0", "BG_13D0", "BG_01N0", "BG_31N0", "E_0101", "BU_A01", "BU_B01"}) {
      AddPicture(name);
    }
    both_.files = {"BGM_01.mp2", "BGM_04.mp2", "BGM_05.mp2", "BGM_06.mp2"};
  }

  void AddPicture(const std::string& name) {
    frameworktest::MemoryPicture picture;
    picture.width = kBackgroundWidth;
    picture.height = kBackgroundHeight;
    picture.pixels.assign(size_t(picture.width) * picture.height, kPicture);
    video_.pictures[name + ".MCG"] = std::move(picture);
  }

  // Decode requests so far for NAME.
  int Decodes(const std::string& name) const {
    int count = 0;
    for (const std::string& request : video_.requests) count += request == name + ".MCG";
    return count;
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    EXPECT_EQ(Framework().videoLayer->GetLayerInfoByName(name, &info), 0) << name;
    return info;
  }

  // Runs each command of SOURCE in turn on SCENE.
  std::vector<int> RunCommands(ScriptContext& context, Scene& scene, const std::string& source) {
    LoadMain(context, source + "stop\n");
    std::vector<int> answers;
    int32_t id = -1;
    while (context.StepToCommand(&id) == 1 && id >= 0) {
      answers.push_back(RunGameCommand(id, context, scene));
      id = -1;
    }
    return answers;
  }

  BothSearch both_{video_, search_};
};

}  // namespace scenariotest
