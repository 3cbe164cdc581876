// The two chip panels over the in-memory video services, with an input
// device the test steers poll by poll and a timer whose random values come
// from a table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/screens/game_records.h"
#include "game/work/chip_panel.h"
#include "game/work/chip_select_panel.h"
#include "game/work/chip_turns.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/memory_video.h"

namespace {

using frameworktest::MemoryPicture;

// Time stands still here: the clock reads 0 and Sleep returns at once after noting its length, so
// tests check the pauses asked for without waiting for them.
class TableTimer final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override {
    *out = 0;
    return 0;
  }
  int Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    return 0;
  }
  // Values are taken in turn and start over at the end: {0x00, 0xD7} gives 0x00, 0xD7, 0x00. An
  // empty table gives 0. The position is kept when a test replaces the table, so a new table need
  // not start at its first value.
  int GetRandom(uint32_t* out) override {
    *out = randoms.empty() ? 0 : randoms[next_++ % randoms.size()];
    return 0;
  }

  std::vector<uint32_t> randoms;
  std::vector<uint32_t> sleeps;

 private:
  size_t next_ = 0;
};

// Each 96x96 cell of the chip sheet is one colour that names it: column in
// the green byte, row in the blue byte.
constexpr int32_t kSheetColumns = 4, kSheetRows = 20;
struct Cell {
  int32_t column, row;
  bool operator==(const Cell&) const = default;
};
// Chip n is drawn from row n - 1, so chips 1 to 19 use rows 0 to 18 and do not collide with this
// cell.
constexpr Cell kBackFace{0, 19};

// Pixels are appended row by row, the order in which a picture is indexed. The pixel at (300, 700)
// lies in column 300 / 96 = 3 and row 700 / 96 = 7 and becomes 0xFF000307.
MemoryPicture ChipSheet() {
  MemoryPicture sheet{96 * kSheetColumns, 96 * kSheetRows, {}};
  for (int32_t y = 0; y < sheet.height; ++y) {
    for (int32_t x = 0; x < sheet.width; ++x) {
      sheet.pixels.push_back(0xFF000000u | uint32_t(x / 96) << 8 | uint32_t(y / 96));
    }
  }
  return sheet;
}

// Items are counted from 1 and padded to two digits: item 7 is FRM_CHIPSEL07.
std::string ChipName(int32_t item) {
  char name[16];
  std::snprintf(name, sizeof name, "FRM_CHIPSEL%02d", item);
  return name;
}

class ChipPanelsTest : public ::testing::Test {
 protected:
  ChipPanelsTest() {
    AllocateGameRecords();
    // The memory video's copying blits, not the scene services' text renderer.
    Framework().surfaceRenderer = &video_;
    Framework().timer = &timer_;
    video_.pictures["fr_da001.MCG"] = ChipSheet();
  }
  ~ChipPanelsTest() override { FreeGameRecords(); }

  // A missing layer fails the test and yields zeroed info; Exists asks the same question without
  // failing.
  LayerInfo Info(const std::string& name) {
    LayerInfo info{};
    EXPECT_EQ(video_.GetLayerInfoByName(name.c_str(), &info), 0) << name;
    return info;
  }
  bool Exists(const std::string& name) {
    LayerInfo info{};
    return video_.GetLayerInfoByName(name.c_str(), &info) == 0;
  }
  // The cell a chip layer shows now.
  Cell Face(int32_t item) {
    // The point (40, 40) lies inside a 96x96 cell, and as a cell has one colour, a single pixel is
    // enough to tell which one was drawn last.
    const uint32_t pixel = video_.PixelAt(Info(ChipName(item)).shown, 40, 40);
    return {int32_t(pixel >> 8 & 0xFF), int32_t(pixel & 0xFF)};
  }
  bool Hidden(const std::string& name) { return video_.HiddenItself(name.c_str()); }
  float Turn(int32_t item) { return video_.turns[uint32_t(Info(ChipName(item)).number)]; }
  // Releases `code` in the poll of frame `frame`.
  void ReleaseAt(int frame, int code) {
    // The callback runs after this call has returned, so frame and code are captured by value. It
    // replaces an earlier callback and stays set, so a loop over cases has to clear it.
    services_.onPoll = [this, frame, code](int now) {
      if (now == frame) services_.Release(code);
    };
  }
  void Fill(ChipSelectPanel& panel, const std::vector<int32_t>& ids) {
    // A failed ASSERT leaves this helper but not the test that called it.
    for (int32_t id : ids) ASSERT_EQ(panel.AddChip(id), 1);
    ASSERT_EQ(panel.Layout(), 1);
  }

  // The scene services are built on the video, so it has to be declared before them. Both exist
  // when the constructor body runs, which is why the renderer and timer set there replace what the
  // services had bound.
  frameworktest::MemoryVideo video_;
  scenariotest::SceneServices services_{video_};
  TableTimer timer_;
};

TEST_F(ChipPanelsTest, ClearBeforeAnyAddIsSafeAndA16thChipIsRefused) {
  ChipSelectPanel panel;
  EXPECT_TRUE(Hidden("FRM_CHIPSELBASE"));
  EXPECT_EQ(panel.Clear(), 1);
  EXPECT_EQ(panel.GetCount(), 0);

  // Ids and slots run together here, so chip n sits in item n and shows row n - 1. The last id has
  // to be refused without changing the count.
  for (int32_t id = 1; id <= 16; ++id) {
    EXPECT_EQ(panel.AddChip(id), id <= kMaxChipItems ? 1 : 0) << id;
    EXPECT_EQ(panel.GetCount(), std::min(id, kMaxChipItems)) << id;
  }
  EXPECT_EQ(Info("FRM_CHIPSELBASE").childCount, kMaxChipItems);
  EXPECT_FALSE(Exists("FRM_CHIPSEL16"));
  for (int32_t item = 1; item <= kMaxChipItems; ++item) {
    const LayerInfo chip = Info(ChipName(item));
    EXPECT_EQ(chip.number, 101100 + item);
    EXPECT_FALSE(Hidden(ChipName(item))) << item;
    EXPECT_EQ(Face(item), (Cell{0, item - 1})) << "normal cell of chip " << item;
  }

  ASSERT_EQ(panel.Layout(), 1);
  EXPECT_FALSE(Hidden("FRM_CHIPSELBASE"));
  EXPECT_EQ(panel.Clear(), 1);
  EXPECT_EQ(panel.GetCount(), 0);
  EXPECT_TRUE(Hidden("FRM_CHIPSELBASE"));
  EXPECT_EQ(Info("FRM_CHIPSELBASE").childCount, 0);
  for (int32_t item = 1; item <= kMaxChipItems; ++item) EXPECT_FALSE(Exists(ChipName(item))) << item;
  // Clear deletes the layers, so the next chip gets item 1 again: chip 9 shows row 8 there.
  EXPECT_EQ(panel.AddChip(9), 1) << "the slots are made again";
  EXPECT_EQ(Face(1), (Cell{0, 8}));
}

// Positions are top left corners, numbered from left to right and from top to bottom. One or two
// chips share a row at y 184; four form rows of 1, 2 and 1, and seven rows of 3, 2 and 2, with 75
// pixels between rows. One panel serves all the counts, so a layout may not depend on the one
// before it.
TEST_F(ChipPanelsTest, LayoutPlacesTheItemsByTheirCount) {
  struct Case {
    int32_t count;
    std::vector<std::pair<float, float>> positions;
  };
  const Case cases[] = {
      {1, {{350, 184}}},
      {2, {{290, 184}, {410, 184}}},
      {4, {{350, 109}, {275, 184}, {425, 184}, {350, 259}}},
      {7, {{200, 109}, {350, 109}, {500, 109}, {275, 184}, {425, 184}, {350, 259}, {500, 259}}},
  };
  ChipSelectPanel panel;
  for (const Case& c : cases) {
    panel.Clear();
    for (int32_t id = 1; id <= c.count; ++id) panel.AddChip(id);
    EXPECT_EQ(panel.Layout(), 1);
    EXPECT_FALSE(Hidden("FRM_CHIPSELBASE"));
    for (int32_t item = 1; item <= c.count; ++item) {
      const LayerInfo chip = Info(ChipName(item));
      EXPECT_EQ(chip.parent, Info("FRM_CHIPSELBASE").number);
      EXPECT_EQ(chip.position[0], c.positions[size_t(item - 1)].first) << c.count << " item " << item;
      EXPECT_EQ(chip.position[1], c.positions[size_t(item - 1)].second) << c.count << " item " << item;
    }
  }
}

TEST_F(ChipPanelsTest, HoverRedrawsOnlyTheItemsItEntersAndLeaves) {
  ChipSelectPanel panel;
  // Count 5: item 2 at (400, 109), item 5 at (400, 259).
  Fill(panel, {3, 7, 12, 1, 19});
  struct Step {
    int32_t x, y;
    int answer;
    int blits;          // cells drawn by this step
    int32_t hoveredId;  // as a pick reports it
  };
  // The first point is the centre of item 2: 400 + 48 and 109 + 48. Moving straight from one item
  // to another costs two blits, one to restore the old item and one to mark the new; entering from
  // or leaving to empty space costs one.
  const Step steps[] = {
      {448, 157, 2, 1, 7},   // onto item 2
      {450, 160, 2, 0, 7},   // still item 2: nothing drawn
      {448, 307, 5, 2, 18},  // item 2 normal again, item 5 hovered; chip 19 reported as 18
      {10, 10, 0, 1, 0},     // off every item: item 5 normal
      {-5, 700, 0, 0, 0},
  };
  for (const Step& s : steps) {
    const int before = video_.blits;
    EXPECT_EQ(panel.HoverAt(s.x, s.y), s.answer) << s.x << "," << s.y;
    EXPECT_EQ(video_.blits - before, s.blits) << s.x << "," << s.y;
    EXPECT_EQ(panel.GetHoveredChip(), s.hoveredId) << s.x << "," << s.y;
    for (int32_t item = 1; item <= 5; ++item) {
      // Column 0 holds the normal face and column 1 the hovered one, so at most the item just
      // answered may show column 1.
      const int32_t column = item == s.answer ? 1 : 0;
      EXPECT_EQ(Face(item).column, column) << "item " << item << " at " << s.x << "," << s.y;
    }
  }
}

// Right click and Esc merely skip the animation, while F12 and the close box also leave
// closePending at 1. In all four cases the call answers 1 and puts the chips into their final
// state without pumping another frame, so the next frame pumped by the caller is the first to show
// it.
TEST_F(ChipPanelsTest, CuttingTheFlipInShortShowsEveryFaceUpAtFullAlphaNextFrame) {
  struct Case {
    const char* what;
    int code;           // released in the poll of frame 3; -1 the close box
    int32_t closePending;
  };
  const Case cases[] = {
      {"right click", kInputRightButton, 0},
      {"Esc", kInputEsc, 0},
      {"F12", kInputF12, 1},
      {"close box", -1, 1},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the close request and the frame count start afresh; the
    // release is timed by that count.
    Records().state->closePending = 0;
    video_.frames = 0;
    timer_.randoms = {0x00, 0x41, 0xD7};
    ChipSelectPanel panel;
    Fill(panel, {2, 4, 18});
    if (c.code >= 0) ReleaseAt(3, c.code);
    else services_.closeAtFrame = 3;
    _INPUTSTATE input;
    EXPECT_EQ(panel.PlayFlipIn(input), 1) << c.what;
    EXPECT_EQ(video_.frames, 3) << c.what << ": no frame after the cut";
    EXPECT_EQ(Records().state->closePending, c.closePending) << c.what;
    const int32_t ids[] = {2, 4, 18};
    for (int32_t item = 1; item <= 3; ++item) {
      EXPECT_EQ(Info(ChipName(item)).alpha, 255) << c.what << " item " << item;
      EXPECT_EQ(Turn(item), kFlipInEndAngle) << c.what << " item " << item;
      EXPECT_EQ(Face(item), (Cell{0, ids[item - 1] - 1})) << c.what << " item " << item;
    }
    // Without this the last key would be released again in the close box case. closeAtFrame is not
    // set back in the loop, which is why that case comes last.
    services_.onPoll = nullptr;
  }
}

TEST_F(ChipPanelsTest, FlipInTurnsThroughTheBackFaceUntilTheSlowestChipFinishes) {
  timer_.randoms = {0x00, 0xD7};
  ChipSelectPanel panel;
  Fill(panel, {5, 6});
  std::vector<Cell> firstFaces;
  std::vector<int32_t> firstAlphas;
  // Called for each pumped frame, so entry 0 is what frame 1 showed and entry 124 what frame 125
  // showed.
  video_.onUpdate = [&] {
    firstFaces.push_back(Face(1));
    firstAlphas.push_back(Info(ChipName(1)).alpha);
  };
  _INPUTSTATE input;
  EXPECT_EQ(panel.PlayFlipIn(input), 1);
  // Chip 1 starts at 0 degrees and needs 126 steps; the last is not pumped.
  EXPECT_EQ(video_.frames, 125);
  ASSERT_EQ(firstFaces.size(), 125u);
  // Steps 11-32 lie in [90, 270), 59-100 in [450, 630).
  const std::pair<int, Cell> seen[] = {{0, {0, 4}},  {9, {0, 4}},   {10, kBackFace}, {31, kBackFace},
                                       {32, {0, 4}}, {57, {0, 4}},  {58, kBackFace}, {99, kBackFace},
                                       {100, {0, 4}}, {124, {0, 4}}};
  for (const auto& [frame, cell] : seen) EXPECT_EQ(firstFaces[size_t(frame)], cell) << "frame " << frame + 1;
  // Alpha rises by 3 a step: 3 in frame 1 and 85 * 3 = 255 in frame 85, long before the turn ends.
  EXPECT_EQ(firstAlphas[0], 3);
  EXPECT_EQ(firstAlphas[84], 255);
  for (int32_t item = 1; item <= 2; ++item) {
    EXPECT_EQ(Info(ChipName(item)).alpha, 255);
    EXPECT_EQ(Turn(item), kFlipInEndAngle);
    EXPECT_EQ(Face(item).row, item + 3);
    EXPECT_EQ(Face(item).column, 0);
  }
  EXPECT_EQ(Records().state->closePending, 0);
}

// The failing call is counted too: with pumpFailsAfter at 4 the fifth call fails and the animation
// has to stop there. The reveal pumps one frame before its loop starts, so that frame has a case
// of its own with 0.
TEST_F(ChipPanelsTest, AnimationsAnswer0WhenTheFramePumpFails) {
  struct Case {
    const char* what;
    int pumpFailsAfter;
    bool reveal;
  };
  for (const Case c : {Case{"flip-in", 4, false}, Case{"reveal's first frame", 0, true},
                       Case{"reveal", 6, true}}) {
    video_.frames = 0;
    video_.pumpFailsAfter = c.pumpFailsAfter;
    ChipSelectPanel panel;
    Fill(panel, {1, 2});
    // With two chips item 1 starts at (290, 184), so this point is one pixel inside it and the
    // reveal has a picked chip.
    panel.HoverAt(291, 185);
    _INPUTSTATE input;
    EXPECT_EQ(c.reveal ? panel.PlayReveal(input) : panel.PlayFlipIn(input), 0) << c.what;
    EXPECT_EQ(video_.frames, c.pumpFailsAfter + 1) << c.what;
  }
}

TEST_F(ChipPanelsTest, RevealGrowsAndFadesThePickedChipWhileTheOthersTurnAway) {
  ChipSelectPanel panel;
  Fill(panel, {3, 8, 11});  // count 3: item 2 at (275, 221)
  ASSERT_EQ(panel.HoverAt(300, 250), 2);
  // The picked chip takes no random value, so the second one goes to item 3. A chip with delay d
  // starts to move in step 20 - d: item 1 in step 5, item 3 in step 20.
  timer_.randoms = {0x0F, 0x00};  // items 1 and 3
  std::vector<Cell> pickedFaces;
  std::vector<float> firstTurns;
  video_.onUpdate = [&] {
    pickedFaces.push_back(Face(2));
    firstTurns.push_back(Turn(1));
  };
  _INPUTSTATE input;
  EXPECT_EQ(panel.PlayReveal(input), 1);
  // One frame with the picked cell, then item 3 (delay 0) moves from step 20
  // and fades out in step 70, which is not pumped.
  EXPECT_EQ(video_.frames, 70);
  EXPECT_EQ(timer_.sleeps, (std::vector<uint32_t>{200}));
  // Column 3 is the picked face and row 7 belongs to chip 8; it has to be there from the opening
  // frame on.
  for (const Cell& face : pickedFaces) EXPECT_EQ(face, (Cell{3, 7}));
  EXPECT_EQ(Turn(2), 0) << "the picked chip never turns";
  ASSERT_EQ(video_.scales.size(), 51u) << "the picked chip grows in each of its 51 fading steps";
  EXPECT_FLOAT_EQ(video_.scales.front(), 100.4f);
  // The scale is a percentage that grows by 0.4 a step, from 100.4 to 120.4 over the 51 steps.
  EXPECT_NEAR(video_.scales.back(), 100.0f + 0.4f * 51, 1e-3f);
  // Item 1 (delay 15) first turns in step 5, pumped as frame 6.
  EXPECT_EQ(firstTurns[4], 0);
  EXPECT_FLOAT_EQ(firstTurns[5], 6.7f);
  for (int32_t item = 1; item <= 3; ++item) EXPECT_EQ(Info(ChipName(item)).alpha, 0) << item;
  EXPECT_GT(Turn(3), 180);
  EXPECT_EQ(Records().state->closePending, 0);
}

TEST_F(ChipPanelsTest, RevealWithNoChipHoveredTurnsEveryChipAway) {
  ChipSelectPanel panel;
  Fill(panel, {4, 5});
  timer_.randoms = {0x0F, 0x0F};
  _INPUTSTATE input;
  EXPECT_EQ(panel.PlayReveal(input), 1);
  // Both move from step 5 and fade out in step 55.
  EXPECT_EQ(video_.frames, 55);
  EXPECT_TRUE(video_.scales.empty()) << "no chip grows";
  for (int32_t item = 1; item <= 2; ++item) {
    EXPECT_GT(Turn(item), 180) << item;
    EXPECT_EQ(Info(ChipName(item)).alpha, 0) << item;
  }
}

// A skip hides the chips, pumps one more frame and pauses for another 150 ms, hence 5 frames and
// two sleeps. A close request stops at once with the chips left showing and is kept in
// closePending. Both answer 1, so the answer alone does not tell them apart.
TEST_F(ChipPanelsTest, RevealCutShortHidesTheChipsOrLeavesTheCloseRequestPending) {
  struct Case {
    const char* what;
    int code;  // released in the poll of frame 4; -1 the close box
    int frames;
    std::vector<uint32_t> sleeps;
    int32_t closePending;
    bool hidden;
  };
  const Case cases[] = {
      {"right click", kInputRightButton, 5, {200, 150}, 0, true},
      {"Esc", kInputEsc, 5, {200, 150}, 0, true},
      {"F12", kInputF12, 4, {200}, 1, false},
      {"close box", -1, 4, {200}, 1, false},
  };
  for (const Case& c : cases) {
    Records().state->closePending = 0;
    video_.frames = 0;
    timer_.sleeps.clear();
    ChipSelectPanel panel;
    Fill(panel, {1, 2});
    ASSERT_EQ(panel.HoverAt(291, 185), 1);
    if (c.code >= 0) ReleaseAt(4, c.code);
    else services_.closeAtFrame = 4;
    _INPUTSTATE input;
    EXPECT_EQ(panel.PlayReveal(input), 1) << c.what;
    EXPECT_EQ(video_.frames, c.frames) << c.what;
    EXPECT_EQ(timer_.sleeps, c.sleeps) << c.what;
    EXPECT_EQ(Records().state->closePending, c.closePending) << c.what;
    for (int32_t item = 1; item <= 2; ++item) EXPECT_EQ(Hidden(ChipName(item)), c.hidden) << c.what << " " << item;
    services_.onPoll = nullptr;
  }
}

// The chip panel

constexpr const char* kChipSheets[] = {"ch_d_opt", "ch_d_z", "ch_d_zb", "ch_d_za", "ch_w_z",
                                       "ch_c_z",   "ch_c_opt", "ch_rc_z", "ch_e_opt"};

class ChipPanelTest : public ChipPanelsTest {
 protected:
  // A panel loads its sheets while it is being constructed, so the pictures have to be in place
  // before a test creates one. Each backdrop has a colour of its own, so one pixel shows which is
  // drawn.
  ChipPanelTest() {
    for (const char* name : kChipSheets) {
      video_.pictures[std::string(name) + ".MCG"] =
          MemoryPicture{143, 165, std::vector<uint32_t>(143 * 165, 0xFF102030)};
    }
    video_.pictures["fr_rc001.MCG"] = MemoryPicture{656, 236, std::vector<uint32_t>(656 * 236, 0xFF405060)};
    const std::pair<const char*, uint32_t> backdrops[] = {{"ch_w_bg1", 0xFF000001}, {"ch_w_bg2", 0xFF000002},
                                                          {"ch_d_bg1", 0xFF000003}};
    for (const auto& [name, colour] : backdrops) {
      video_.pictures[std::string(name) + ".MCG"] = MemoryPicture{600, 226, std::vector<uint32_t>(600 * 226, colour)};
    }
  }
  // Counts exact matches over the whole life of the fixture, so the numbers add up from step to
  // step.
  int Loads(const std::string& name) {
    int loads = 0;
    for (const std::string& request : video_.requests) loads += request == name + ".MCG";
    return loads;
  }
};

TEST_F(ChipPanelTest, ConstructionPlacesAndHidesEveryLayerAndLoadsTheSheetsInOrder) {
  const size_t surfacesBefore = video_.LiveSurfaces();
  {
    ChipPanel panel;
    // The first request is the frame picture, checked on its own below; the nine sheets follow in
    // the order of kChipSheets.
    const std::vector<std::string> loaded(video_.requests.begin() + 1, video_.requests.end());
    std::vector<std::string> sheets;
    for (const char* name : kChipSheets) sheets.push_back(std::string(name) + ".MCG");
    EXPECT_EQ(video_.requests.front(), "fr_rc001.MCG");
    EXPECT_EQ(loaded, sheets);
    const LayerInfo backdrop = Info("CH_CHIPBACK"), frame = Info("CH_BGFRAME");
    EXPECT_EQ(backdrop.number, 1000001);
    EXPECT_EQ(frame.number, 1006000);
    EXPECT_EQ(std::make_pair(backdrop.position[0], backdrop.position[1]), std::make_pair(100.0f, 197.0f));
    EXPECT_EQ(std::make_pair(frame.position[0], frame.position[1]), std::make_pair(72.0f, 192.0f));
    EXPECT_TRUE(Hidden("CH_CHIPBACK"));
    EXPECT_TRUE(Hidden("CH_BGFRAME"));
    for (int32_t k = 1; k <= kChipPanelParts; ++k) {
      const std::string name = "CH_CHIPPARTS" + std::to_string(k);
      EXPECT_EQ(Info(name).number, 1000000 + 100 * k);
      EXPECT_TRUE(Hidden(name)) << name;
      ASSERT_NE(panel.Part(k), nullptr);
      EXPECT_STREQ(panel.Part(k)->Name(), name.c_str());
    }
    // Parts are counted from 1, and a number on either side of the range gives null instead of a
    // neighbouring part.
    EXPECT_EQ(panel.Part(0), nullptr);
    EXPECT_EQ(panel.Part(9), nullptr);
    EXPECT_STREQ(panel.BackgroundName(), "");
  }
  // Counted after the inner block, when the panel's destructor has run.
  EXPECT_EQ(video_.LiveSurfaces(), surfacesBefore) << "every layer and sheet released";
}

TEST_F(ChipPanelTest, SetBackgroundLoadsOnlyANewNameAndShowsBackdropAndFrame) {
  struct Step {
    int32_t code, variant;
    int answer;
    const char* name;  // the background name afterwards
    int loadsW1, loadsW2, loadsD1;
    uint32_t backdropPixel;  // 0 transparent
  };
  // Load counts are totals so far. Repeating (1, 0) loads nothing, but coming back to it after
  // other backdrops loads it a second time, so only the current one is kept. (3, 1) is accepted
  // with an empty name and a cleared backdrop, while the three pairs that answer 0 leave name and
  // picture as they were.
  const Step steps[] = {
      {1, 0, 1, "ch_w_bg1", 1, 0, 0, 0xFF000001}, {1, 0, 1, "ch_w_bg1", 1, 0, 0, 0xFF000001},
      {1, 1, 1, "ch_w_bg2", 1, 1, 0, 0xFF000002}, {3, 1, 1, "", 1, 1, 0, 0},
      {3, 0, 1, "ch_d_bg1", 1, 1, 1, 0xFF000003}, {7, 0, 0, "ch_d_bg1", 1, 1, 1, 0xFF000003},
      {0, 1, 0, "ch_d_bg1", 1, 1, 1, 0xFF000003}, {2, 2, 0, "ch_d_bg1", 1, 1, 1, 0xFF000003},
      {1, 0, 1, "ch_w_bg1", 2, 1, 1, 0xFF000001},
  };
  ChipPanel panel;
  for (const Step& s : steps) {
    EXPECT_EQ(panel.SetBackground(s.code, s.variant), s.answer) << s.code << "," << s.variant;
    EXPECT_STREQ(panel.BackgroundName(), s.name) << s.code << "," << s.variant;
    EXPECT_EQ(Loads("ch_w_bg1"), s.loadsW1) << s.code << "," << s.variant;
    EXPECT_EQ(Loads("ch_w_bg2"), s.loadsW2) << s.code << "," << s.variant;
    EXPECT_EQ(Loads("ch_d_bg1"), s.loadsD1) << s.code << "," << s.variant;
    // 0: the backdrop is transparent.
    const uint32_t pixel = video_.PixelAt(Info("CH_CHIPBACK").shown, 300, 100);
    // Where transparency is expected, just the alpha byte is compared, as the colour under it does
    // not matter.
    EXPECT_EQ(s.backdropPixel ? pixel : pixel >> 24, s.backdropPixel) << s.code << "," << s.variant;
    EXPECT_FALSE(Hidden("CH_CHIPBACK"));
    EXPECT_FALSE(Hidden("CH_BGFRAME"));
  }
}

TEST_F(ChipPanelTest, HideHidesEverythingAndBringsThePartsHome) {
  ChipPanel panel;
  panel.SetBackground(1, 0);
  for (int32_t k = 1; k <= kChipPanelParts; ++k) {
    // Each part is moved away from (0, 0) and shown first; otherwise the checks after Hide would
    // hold even if it did nothing to the parts.
    panel.Part(k)->SetPosition(float(20 * k), 300);
    panel.Part(k)->Show(1);
  }
  panel.Hide();
  EXPECT_TRUE(Hidden("CH_CHIPBACK"));
  EXPECT_TRUE(Hidden("CH_BGFRAME"));
  for (int32_t k = 1; k <= kChipPanelParts; ++k) {
    const std::string name = "CH_CHIPPARTS" + std::to_string(k);
    EXPECT_TRUE(Hidden(name)) << name;
    EXPECT_EQ(Info(name).position[0], 0) << name;
    EXPECT_EQ(Info(name).position[1], 0) << name;
  }
  EXPECT_STREQ(panel.BackgroundName(), "ch_w_bg1") << "the loaded backdrop is kept";
}

}  // namespace
