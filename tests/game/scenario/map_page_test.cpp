// The in-game menu's map page over the in-memory engine: the current place
// and place 5 can be neither hovered nor chosen, the marks it draws or drops,
// the registers a chosen place writes, and the background it leaves behind.
#include "game/screens/map_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/screens/map_rules.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::Coded;
using screentest::CodedPicture;
using screentest::CopyingRenderer;

// Picture tags.
constexpr uint32_t kTownTag = 1, kSecondTag = 2, kMarkerTag = 3, kPlaceTag = 4, kSwitchTag = 5, kFrameTag = 6,
                   kMoodTag = 7, kSceneTag = 8, kTabTag = 9;
constexpr char kSceneBackground[] = "BG_TEST";

struct Rect {
  int32_t region, x, y, w, h;
};

MemoryPicture ClickMap(const std::vector<Rect>& rects) {
  MemoryPicture map{800, 600, std::vector<uint32_t>(800 * 600, 0xFF000000)};
  for (const Rect& r : rects)
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      for (int32_t x = r.x; x < r.x + r.w; ++x) map.pixels[size_t(y) * 800 + x] = 0xFF000000 | ClickRegionColour(r.region);
  return map;
}

// A point inside the marker of a place, the switch and the way back.
struct Point {
  int32_t x, y;
};
// The faces are blended, which may lose a step of each channel: their opaque
// pixels name the 64-pixel row band, x and the row within the band in
// channels three or more steps apart.
uint32_t FacePixel(int32_t x, int32_t y) {
  return 0xFF000000 | uint32_t(y / 64 * 12) << 16 | uint32_t(x * 3) << 8 | uint32_t(y % 64 * 3);
}

MemoryPicture FaceSheet() {
  MemoryPicture picture{64, 1070, {}};
  for (int32_t y = 0; y < picture.height; ++y)
    for (int32_t x = 0; x < picture.width; ++x) picture.pixels.push_back(FacePixel(x, y));
  return picture;
}

bool NearColour(uint32_t got, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = int(got >> shift & 0xFF), b = int(expected >> shift & 0xFF);
    if (a < b - 1 || a > b + 1) return false;
  }
  return true;
}

Point OnPlace(int32_t place) { return {PlaceMarkerAt(place).x + 10, PlaceMarkerAt(place).y + 10}; }
constexpr Point kOnSwitch{30, 260};
constexpr Point kOnBack{490, 240};
constexpr Point kOnNothing{790, 590};

class MapPageTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\ncommand 4\nstop\n");
    Framework().search = &video_;
    Framework().surfaceRenderer = &renderer_;
    auto& pictures = video_.pictures;
    pictures["ch_e_opt.MCG"] = CodedPicture(kMoodTag, 286, 495);
    pictures["fr_mv003.MCG"] = CodedPicture(kTownTag, 800, 600);
    pictures["fr_mv001.MCG"] = CodedPicture(kSecondTag, 800, 600);
    pictures["fr_mv005.MCG"] = CodedPicture(kMarkerTag, 336, 1248);
    pictures["fr_mv002.MCG"] = CodedPicture(kPlaceTag, 712, 1056);
    pictures["fr_mv004.MCG"] = CodedPicture(kSwitchTag, 432, 30);
    pictures["fr_mv006.MCG"] = FaceSheet();
    pictures["fr_mv007.MCG"] = CodedPicture(kFrameTag, 72, 72);
    pictures["BG_TEST.MCG"] = CodedPicture(kSceneTag, 800, 600);
    pictures["fr_ac001.MCG"] = CodedPicture(kTabTag, 848, 510);
    for (const char* sound : {"SYS_SE01.wav", "SYS_SE02.wav"}) pictures[sound] = {1, 1, {0}};
    std::vector<Rect> town = {{14, 26, 255, 108, 30}};
    for (int32_t p = 1; p <= kTownPlaces; ++p)
      town.push_back({p, PlaceMarkerAt(p).x, PlaceMarkerAt(p).y, kTownMarkerWidth, kTownMarkerHeight});
    std::vector<Rect> second = {{6, 484, 230, 178, 176}};
    for (int32_t p = kFirstSecondMapPlace; p <= kMapPlaces; ++p)
      second.push_back({p - kTownPlaces, PlaceMarkerAt(p).x, PlaceMarkerAt(p).y, kSecondPlaceWidth, kSecondPlaceHeight});
    pictures["map2_clm.MCG"] = ClickMap(town);
    pictures["map1_clm.MCG"] = ClickMap(second);
    scene_ = std::make_unique<Scene>(context_);
    tabSheet_ = std::make_unique<_FILESURFACE>("fr_ac001");
    for (int32_t t = 0; t < kMenuTabCount; ++t) {
      const std::string name = "FRM_BASECMD0" + std::to_string(t + 1);
      tabs_[t] = std::make_unique<_FILELAYER>(132, 30, 21006 - t, name.c_str());
    }
    // The scene showed its own picture before the menu.
    scene_->background.Show(kSceneBackground);
    Records().buttons->windowAllowed = 1;
    Records().buttons->windowShown = 1;
    video_.pumpFailsAfter = 2000;
  }

  // The page as the menu builds it, with the registers set first.
  std::unique_ptr<MenuPage> Build(int32_t current, std::initializer_list<std::pair<int32_t, int32_t>> marks = {}) {
    Set(kMenuPlaceRegister, current);
    for (const auto& [place, mark] : marks) Set(kPlaceMarkRegister + uint32_t(place), mark);
    MenuShared shared{*scene_, context_, *tabSheet_, {}, {}, snapshot_, 801, 3, false};
    for (int32_t t = 0; t < kMenuTabCount; ++t) shared.tabs[t] = tabs_[t].get();
    shared_ = std::make_unique<MenuShared>(shared);
    return MakeMapPage(*shared_);
  }

  void Set(uint32_t index, int32_t value) { ASSERT_EQ(context_.SetInt(kScriptRegister, index, value), 1); }
  int32_t Get(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }
  uint32_t Background(int32_t x, int32_t y) {
    return video_.PixelAt(scene_->background.Layer().GetSurface().GetHandle(), x, y);
  }
  uint32_t Marks(int32_t x, int32_t y) { return video_.PixelAt(scene_->tempLayer.Layer().GetSurface().GetHandle(), x, y); }
  // The marker pixel one in from the corner of a place.
  uint32_t MarkerPixel(int32_t place) { return Background(PlaceMarkerAt(place).x + 1, PlaceMarkerAt(place).y + 1); }

  CopyingRenderer renderer_{video_, services_};
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<_FILESURFACE> tabSheet_;
  std::unique_ptr<_FILELAYER> tabs_[kMenuTabCount];
  StatusSnapshot snapshot_{};
  std::unique_ptr<MenuShared> shared_;
};

TEST_F(MapPageTest, OpeningShowsTheTownMapOverTheSceneAndHidesTheMessageWindow) {
  auto page = Build(0);
  ASSERT_EQ(page->Open(), 1);
  EXPECT_EQ(Background(400, 300), Coded(kTownTag, 400, 300));
  EXPECT_EQ(MarkerPixel(1), Coded(kMarkerTag, 1, 1));
  EXPECT_EQ(MarkerPixel(13), Coded(kMarkerTag, 1, 12 * 96 + 1));
  EXPECT_EQ(video_.PixelAt(tabs_[3]->GetSurface().GetHandle(), 1, 1), Coded(kTabTag, 1, 91));
  EXPECT_EQ(Records().buttons->windowShown, 0);
  EXPECT_FALSE(video_.HiddenItself("EF_TEMPLAYER"));
}

struct CurrentCase {
  const char* name;
  int32_t current;
  bool second;            // on the second map, reached by the switch
  MapPoint currentCell;   // the current look in its sheet
  int32_t other;          // a place that does take the hover
  MapPoint otherHover;    // its hover look
};

class CurrentPlaceTest : public MapPageTest, public ::testing::WithParamInterface<CurrentCase> {};

// The current place keeps its current look under the mouse and a click on it
// changes nothing; another place of the same map does light up.
TEST_P(CurrentPlaceTest, CurrentPlaceIsNeitherHoveredNorChosen) {
  const CurrentCase& c = GetParam();
  const uint32_t tag = c.second ? kPlaceTag : kMarkerTag;
  Set(kDayActionsRegister, 0);
  auto page = Build(c.current);
  ASSERT_EQ(page->Open(), 1);
  if (c.second) {
    ASSERT_EQ(page->Click(kOnSwitch.x, kOnSwitch.y), MenuStep::kStay);
  }
  const uint32_t currentLook = Coded(tag, c.currentCell.x + 1, c.currentCell.y + 1);
  EXPECT_EQ(MarkerPixel(c.current), currentLook);
  const Point on = OnPlace(c.current);
  page->Hover(on.x, on.y);
  EXPECT_EQ(MarkerPixel(c.current), currentLook);
  EXPECT_EQ(page->Click(on.x, on.y), MenuStep::kStay);
  EXPECT_EQ(MarkerPixel(c.current), currentLook);
  EXPECT_EQ(Get(kMenuPlaceRegister), c.current);
  EXPECT_EQ(Get(kDayActionsRegister), 0);
  EXPECT_EQ(Get(kMenuResultRegister), 0);
  const Point other = OnPlace(c.other);
  page->Hover(other.x, other.y);
  EXPECT_EQ(MarkerPixel(c.other), Coded(tag, c.otherHover.x + 1, c.otherHover.y + 1));
  EXPECT_EQ(MarkerPixel(c.current), currentLook);
}

INSTANTIATE_TEST_SUITE_P(Maps, CurrentPlaceTest,
                         ::testing::Values(CurrentCase{"town", 4, false, {168, 288}, 6, {84, 480}},
                                           CurrentCase{"second", 16, true, {356, 352}, 14, {178, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Place 5 has no marker however open the snapshot, and its region is inert.
TEST_F(MapPageTest, PlaceFiveNeverShowsAndCannotBeChosen) {
  for (int32_t& word : snapshot_.word) word = 1;
  auto page = Build(0, {{5, 3}});
  ASSERT_EQ(page->Open(), 1);
  EXPECT_EQ(Background(1, 1), Coded(kTownTag, 1, 1));
  EXPECT_EQ(MarkerPixel(7), Coded(kMarkerTag, 1, 6 * 96 + 1));  // the open places do show
  page->Hover(20, 20);
  EXPECT_EQ(Background(1, 1), Coded(kTownTag, 1, 1));
  EXPECT_EQ(page->Click(20, 20), MenuStep::kStay);
  EXPECT_EQ(Get(kMenuPlaceRegister), 0);
  EXPECT_EQ(Get(kMenuResultRegister), 0);
  EXPECT_EQ(Marks(1, 1) >> 24, 0u);
}

struct MarkCase {
  const char* name;
  bool open;       // snapshot word 0: place 7 available
  int32_t stored;  // register 652
  bool drawn;      // the small place mark at (540, 303)
};

class PlaceMarkTest : public MapPageTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(PlaceMarkTest, MarkOfPlaceSeven) {
  const MarkCase& c = GetParam();
  snapshot_.word[0] = c.open ? 1 : 0;
  auto page = Build(0, {{7, c.stored}});
  ASSERT_EQ(page->Open(), 1);
  const uint32_t pixel = Marks(541, 304);
  if (c.drawn) {
    EXPECT_EQ(pixel, Coded(kMoodTag, 237, 335));
  } else {
    EXPECT_EQ(pixel >> 24, 0u) << std::hex << pixel;
  }
  EXPECT_EQ(MarkerPixel(7) >> 24 == kMarkerTag, c.open);
}

INSTANTIATE_TEST_SUITE_P(Marks, PlaceMarkTest,
                         ::testing::Values(MarkCase{"open", true, 3, true}, MarkCase{"closed", false, 3, false},
                                           MarkCase{"open_out_of_range", true, 40, false},
                                           MarkCase{"open_special", true, 17, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Place 3 frames its face; on the second map the special mark stands right
// of the mark corner, and the town's marks are gone.
TEST_F(MapPageTest, FramedFacesAndTheSpecialMark) {
  auto page = Build(0, {{3, 2}, {2, 5}, {17, 17}});
  ASSERT_EQ(page->Open(), 1);
  EXPECT_EQ(Marks(158, 282), Coded(kFrameTag, 0, 0));
  EXPECT_PRED2(NearColour, Marks(162 + 3, 284 + 5), FacePixel(3, 64 + 5));
  EXPECT_EQ(Marks(334, 421), Coded(kMoodTag, 94, 170));
  ASSERT_EQ(page->Click(kOnSwitch.x, kOnSwitch.y), MenuStep::kStay);
  EXPECT_EQ(Marks(334, 421) >> 24, 0u);
  EXPECT_EQ(Marks(310 + 26 + 1, 1), FacePixel(1, 1025));
}

struct LeaveCase {
  const char* name;
  std::vector<Point> clicks;  // the last one chooses the place
  int32_t place;
};

class LeaveByPlaceTest : public MapPageTest, public ::testing::WithParamInterface<LeaveCase> {};

// A chosen place lands in the registers, and the scene's picture is back.
TEST_P(LeaveByPlaceTest, ChosenPlaceIsWrittenAndTheBackgroundRestored) {
  const LeaveCase& c = GetParam();
  Set(kDayActionsRegister, 1);
  auto page = Build(2, {{1, 4}});
  ASSERT_EQ(page->Open(), 1);
  for (size_t i = 0; i + 1 < c.clicks.size(); ++i) {
    ASSERT_EQ(page->Click(c.clicks[i].x, c.clicks[i].y), MenuStep::kStay) << i;
  }
  EXPECT_EQ(page->Click(c.clicks.back().x, c.clicks.back().y), MenuStep::kLeave);
  EXPECT_EQ(Get(kMenuPlaceRegister), c.place);
  EXPECT_EQ(Get(kMenuResultRegister), 1);
  EXPECT_EQ(Get(kDayActionsRegister), 2);
  EXPECT_EQ(Background(400, 300), Coded(kSceneTag, 400, 300));
  EXPECT_EQ(MarkerPixel(c.place), Coded(kSceneTag, PlaceMarkerAt(c.place).x + 1, PlaceMarkerAt(c.place).y + 1));
  EXPECT_TRUE(video_.HiddenItself("EF_TEMPLAYER"));
  EXPECT_EQ(Records().buttons->windowShown, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, LeaveByPlaceTest,
                         ::testing::Values(LeaveCase{"town_1", {OnPlace(1)}, 1},
                                           LeaveCase{"second_15", {kOnSwitch, OnPlace(15)}, 15},
                                           LeaveCase{"second_18_after_back", {kOnSwitch, kOnBack, kOnSwitch, OnPlace(18)}, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back on the second map returns to the town map; back on the town map
// gives the scene's picture back and the menu its tab column.
TEST_F(MapPageTest, BackStepsToTheTownMapThenToTheTabs) {
  auto page = Build(0);
  ASSERT_EQ(page->Open(), 1);
  ASSERT_EQ(page->Click(kOnSwitch.x, kOnSwitch.y), MenuStep::kStay);
  EXPECT_EQ(Background(400, 300), Coded(kSecondTag, 400, 300));
  EXPECT_EQ(page->Back(), MenuStep::kStay);
  EXPECT_EQ(Background(400, 300), Coded(kTownTag, 400, 300));
  EXPECT_EQ(page->Click(kOnNothing.x, kOnNothing.y), MenuStep::kStay);
  EXPECT_EQ(page->Back(), MenuStep::kBackToTabs);
  EXPECT_EQ(Background(400, 300), Coded(kSceneTag, 400, 300));
  EXPECT_EQ(Background(27, 256), Coded(kSceneTag, 27, 256));
  EXPECT_TRUE(video_.HiddenItself("EF_TEMPLAYER"));
  EXPECT_EQ(Marks(10, 10), 0xFF000000u);
  EXPECT_EQ(Records().buttons->windowShown, 1);
  EXPECT_EQ(Get(kMenuPlaceRegister), 0);
  EXPECT_EQ(Get(kMenuResultRegister), 0);
}

// When the frame pump fails while a button shows pressed, the program ends
// and nothing is chosen.
TEST_F(MapPageTest, FailingPumpEndsTheMenuWithoutAChoice) {
  for (const Point click : {OnPlace(1), kOnSwitch}) {
    auto page = Build(0);
    ASSERT_EQ(page->Open(), 1);
    video_.pumpFailsAfter = video_.frames;
    EXPECT_EQ(page->Click(click.x, click.y), MenuStep::kQuit) << click.x;
    EXPECT_EQ(Get(kMenuPlaceRegister), 0);
    EXPECT_EQ(Get(kMenuResultRegister), 0);
    video_.pumpFailsAfter = 1 << 30;
  }
}

// The switch lights under the mouse and goes back to normal when left.
TEST_F(MapPageTest, SwitchButtonHover) {
  auto page = Build(0);
  ASSERT_EQ(page->Open(), 1);
  page->Hover(kOnSwitch.x, kOnSwitch.y);
  EXPECT_EQ(Background(27, 256), Coded(kSwitchTag, 109, 1));
  page->Hover(kOnNothing.x, kOnNothing.y);
  EXPECT_EQ(Background(27, 256), Coded(kSwitchTag, 1, 1));
}

}  // namespace
