// The configuration screen over the in-memory engine: knobs dragged to their
// ends, the density knob's arrows, switches that change nothing, the samples
// and the ways the screen closes.
#include "game/screens/config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/config_controls.h"
#include "game/screens/config_sliders.h"
#include "game/system/click_map_colours.h"
#include "game/system/dialog_speaker.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/fake_window.h"

namespace {

using frameworktest::MemoryPicture;

// One poll of the screen's loop: where the mouse is, whether the left
// button is down, and a code released at that poll (-1 none).
struct Act {
  int32_t x, y;
  bool held;
  int release;
};

MemoryPicture ConfigClickMap() {
  MemoryPicture map{800, 600, std::vector<uint32_t>(800 * 600, 0xFF000000)};
  for (int region = 1; region <= kConfigRegions; ++region) {
    const ConfigRect r = ConfigRegionRect(region);
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      for (int32_t x = r.x; x < r.x + r.w; ++x)
        map.pixels[size_t(y) * 800 + x] = 0xFF000000 | ClickRegionColour(region);
  }
  return map;
}

class ConfigScreenTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().window = &window_;
    video_.pictures["conf_clm.MCG"] = ConfigClickMap();
    for (const char* sound : {"BGM_01.mp2", "SE006.wav", "ME011.wav"}) {
      video_.pictures[sound] = {1, 1, {0}};
    }
    Records().buttons->windowAllowed = 1;
  }

  // Runs the screen with ACTS, one a poll, then a right click that closes it.
  int Run(const std::vector<Act>& acts) {
    size_t polls = 0;
    services_.onPoll = [&, acts](int) {
      const size_t at = polls++;
      if (at < acts.size()) {
        services_.x = acts[at].x;
        services_.y = acts[at].y;
        services_.leftHeld = acts[at].held;
        if (acts[at].release >= 0) services_.Release(acts[at].release);
      } else if (at == acts.size() + 1) {
        services_.leftHeld = false;
        services_.Release(kInputRightButton);
      }
    };
    video_.pumpFailsAfter = 600;
    return RunConfigScreen(*scene_, context_);
  }

  int Searched(const char* file) const {
    return int(std::count(video_.searches.begin(), video_.searches.end(), std::string(file)));
  }

  frameworktest::FakeWindow window_;
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

// A drag: pressed at (x, y), moved to toX, released there.
std::vector<Act> Drag(int32_t x, int32_t y, int32_t toX) {
  return {{x, y, true, -1}, {(x + toX) / 2, y, true, -1}, {toX, y, true, -1}, {toX, y, false, -1}};
}
std::vector<Act> Click(int32_t x, int32_t y) { return {{x, y, false, -1}, {x, y, false, kInputLeftButton}}; }
// The left button held at (x, y) for POLLS polls, then released.
std::vector<Act> Hold(int32_t x, int32_t y, int polls) {
  std::vector<Act> acts(size_t(polls), Act{x, y, true, -1});
  acts.push_back({x, y, false, kInputLeftButton});
  return acts;
}

struct SettingCase {
  const char* name;
  std::function<void(ConfigRecord&)> setup;
  std::vector<Act> acts;
  int32_t ConfigRecord::*field;
  int32_t expected;
};

class ConfigSettingTest : public ConfigScreenTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(ConfigSettingTest, LeavesTheSettingAsThePlayerMadeIt) {
  const SettingCase& c = GetParam();
  ConfigRecord& config = *Records().config;
  if (c.setup) c.setup(config);
  EXPECT_EQ(Run(c.acts), 1);
  EXPECT_EQ(config.*c.field, c.expected);
  EXPECT_LT(video_.frames, 600);  // closed by the right click, not by a failed pump
}

// Default settings: music 18 (knob x 265), effects 48 (knob x 297).
INSTANTIATE_TEST_SUITE_P(
    Settings, ConfigSettingTest,
    ::testing::Values(
        SettingCase{"music_far_left", nullptr, Drag(268, 135, 0), &ConfigRecord::musicVolume, 1},
        SettingCase{"music_far_right", nullptr, Drag(268, 135, 799), &ConfigRecord::musicVolume, 31},
        SettingCase{"music_bar_press", nullptr, Drag(200, 135, 200), &ConfigRecord::musicVolume, 4},
        SettingCase{"effects_far_left", nullptr, Drag(300, 207, 0), &ConfigRecord::effectsVolume, 1},
        SettingCase{"effects_far_right", nullptr, Drag(300, 207, 799), &ConfigRecord::effectsVolume, 61},
        SettingCase{"music_off_no_drag", [](ConfigRecord& c) { c.musicOn = 0; }, Drag(268, 135, 0),
                    &ConfigRecord::musicVolume, 18},
        SettingCase{"density_far_right", nullptr, Drag(600, 375, 799), &ConfigRecord::windowDensity, 255},
        SettingCase{"density_left_click_from_255", [](ConfigRecord& c) { c.windowDensity = 255; }, Click(450, 380),
                    &ConfigRecord::windowDensity, 249},
        SettingCase{"density_left_click_at_3", [](ConfigRecord& c) { c.windowDensity = 3; }, Click(450, 380),
                    &ConfigRecord::windowDensity, 0},
        // Knob 101; held past ten polls it moves 2 pixels a poll, five times; the
        // release adds no click.
        SettingCase{"density_left_held", [](ConfigRecord& c) { c.windowDensity = 128; }, Hold(450, 380, 15),
                    &ConfigRecord::windowDensity, 116},
        SettingCase{"density_right_click_at_197", [](ConfigRecord& c) { c.windowDensity = DensityOfKnob(197); },
                    Click(730, 380), &ConfigRecord::windowDensity, 255},
        SettingCase{"music_off", nullptr, Click(300, 110), &ConfigRecord::musicOn, 0},
        SettingCase{"skip_all_again", [](ConfigRecord& c) { c.skipMode = 2; }, Click(500, 180), &ConfigRecord::skipMode,
                    2},
        SettingCase{"skip_read", [](ConfigRecord& c) { c.skipMode = 2; }, Click(600, 180), &ConfigRecord::skipMode, 1},
        SettingCase{"speed_fast", [](ConfigRecord& c) { c.autoSpeed = 0; }, Click(700, 280), &ConfigRecord::autoSpeed,
                    3},
        SettingCase{"cursor_while_off", [](ConfigRecord& c) { c.customCursor = 0; }, Click(575, 480),
                    &ConfigRecord::cursorChoice, 0},
        SettingCase{"cursor_while_on", [](ConfigRecord& c) { c.customCursor = 1; }, Click(575, 480),
                    &ConfigRecord::cursorChoice, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Speaker switches act only while voices are on, and each keeps its state
// through the voices' switch.
TEST_F(ConfigScreenTest, SpeakerSwitchesKeepTheirStateWhileVoicesAreOff) {
  ConfigRecord& config = *Records().config;
  config.voiceOn = 0;
  config.characterVoiceOn[0] = 1;
  config.characterVoiceOn[1] = 0;
  std::vector<Act> acts = Click(30, 390);                  // switch 1 while off: nothing
  for (const Act& a : Click(200, 320)) acts.push_back(a);  // voices on
  for (const Act& a : Click(90, 390)) acts.push_back(a);   // switch 2 on
  EXPECT_EQ(Run(acts), 1);
  EXPECT_EQ(config.voiceOn, 1);
  EXPECT_EQ(config.characterVoiceOn[0], 1);
  EXPECT_EQ(config.characterVoiceOn[1], 1);
}

// Help shows only over a region that would change something.
TEST_F(ConfigScreenTest, HelpShowsOnlyWhereAClickWouldChangeSomething) {
  Records().config->skipMode = 2;
  char skipAll[192], skipRead[192], musicOff[192];
  ConfigHelpText(kCfgSkipAll, skipAll);
  ConfigHelpText(kCfgSkipRead, skipRead);
  ConfigHelpText(kCfgMusicOff, musicOff);
  EXPECT_EQ(
      Run({{500, 180, false, -1}, {500, 180, false, kInputLeftButton}, {600, 180, false, -1}, {300, 110, false, -1}}),
      1);
  const std::vector<std::string>& texts = services_.texts;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(skipAll)), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(skipRead)), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(musicOff)), 1);
  EXPECT_EQ(Records().config->skipMode, 2);
}

// The music sample plays while the mouse rests on the bar, only when no
// scene music is recorded playing; the voice sample is the chosen heroine's.
TEST_F(ConfigScreenTest, SamplesPlayOnlyOverTheirBarAndWithoutTheScenesSound) {
  const DialogSpeaker speaker = ChooseDialogSpeaker(context_);
  const std::string voice = ConfigSampleVoice(speaker.heroine, speaker.secondVariant);
  video_.pictures[voice] = {1, 1, {0}};
  EXPECT_EQ(Run({{200, 135, false, -1}, {200, 135, false, -1}, {200, 351, false, -1}, {0, 0, false, -1}}), 1);
  // Each sample found, then loaded, once: resting on the bar does not restart it.
  EXPECT_EQ(Searched("BGM_01.mp2"), 2);
  EXPECT_EQ(Searched(voice.c_str()), 2);
  EXPECT_EQ(Searched("SE006.wav"), 0);

  video_.searches.clear();
  Records().loopSounds->channel[0].playing = 1;
  Records().config->voiceOn = 0;
  EXPECT_EQ(Run({{200, 135, false, -1}, {200, 351, false, -1}}), 1);
  EXPECT_EQ(Searched("BGM_01.mp2"), 0);
  EXPECT_EQ(Searched(voice.c_str()), 0);
}

// Dramatic mode on stops skipping when the screen closes; the screen-mode
// and cursor switches reach the host window; the title button closes the
// screen in the title phase.
TEST_F(ConfigScreenTest, SwitchesReachTheMessageStateAndTheHostWindow) {
  MessageState& message = *Records().message;
  ConfigRecord& config = *Records().config;
  message.autoMode = 0;
  message.skipState = 1;
  config.customCursor = 0;
  std::vector<Act> acts = Click(550, 250);                          // dramatic on
  for (const Act& a : Click(460, 320)) acts.push_back(a);           // full screen
  for (const Act& a : Click(460, 450)) acts.push_back(a);           // cursor on
  for (const Act& a : Click(452 + 60 * 3, 480)) acts.push_back(a);  // fourth cursor
  EXPECT_EQ(Run(acts), 1);
  EXPECT_EQ(message.autoMode, 1);
  EXPECT_EQ(message.skipState, 0);
  EXPECT_EQ(window_.fullScreen, 1);
  EXPECT_EQ(config.cursorChoice, 3);
  EXPECT_EQ(window_.cursor, "fr_mc004.cur");

  // A host that fixes the mode answers -2 whatever it writes; in the title
  // phase the title button only closes the screen.
  window_.fullScreenAnswer = -2;
  window_.reportFullScreen = 0;
  window_.fullScreen = -1;
  Records().state->mainState = kMainStateTitle;
  acts = Click(460, 320);
  for (const Act& a : Click(560, 545)) acts.push_back(a);
  services_.onPoll = nullptr;
  EXPECT_EQ(Run(acts), 1);
  EXPECT_EQ(Records().state->mainState, kMainStateTitle);
  EXPECT_EQ(window_.fullScreen, -1);
}

}  // namespace
