// The configuration screen's regions: their places, which ones react, what a
// click on a switch does, and the help texts.
#include "game/screens/config_controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Region numbers start at 1, and 0 and 58 give an empty rectangle. Starting b at a + 1 compares
// each pair once.
TEST(ConfigControls, RegionsLieApartOnTheScreen) {
  for (int a = 1; a <= kConfigRegions; ++a) {
    const ConfigRect r = ConfigRegionRect(a);
    // An empty rectangle could pass as lying apart from its neighbours, so the size is checked
    // before the pairs.
    ASSERT_GT(r.w, 0) << a;
    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 800 && r.y + r.h <= 600) << a;
    for (int b = a + 1; b <= kConfigRegions; ++b) {
      const ConfigRect s = ConfigRegionRect(b);
      // Right and bottom edges are exclusive, so regions that only touch count as apart: one at x
      // 100 with width 50 may stand next to one at 150.
      const bool apart = r.x + r.w <= s.x || s.x + s.w <= r.x || r.y + r.h <= s.y || s.y + s.h <= r.y;
      ASSERT_TRUE(apart) << a << " and " << b;
    }
  }
  EXPECT_EQ(ConfigRegionRect(0).w, 0);
  EXPECT_EQ(ConfigRegionRect(58).w, 0);
  // The two mappings must undo each other for every slider; a region without a slider gives 0.
  for (int slider = 1; slider <= 6; ++slider) EXPECT_EQ(ConfigSliderOfRegion(ConfigRegionOfSlider(slider)), slider);
  EXPECT_EQ(ConfigSliderOfRegion(kCfgMusicOn), 0);
}

// The hooks are plain function pointers, so the lambdas in the table can't capture anything. A
// null setup keeps the common starting state, and a null check means the row expects no change.
struct SwitchCase {
  const char* name;
  void (*setup)(ConfigRecord&, int32_t& autoMode);
  int region;
  bool live;
  void (*check)(const ConfigRecord&, int32_t autoMode);
};

// A region is live only if clicking it would change something: a choice already made is dead, and
// so are speakers while voices are off and cursors while the custom cursor is off. Speaker, speed
// and cursor regions carry their value as the offset from their first region, so kCfgFirstCursor +
// 3 stores choice 3.
TEST(ConfigControls, OnlyLiveRegionsChangeTheSettings) {
  const SwitchCase cases[] = {
      {"music off", nullptr, kCfgMusicOff, true, [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.musicOn, 0); }},
      {"music on again", nullptr, kCfgMusicOn, false, nullptr},
      {"voices off, a speaker", [](ConfigRecord& c, int32_t&) { c.voiceOn = 0; }, kCfgFirstSpeaker + 2, false, nullptr},
      {"a speaker toggles", [](ConfigRecord& c, int32_t&) { c.characterVoiceOn[16] = 1; }, kCfgLastSpeaker, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.characterVoiceOn[16], 0); }},
      {"skip all when all", [](ConfigRecord& c, int32_t&) { c.skipMode = 2; }, kCfgSkipAll, false, nullptr},
      {"skip all from read", [](ConfigRecord& c, int32_t&) { c.skipMode = 1; }, kCfgSkipAll, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.skipMode, 2); }},
      {"dramatic on", [](ConfigRecord&, int32_t& a) { a = 0; }, kCfgDramaOn, true,
       [](const ConfigRecord&, int32_t a) { EXPECT_EQ(a, 1); }},
      {"current speed", [](ConfigRecord& c, int32_t&) { c.autoSpeed = 2; }, kCfgFirstSpeed + 2, false, nullptr},
      {"slow", [](ConfigRecord& c, int32_t&) { c.autoSpeed = 2; }, kCfgFirstSpeed + 1, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.autoSpeed, 1); }},
      {"cursor while off", [](ConfigRecord& c, int32_t&) { c.customCursor = 0; }, kCfgFirstCursor + 3, false, nullptr},
      {"cursor while on", [](ConfigRecord& c, int32_t&) { c.customCursor = 1; }, kCfgFirstCursor + 3, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.cursorChoice, 3); }},
      {"cursor off", [](ConfigRecord& c, int32_t&) { c.customCursor = 1; }, kCfgCursorOff, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.customCursor, 0); }},
      {"info window off", [](ConfigRecord& c, int32_t&) { c.infoWindowOn = 1; }, kCfgInfoOff, true,
       [](const ConfigRecord& c, int32_t) { EXPECT_EQ(c.infoWindowOn, 0); }},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRecord config = DefaultConfig();
    // Music and voices are switched on explicitly, so the rows do not depend on the defaults for
    // them. A row's setup runs afterwards and may override this.
    config.musicOn = 1;
    config.voiceOn = 1;
    int32_t autoMode = 0;
    if (c.setup) c.setup(config, autoMode);
    // Both the copy and the situation are taken after the setup, so the comparison below sees only
    // what the click changed.
    const ConfigRecord before = config;
    const ConfigSituation situation{autoMode, false, 0};
    // Liveness has to be asked before the switch is applied, since applying it can make the region
    // dead: skip all is live at skipMode 1 and dead once that is 2.
    EXPECT_EQ(ConfigRegionLive(config, situation, c.region), c.live);
    EXPECT_EQ(ApplyConfigSwitch(config, autoMode, situation, c.region), c.live);
    if (c.check) c.check(config, autoMode);
    if (!c.live) {
      // Comparing the whole record also catches a dead click that alters some unrelated setting.
      EXPECT_EQ(std::memcmp(&config, &before, sizeof config), 0);
    }
  }
}

// The second value of the situation, when true, makes both screen mode buttons dead whatever the
// current mode. The density arrows go dead one at a time, each at its own end of 0 to 255, and the
// effects and animation bars go dead with their switches.
TEST(ConfigControls, ScreenModeDensityAndBarsFollowTheirSwitches) {
  ConfigRecord config = DefaultConfig();
  EXPECT_TRUE(ConfigRegionLive(config, {0, false, 0}, kCfgFullScreen));
  EXPECT_FALSE(ConfigRegionLive(config, {0, false, 0}, kCfgWindowed));
  EXPECT_FALSE(ConfigRegionLive(config, {0, true, 0}, kCfgFullScreen));
  EXPECT_FALSE(ConfigRegionLive(config, {0, true, 0}, kCfgWindowed));
  config.windowDensity = 0;
  EXPECT_FALSE(ConfigRegionLive(config, {}, kCfgDensityLeft));
  EXPECT_TRUE(ConfigRegionLive(config, {}, kCfgDensityRight));
  config.windowDensity = 255;
  EXPECT_TRUE(ConfigRegionLive(config, {}, kCfgDensityLeft));
  EXPECT_FALSE(ConfigRegionLive(config, {}, kCfgDensityRight));
  config.effectsOn = 0;
  config.animationOn = 0;
  EXPECT_FALSE(ConfigRegionLive(config, {}, kCfgEffectsBar));
  EXPECT_FALSE(ConfigRegionLive(config, {}, kCfgAnimationBar));
  EXPECT_TRUE(ConfigRegionLive(config, {}, kCfgDensityBar));
  // Bars and buttons are no switches.
  int32_t autoMode = 0;
  // False here does not mean dead: the density bar was live just above, but a bar or the close
  // button has no switch to apply.
  EXPECT_FALSE(ApplyConfigSwitch(config, autoMode, {}, kCfgClose));
  EXPECT_FALSE(ApplyConfigSwitch(config, autoMode, {}, kCfgDensityBar));
}

TEST(ConfigControls, EveryRegionHasItsHelpAndEverySpeakerHisName) {
  std::set<std::string> speakers;
  for (int region = 1; region <= kConfigRegions; ++region) {
    char text[192];
    ConfigHelpText(region, text);
    EXPECT_GT(std::strlen(text), 8u) << region;
    // The set drops repeated texts, so reaching 17 entries proves that no two speakers share a
    // help text.
    if (region >= kCfgFirstSpeaker && region <= kCfgLastSpeaker) speakers.insert(text);
  }
  EXPECT_EQ(speakers.size(), 17u);
  char none[192];
  // The buffer starts uninitialised, so an unknown region must still write an empty string into
  // it.
  ConfigHelpText(0, none);
  EXPECT_STREQ(none, "");
  ConfigHelpText(58, none);
  EXPECT_STREQ(none, "");
}

// Numbers 1 to 15 have their own samples, while 0 and 16 fall back to a common one whatever the
// flag. For 8 the flag selects a different file.
TEST(ConfigControls, SampleVoiceOfEachHeroine) {
  EXPECT_STREQ(ConfigSampleVoice(1, false), "SY03855A.wav");
  EXPECT_STREQ(ConfigSampleVoice(8, false), "SY01835H.wav");
  EXPECT_STREQ(ConfigSampleVoice(8, true), "SY01836H.wav");
  EXPECT_STREQ(ConfigSampleVoice(15, false), "SY01532O.wav");
  EXPECT_STREQ(ConfigSampleVoice(0, false), "SY03511B.wav");
  EXPECT_STREQ(ConfigSampleVoice(16, true), "SY03511B.wav");
}

}  // namespace
