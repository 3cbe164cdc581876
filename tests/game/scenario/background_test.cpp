// The background view and the background commands over the in-memory engine:
// when a picture is decoded again, the display effect it takes, names that do
// not fit, the location that follows it, and the fade and wipe changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenario/background_commands.h"
#include "game/scenario/background_view.h"
#include "game/scenario/display_effect.h"
#include "game/scenario/game_commands.h"
#include "tests/game/scenario/background_fixture.h"

namespace {

using scenariotest::BackgroundTest;
using scenariotest::kPicture;

// Each step: what the view is asked, what it answers, whether the picture was
// decoded again and what the screen then shows.
TEST_F(BackgroundTest, ShowDecodesOnlyANewPictureOrAChangedEffect) {
  enum Action { kShow, kHide, kShownCleared };
  const std::string tooLong(62, 'B');  // fits the record, not with ".MCG"
  const struct Step {
    Action action;
    const char* name;
    int32_t effect;  // `bustupEffect` before the step
    int answer;
    int decodes;     // decode requests of BG_01D0 so far
    int shown;
    uint32_t pixel;
  } steps[] = {
      {kShow, "BG_01D0", 0, 1, 1, 1, kPicture},
      {kShow, "BG_01D0", 0, 1, 1, 1, kPicture},          // already shown: kept
      {kShow, "BG_01D0", 2, 1, 2, 1, 0xFF7D7D7D},        // the effect changed
      {kShow, "BG_01D0", 2, 1, 2, 1, 0xFF7D7D7D},
      {kHide, nullptr, 2, 1, 2, 0, 0xFF7D7D7D},
      {kHide, nullptr, 2, 0, 2, 0, 0xFF7D7D7D},          // nothing to hide
      {kShow, "BG_01D0", 2, 1, 2, 1, 0xFF7D7D7D},        // shown again as it was
      {kShow, "BG_01D0", 0, 1, 3, 1, kPicture},          // the effect removed
      {kShow, "BG_99D9", 0, 0, 3, 1, kPicture},          // no such picture
      {kShow, tooLong.c_str(), 0, 0, 3, 1, kPicture},
      {kShownCleared, nullptr, 7, 1, 3, 0, kPicture},
      {kShow, "BG_01D0", 7, 1, 4, 1, 0xFFE3B198},
  };
  ScriptContext context;
  Scene scene(context);
  GameRecords& records = Records();
  int index = 0;
  for (const Step& step : steps) {
    records.message->bustupEffect = step.effect;
    int answer = 1;
    if (step.action == kShow) answer = scene.background.Show(step.name);
    else if (step.action == kHide) answer = scene.background.Hide();
    else scene.background.SetName(records.background->name, 0);
    EXPECT_EQ(answer, step.answer) << "step " << index;
    EXPECT_EQ(Decodes("BG_01D0"), step.decodes) << "step " << index;
    EXPECT_EQ(records.background->shown, step.shown) << "step " << index;
    EXPECT_STREQ(records.background->name, "BG_01D0") << "step " << index;
    if (step.action != kShownCleared) {
      EXPECT_EQ(Layer("BACKGROUND").visible, step.shown) << "step " << index;
    }
    const uint32_t pixel = video_.PixelAt(scene.background.Layer().Shown(), 400, 300);
    EXPECT_NEAR(int(pixel & 0xFF), int(step.pixel & 0xFF), 1) << "step " << index;
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), int(step.pixel >> 16 & 0xFF), 1) << "step " << index;
    ++index;
  }
}

// The record holds 63 characters; longer names are refused, and a name that
// fits the record but not with ".MCG" is never searched for.
TEST_F(BackgroundTest, NamesThatDoNotFitAreRefused) {
  ScriptContext context;
  Scene scene(context);
  GameRecords& records = Records();
  const struct {
    std::string name;
    int setName, show;
  } cases[] = {
      {std::string(63, 'A'), 1, 0},
      {std::string(64, 'A'), 0, 0},
      {std::string(300, 'A'), 0, 0},
      {std::string(59, 'A'), 1, 1},  // with ".MCG", 63 characters
      {std::string(60, 'A'), 1, 0},
  };
  for (const auto& c : cases) AddPicture(c.name);
  for (const auto& c : cases) {
    ASSERT_EQ(scene.background.SetName("before", 0), 1);
    EXPECT_EQ(scene.background.SetName(c.name.c_str(), 1), c.setName) << c.name.size();
    EXPECT_STREQ(records.background->name, c.setName ? c.name.c_str() : "before") << c.name.size();
    scene.background.SetName("before", 0);
    video_.searches.clear();
    EXPECT_EQ(scene.background.Show(c.name.c_str()), c.show) << c.name.size();
    EXPECT_STREQ(records.background->name, c.show ? c.name.c_str() : "before") << c.name.size();
    if (!c.show) {
      EXPECT_TRUE(video_.searches.empty()) << c.name.size();
    }
  }
}

// A colour as the video device takes it, 0x00BBGGRR.
uint32_t DeviceColour(uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

// The shown picture takes the tint as its layer colour; the effect mode sets
// another colour and effect, and off puts the colour back.
TEST_F(BackgroundTest, TintAndEffectModeColourTheShownLayer) {
  ScriptContext context;
  Scene scene(context);
  GameRecords& records = Records();
  const uint32_t number = uint32_t(Layer("BACKGROUND").number);
  scene.background.ApplyEffectMode(1, 2, 0x123456);  // nothing shown: nothing changes
  EXPECT_EQ(video_.colours.count(number), 0u);
  records.message->bustupTint = 0x806040;
  ASSERT_EQ(scene.background.Show("BG_01N0"), 1);
  EXPECT_EQ(video_.colours[number], DeviceColour(0x806040));
  scene.background.ApplyEffectMode(1, 2, 0x123456);
  EXPECT_EQ(video_.colours[number], DeviceColour(0x123456));
  EXPECT_EQ(scene.background.EffectType(), 2);
  EXPECT_EQ(video_.PixelAt(scene.background.Layer().Shown(), 0, 0) & 0xFF, 0x7Du);
  scene.background.ApplyEffectMode(0, 0, 0);
  EXPECT_EQ(video_.colours[number], DeviceColour(kUntinted));
}

// Command 10 shows a background and its location; an event picture hides
// the info window; no argument hides the background. The characters and the
// effect layer leave each time.
TEST_F(BackgroundTest, CommandTenFollowsTheLocation) {
  const struct {
    const char* source;
    int shown;
    const char* place;  // the location name after it
    int infoShown;      // the info window's own flag
  } cases[] = {
      {"command 10 \"BG_05D0\"\n", 1, "fr_ad605", 1},
      {"command 10 \"BG_31N0\"\n", 1, "fr_ad639", 1},
      {"command 10 \"BG_05D0\"\ncommand 10 \"E_0101\"\n", 1, "fr_ad605", 0},
      {"command 10 \"E_0101\"\ncommand 10 \"BG_01D0\"\n", 1, "fr_ad601", 1},
      {"command 10 \"BG_05D0\"\ncommand 10\n", 0, "fr_ad605", 1},
      {"command 10 \"BG_99D0\"\n", 0, "", 1},  // not found: nothing shown
      {"command 10 5\n", 0, "", 1},             // not a name
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    GameRecords& records = Records();
    records.bustups->slot[0].shown = 1;
    records.bustups->slot[0].place = 2;
    records.buttons->placeName[0] = 0;
    *records.background = BackgroundRecord{};
    for (int answer : RunCommands(context, scene, c.source)) EXPECT_EQ(answer, 1) << c.source;
    EXPECT_EQ(records.background->shown, c.shown) << c.source;
    EXPECT_EQ(Layer("BACKGROUND").visible, c.shown) << c.source;
    EXPECT_STREQ(records.buttons->placeName, c.place) << c.source;
    EXPECT_EQ(scene.infoWindow.shown, c.infoShown) << c.source;
    EXPECT_EQ(records.bustups->slot[0].shown, 0) << c.source;
    EXPECT_EQ(records.buttons->infoTranslucent, 0) << c.source;
    EXPECT_EQ(records.message->effectShown, 0) << c.source;
    EXPECT_EQ(Layer("EF_BASE3").visible, 0) << c.source;
    EXPECT_EQ(records.message->sceneBusy, 0) << c.source;
  }
}

// With nothing on screen, command 18 fills the effect layer with its colour
// and fades it out over the new background, 10 of alpha a frame.
TEST_F(BackgroundTest, CommandEighteenFadesTheColourOutOverTheNewBackground) {
  ScriptContext context;
  Scene scene(context);
  GameRecords& records = Records();
  std::vector<int32_t> alphas;
  std::vector<uint32_t> pixels;
  std::vector<int> backgroundShown;
  video_.onUpdate = [&] {
    const LayerInfo effect = Layer("EF_BASE3");
    if (!effect.visible) return;
    alphas.push_back(effect.alpha);
    pixels.push_back(video_.PixelAt(effect.shown, 10, 10));
    backgroundShown.push_back(Layer("BACKGROUND").visible);
  };
  const std::vector<int> answers = RunCommands(context, scene, "command 18 0xFF0000 \"BG_01D0\" 0\n");
  ASSERT_EQ(answers, std::vector<int>{1});
  ASSERT_GE(alphas.size(), 2u);
  EXPECT_EQ(pixels[1], 0xFFFF0000u);
  EXPECT_EQ(backgroundShown[1], 1);
  // The frame before the change shows the layer as it was (transparent, 255);
  // the fade then runs 255, 245, ... 5, 0.
  const std::vector<int32_t> fade(alphas.begin() + 1, alphas.end());
  EXPECT_NEAR(double(fade.size()), 27.0, 1.0);
  EXPECT_EQ(fade.front(), 255);
  EXPECT_EQ(fade.back(), 0);
  for (size_t i = 1; i < fade.size(); ++i) EXPECT_LT(fade[i], fade[i - 1]) << i;
  EXPECT_EQ(Layer("EF_BASE3").visible, 0);
  EXPECT_EQ(records.message->effectShown, 0);
  EXPECT_EQ(records.message->effectColour, 0xFF0000);
  EXPECT_EQ(records.background->shown, 1);
  EXPECT_STREQ(records.background->name, "BG_01D0");
  EXPECT_STREQ(records.buttons->placeName, "fr_ad601");
  EXPECT_EQ(records.message->sceneBusy, 0);
}

// The changing commands take 3, 4 or 6 arguments; any other count goes on
// without a change and without reading past the arguments.
TEST_F(BackgroundTest, ChangingCommandsReadTheirArgumentForms) {
  const struct {
    const char* source;
    bool masked;
    BackgroundChange::Mode mode;
    const char* background;
    const char* picture;
    const char* second;
    int32_t place, keep;
  } cases[] = {
      {"command 18 0xFFFFFFFF 1\n", false, BackgroundChange::kClearOnly, nullptr, nullptr, nullptr, 0, 1},
      {"command 18 0 \"BG_01D0\" 0\n", false, BackgroundChange::kBackground, "BG_01D0", nullptr, nullptr, 0, 0},
      {"command 18 0 \"BG_01D0\" \"BU_A01\" 0x1002 1\n", false, BackgroundChange::kCharacter, "BG_01D0",
       "BU_A01", nullptr, 2, 1},
      {"command 24 \"APM009O\" \"BG_01D0\" \"BU_A01\" \"BU_B01\" 0\n", true, BackgroundChange::kPair, "BG_01D0",
       "BU_A01", "BU_B01", 0, 0},
      {"command 24 \"APM009O\" 0\n", true, BackgroundChange::kClearOnly, nullptr, nullptr, nullptr, 0, 0},
      {"command 18\n", false, BackgroundChange::kInvalid, nullptr, nullptr, nullptr, 0, 0},
      {"command 18 0\n", false, BackgroundChange::kInvalid, nullptr, nullptr, nullptr, 0, 0},
      {"command 24 \"APM009O\" \"BG_01D0\" \"BU_A01\" 0\n", true, BackgroundChange::kInvalid, nullptr, nullptr,
       nullptr, 0, 0},
      {"command 18 0 \"BG_01D0\" \"BU_A01\" 2 0 0\n", false, BackgroundChange::kInvalid, nullptr, nullptr, nullptr,
       0, 0},
  };
  auto same = [](const char* a, const char* b) { return (!a && !b) || (a && b && std::string(a) == b); };
  for (const auto& c : cases) {
    ScriptContext context;
    LoadMain(context, std::string(c.source) + "stop\n");
    int32_t id = -1;
    ASSERT_EQ(context.StepToCommand(&id), 1);
    const BackgroundChange change = ReadBackgroundChange(context, c.masked);
    EXPECT_EQ(change.mode, c.mode) << c.source;
    if (c.mode == BackgroundChange::kInvalid) {
      // Nothing happens on screen and the game goes on.
      Scene scene(context);
      const int framesBefore = video_.frames;
      EXPECT_EQ(RunGameCommand(id, context, scene), 1) << c.source;
      EXPECT_EQ(video_.frames, framesBefore) << c.source;
      EXPECT_EQ(Records().background->shown, 0) << c.source;
      continue;
    }
    EXPECT_TRUE(same(change.background, c.background)) << c.source;
    EXPECT_TRUE(same(change.picture, c.picture)) << c.source;
    EXPECT_TRUE(same(change.second, c.second)) << c.source;
    EXPECT_EQ(change.place, c.place) << c.source;
    EXPECT_EQ(change.keep, c.keep) << c.source;
    if (c.masked) {
      EXPECT_STREQ(change.mask, "APM009O") << c.source;
    }
  }
}

// Clearing with a mask leaves the effect layer over the screen and the scene
// empty; a change with a mask shows the new background and its character and
// wipes the layer away.
TEST_F(BackgroundTest, CommandTwentyFourWipes) {
  const struct {
    const char* source;
    int backgroundShown, characterShown, effectShown;
  } cases[] = {
      {"command 10 \"BG_01D0\"\ncommand 24 \"APM009O\" 0\n", 0, 0, 1},
      {"command 10 \"BG_01D0\"\ncommand 24 \"APM009O\" \"BG_05D0\" \"BU_A01\" 3 0\n", 1, 1, 0},
      {"command 24 \"APM009O\" \"BG_05D0\" \"BU_A01\" \"BU_B01\" 1\n", 1, 1, 0},
  };
  for (const auto& c : cases) {
    ScriptContext context;
    Scene scene(context);
    GameRecords& records = Records();
    *records.background = BackgroundRecord{};
    for (int slot = 0; slot < 3; ++slot) {
      records.bustups->slot[slot].shown = 0;
      records.bustups->slot[slot].place = slot + 1;
    }
    for (int answer : RunCommands(context, scene, c.source)) EXPECT_EQ(answer, 1) << c.source;
    EXPECT_EQ(records.background->shown, c.backgroundShown) << c.source;
    int characters = 0;
    for (const BustupSlot& slot : records.bustups->slot) characters |= slot.shown;
    EXPECT_EQ(characters, c.characterShown) << c.source;
    EXPECT_EQ(records.message->effectShown, c.effectShown) << c.source;
    EXPECT_EQ(Layer("EF_BASE3").visible, c.effectShown) << c.source;
    if (c.backgroundShown) {
      EXPECT_STREQ(records.buttons->placeName, "fr_ad605") << c.source;
    }
    EXPECT_EQ(records.message->sceneBusy, 0) << c.source;
  }
}

}  // namespace
