// The info window over the in-memory engine: the money roll of command 2,
// the date, the location picture and the page turn.
#include "game/scenario/info_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "tests/game/scenario/window_fixture.h"

namespace {

using scenariotest::WindowTest;

// Drives a Scene over the in-memory engine and reads back what its info window drew. The digit,
// weekday and location pictures are filled with colours that encode their own number, so one pixel
// of a layer tells which cell was copied there. A test loads a script, builds the scene, then
// changes records or calls the window and compares pixels, record fields and frames run. The frame
// count tells an animated change from an immediate one.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kComma = 0xFFC0C0C0;
constexpr uint32_t kBlank = 0xFF202020;

// The tags 0xA000, 0xB000 and 0xC000 keep the three strips apart, so a digit copied from the wrong
// picture cannot pass for the right one.
uint32_t MoneyDigit(int32_t d) { return kOpaque | 0xA000u | uint32_t(d); }
uint32_t DayDigit(int32_t d) { return kOpaque | 0xB000u | uint32_t(d); }
uint32_t Weekday(int32_t w) { return kOpaque | 0xC000u | uint32_t(w); }

class InfoWindowTest : public WindowTest {
 protected:
  // Runs before the test body, so the pictures and both switches are in place when a test builds
  // its Scene.
  InfoWindowTest() {
    AddPicture("fr_ad001", 160, 160, [](int32_t x, int32_t y) {
      // The comma patch starts at x 80 and the blank one at x 90; a figure under 1000 must show
      // the blank's colour at x 80.
      if (y >= 142 && y < 152 && x >= 80 && x < 88) return kComma;
      if (y >= 142 && y < 152 && x >= 90 && x < 98) return kBlank;
      return 0xFF505050u;
    });
    AddPicture("fr_ad003", 200, 24, [](int32_t x, int32_t) { return DayDigit(x / 20); });
    // Cells are 60 wide and weekdays start at 1: x 0 to 59 is weekday 1, x 360 to 419 weekday 7.
    AddPicture("fr_ad004", 420, 20, [](int32_t x, int32_t) { return Weekday(x / 60 + 1); });
    AddPicture("fr_ad005", 120, 20, [](int32_t x, int32_t) { return MoneyDigit(x / 12); });
    for (int i = 601; i <= 639; ++i) {
      AddPicture("fr_ad" + std::to_string(i), 136, 28, [i](int32_t, int32_t) { return kOpaque | uint32_t(i); });
    }
    Records().buttons->infoAllowed = 1;
    Records().config->infoWindowOn = 1;
  }

  // The digit drawn at each place of a layer, -1 where it is transparent.
  std::vector<int32_t> Digits(const char* layer, const std::vector<int32_t>& xs, uint32_t base) {
    // Samples the top row only. Subtracting the colour of digit 0 leaves the digit: 0xFF00A002 -
    // 0xFF00A000 = 2. A pixel from another picture gives a number far outside 0 to 9.
    std::vector<int32_t> digits;
    for (int32_t x : xs) {
      const uint32_t pixel = LayerPixel(layer, x, 0);
      digits.push_back(pixel >> 24 == 0 ? -1 : int32_t(pixel - base));
    }
    return digits;
  }
};

struct MoneyCase {
  uint32_t value;
  std::vector<int32_t> digits;  // at x 0, 12, 32, 44, 56 of the money layer
  // Colour expected at (80, 142) of the window, for the figure left showing: kComma from 1000 up,
  // kBlank below.
  uint32_t commaCell;
  int frames;
};

class MoneyRollTest : public InfoWindowTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyRollTest, MoneyCommandRollsTheNewFigureIn) {
  const MoneyCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "command 2 162 5 " + std::to_string(c.value) + "\nstop\n");
  Scene scene(context);
  // The scene starts at 20000. The 100000 case expects these digits and their comma again, since a
  // sixth digit has no place.
  ASSERT_EQ(Digits("FRM_INFO_MONEY", {0, 12, 32, 44, 56}, MoneyDigit(0)), (std::vector<int32_t>{2, 0, 0, 0, 0}));
  RunFirstCommand(context, scene);
  EXPECT_EQ(video_.frames, c.frames);
  EXPECT_EQ(Digits("FRM_INFO_MONEY", {0, 12, 32, 44, 56}, MoneyDigit(0)), c.digits);
  EXPECT_EQ(LayerPixel("FRM_INFOWINDOW", 80, 142), c.commaCell);
  EXPECT_EQ(ScreenPlace("FRM_INFO_MONEY"), (std::pair<float, float>{56, 135}));
  // No layer of this name may remain once the command ends; a nonzero lookup result means it is
  // absent.
  LayerInfo info{};
  EXPECT_NE(Framework().videoLayer->GetLayerInfoByName("FRM_INFOMONEY2", &info), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, MoneyRollTest,
                         ::testing::Values(MoneyCase{12345, {1, 2, 3, 4, 5}, kComma, 10},
                                           MoneyCase{999, {-1, -1, 9, 9, 9}, kBlank, 10},
                                           MoneyCase{1000, {-1, 1, 0, 0, 0}, kComma, 10},
                                           MoneyCase{100000, {2, 0, 0, 0, 0}, kComma, 0}));

TEST_F(InfoWindowTest, RefusedAmountsChangeNothing) {
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  for (int32_t value : {-1, -20000, 100000}) {
    EXPECT_EQ(scene.infoWindow.RollMoney(value, 1, scene.sound.System()), 0) << value;
    EXPECT_EQ(Digits("FRM_INFO_MONEY", {0, 12, 32, 44, 56}, MoneyDigit(0)), (std::vector<int32_t>{2, 0, 0, 0, 0}));
  }
  EXPECT_EQ(video_.frames, 0);
  // Without the window seen the figure changes at once, with no frames.
  Records().config->infoWindowOn = 0;
  // 42 leaves the three left places transparent, so the digits of 20000 must be cleared and not
  // just drawn over.
  EXPECT_EQ(scene.infoWindow.RollMoney(42, 1, scene.sound.System()), 1);
  EXPECT_EQ(Digits("FRM_INFO_MONEY", {0, 12, 32, 44, 56}, MoneyDigit(0)),
            (std::vector<int32_t>{-1, -1, -1, 4, 2}));
  EXPECT_EQ(video_.frames, 0);
}

struct DateCase {
  int32_t date, weekday;
  std::vector<int32_t> digits;  // at x 0, 36, 56 of the day layer
  int32_t shownWeekday;         // -1 none
};

class DateTest : public InfoWindowTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateTest, DateDigitsAndWeekday) {
  const DateCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  EXPECT_EQ(ScreenPlace("FRM_INFO_DAY"), (std::pair<float, float>{42, 32}));
  // The start date first: 7/10, the seventh weekday.
  EXPECT_EQ(Digits("FRM_INFO_DAY", {0, 36, 56}, DayDigit(0)), (std::vector<int32_t>{7, 1, 0}));
  EXPECT_EQ(LayerPixel("FRM_INFO_WEEK", 0, 0), Weekday(7));
  // Drawing over 7/10 also tests the clearing: 806 has no tens digit for its day, so x 36 must
  // turn transparent although it held a 1.
  scene.infoWindow.DrawDate(c.date, c.weekday);
  EXPECT_EQ(Digits("FRM_INFO_DAY", {0, 36, 56}, DayDigit(0)), c.digits);
  const uint32_t week = LayerPixel("FRM_INFO_WEEK", 0, 0);
  // Weekday(0) is only the base to subtract; the strip has no such cell. Weekdays 0 and 8 leave
  // the layer transparent and give -1.
  EXPECT_EQ(week >> 24 == 0 ? -1 : int32_t(week - Weekday(0)), c.shownWeekday);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateTest,
                         ::testing::Values(DateCase{806, 1, {8, -1, 6}, 1}, DateCase{725, 3, {7, 2, 5}, 3},
                                           DateCase{1224, 8, {-1, 2, 4}, -1}, DateCase{901, 0, {9, -1, 1}, -1}));

// An event picture hides the window; the next known background shows it with
// its location picture, which is kept as the place name.
TEST_F(InfoWindowTest, SiteFollowsTheBackground) {
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  EXPECT_STREQ(Records().buttons->placeName, "fr_ad624");
  EXPECT_EQ(LayerPixel("FRM_INFO_SITE", 0, 0), kOpaque | 624u);
  std::strcpy(Records().background->name, "EV_0101");
  EXPECT_EQ(scene.infoWindow.ShowSite(), 0);
  EXPECT_EQ(scene.infoWindow.shown, 0);
  EXPECT_TRUE(video_.HiddenItself("FRM_INFOWINBASE"));
  // Follows the event picture on purpose: a background outside the table must not bring the hidden
  // window back.
  std::strcpy(Records().background->name, "BG_99");
  EXPECT_EQ(scene.infoWindow.ShowSite(), 0);
  EXPECT_EQ(scene.infoWindow.shown, 0);
  std::strcpy(Records().background->name, "BG_31_evening");
  EXPECT_EQ(scene.infoWindow.ShowSite(), 1);
  EXPECT_EQ(scene.infoWindow.shown, 1);
  EXPECT_FALSE(video_.HiddenItself("FRM_INFOWINBASE"));
  // BG_31 is the entry out of sequence, hence 639; the suffix after the first five letters plays
  // no part.
  EXPECT_STREQ(Records().buttons->placeName, "fr_ad639");
  EXPECT_EQ(LayerPixel("FRM_INFO_SITE", 0, 0), kOpaque | 639u);
  // With the script's permission withdrawn the base stays hidden.
  Records().buttons->infoAllowed = 0;
  std::strcpy(Records().background->name, "BG_02");
  // The result is 1 because the location was found; infoAllowed decides separately whether the
  // base is visible.
  EXPECT_EQ(scene.infoWindow.ShowSite(), 1);
  EXPECT_TRUE(video_.HiddenItself("FRM_INFOWINBASE"));
}

struct LoadedSiteCase {
  const char* background;
  int32_t shown;
};

class LoadedSiteTest : public InfoWindowTest, public ::testing::WithParamInterface<LoadedSiteCase> {};

// After a load the saved place name gives the picture, whatever the
// background; the background only decides the window's own flag.
TEST_P(LoadedSiteTest, SavedPlaceAfterALoad) {
  const LoadedSiteCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  Records().state->loadChosen = 1;
  // Set after the scene is built, which starts with fr_ad624, so a 605 pixel shows the picture was
  // redrawn from this name.
  std::strcpy(Records().buttons->placeName, "fr_ad605");
  std::strcpy(Records().background->name, c.background);
  EXPECT_EQ(scene.infoWindow.ShowSite(), 1);
  EXPECT_EQ(scene.infoWindow.shown, c.shown);
  EXPECT_EQ(LayerPixel("FRM_INFO_SITE", 0, 0), kOpaque | 605u);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, LoadedSiteTest,
                         ::testing::Values(LoadedSiteCase{"BG_02", 1}, LoadedSiteCase{"EV_0101", 0},
                                           LoadedSiteCase{"", 0}));

struct AlphaCase {
  int32_t x, y;
  int32_t translucent;  // infoTranslucent
  int32_t alpha;        // of the base afterwards
};

class InfoAlphaTest : public InfoWindowTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(InfoAlphaTest, OpaqueUnderTheMouse) {
  const AlphaCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  scene.infoWindow.SetTranslucent(1);
  // Overrides the record after SetTranslucent(1), so the update has to go by the record: at (300,
  // 100) a 1 gives 128 and a 0 gives 255.
  Records().buttons->infoTranslucent = c.translucent;
  // The panel's edges count as inside: (159, 163) is its last pixel and gives 255, while (10, 2)
  // lies above its top at y 4 and gives 128.
  scene.infoWindow.UpdateAlpha(c.x, c.y);
  LayerInfo info{};
  ASSERT_EQ(Framework().videoLayer->GetLayerInfoByName("FRM_INFOWINBASE", &info), 0);
  EXPECT_EQ(info.alpha, c.alpha);
}

// The panel covers (0, 4) to (159, 163) on the screen.
INSTANTIATE_TEST_SUITE_P(Points, InfoAlphaTest,
                         ::testing::Values(AlphaCase{10, 10, 1, 255}, AlphaCase{159, 163, 1, 255},
                                           AlphaCase{10, 2, 1, 128}, AlphaCase{300, 100, 1, 128},
                                           AlphaCase{300, 100, 0, 255}));

struct PageCase {
  int32_t skipState;
  bool turns;
};

class PageTurnTest : public InfoWindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTurnTest, DayChangeTurnsAPageUnlessSkipping) {
  const PageCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  Records().message->skipState = c.skipState;
  bool copiesSeen = false;
  // The copies are gone when TurnPage returns, so their presence is sampled in each frame and kept
  // once seen.
  video_.onUpdate = [&] {
    LayerInfo info{};
    copiesSeen |= Framework().videoLayer->GetLayerInfoByName("FRM_INFONEXT03", &info) == 0;
  };
  EXPECT_EQ(scene.infoWindow.TurnPage(711, 1), 1);
  // The new date stands in both cases: skipping drops the animation, not the change.
  EXPECT_EQ(Digits("FRM_INFO_DAY", {0, 36, 56}, DayDigit(0)), (std::vector<int32_t>{7, 1, 1}));
  EXPECT_EQ(copiesSeen, c.turns);
  // 39 steps of 32 ms from 192 to below 0: about 75 frames.
  if (c.turns) EXPECT_NEAR(video_.frames, 75, 3);
  else EXPECT_EQ(video_.frames, 0);
  LayerInfo info{};
  EXPECT_NE(Framework().videoLayer->GetLayerInfoByName("FRM_INFONEXT01", &info), 0);
}

INSTANTIATE_TEST_SUITE_P(Skip, PageTurnTest, ::testing::Values(PageCase{0, true}, PageCase{2, false}));

TEST_F(InfoWindowTest, PageTurnEndsWhenTheFramePumpFails) {
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  video_.pumpFailsAfter = 5;
  // A failed pump ends the turn with 0, and the copies must be removed on this way out too.
  EXPECT_EQ(scene.infoWindow.TurnPage(712, 2), 0);
  LayerInfo info{};
  EXPECT_NE(Framework().videoLayer->GetLayerInfoByName("FRM_INFONEXT02", &info), 0);
}

}  // namespace
