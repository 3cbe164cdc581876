// The message history screen over the in-memory engine: the thumb for short
// and long logs, paging, the speaker names and voice buttons, and the closing.
#include "game/screens/history_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/screens/history_paging.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"

namespace {

using frameworktest::MemoryPicture;

class HistoryScreenTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\nstop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    video_.pictures["fr_hi001.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF808080)};
    video_.pictures["fr_hi002.MCG"] = {562, 588, std::vector<uint32_t>(562 * 588, 0xFF202020)};
    video_.pictures["fr_hi003.MCG"] = {120, 40, std::vector<uint32_t>(120 * 40, 0xFFFFFFFF)};
    video_.pictures["fr_hi004.MCG"] = {192, 56, std::vector<uint32_t>(192 * 56, 0xFFC0C0C0)};
    // Region 8 (the up arrow) over the whole map: a click anywhere pages.
    video_.pictures["hist_clm.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF000000 | ClickRegionColour(8))};
    Records().buttons->windowAllowed = 1;
  }

  void AddMessages(int count, const char* speaker = "店長", const char* voice = "") {
    for (int i = 0; i < count; ++i) {
      HistoryEntryExtra extra{};
      std::memcpy(extra.speaker, speaker, std::min(std::strlen(speaker), sizeof extra.speaker));
      std::memcpy(extra.voice, voice, std::min(std::strlen(voice), sizeof extra.voice));
      std::memcpy(scene_->backlog.Extra(), &extra, sizeof extra);
      ASSERT_EQ(scene_->backlog.AddEntry(("message " + std::to_string(i)).c_str()), 1);
    }
  }

  LayerInfo Layer(const char* name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name, &info) != 0) info.number = 0;
    return info;
  }
  int32_t Height(const LayerInfo& info) {
    uint32_t size[3] = {};
    return info.number && video_.GetSurfaceInfo(info.shown, size) == 0 ? int32_t(size[1]) : -1;
  }
  int Drawn(const std::string& text) const {
    return int(std::count(services_.texts.begin(), services_.texts.end(), text));
  }

  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

struct PagingCase {
  int count;
  int pageUps;  // released PgUp, one every 20 polls
  int32_t thumbHeight;
  uint32_t first;  // entries scrolled back at the end
};

class HistoryPagingTest : public HistoryScreenTest, public ::testing::WithParamInterface<PagingCase> {};

// The thumb's height and place, and the top row showing entry first + 6.
TEST_P(HistoryPagingTest, ThumbAndRowsFollowTheScroll) {
  const PagingCase& c = GetParam();
  AddMessages(c.count);
  int32_t height = -1;
  float top = -1;
  int polls = 0;
  services_.onPoll = [&](int) {
    const int at = polls++;
    if (at < 20 * c.pageUps && at % 20 == 0) services_.Release(kInputPageUp);
    if (at == 20 * c.pageUps + 5) {
      const LayerInfo bar = Layer("FRM_HISTBAR");
      height = Height(bar);
      top = bar.position[1];
      services_.Release(kInputEsc);
    }
  };
  video_.pumpFailsAfter = 2000;
  EXPECT_EQ(RunHistoryScreen(*scene_, context_), 1);
  EXPECT_EQ(height, c.thumbHeight);
  EXPECT_EQ(top, float(HistoryThumbTop(uint32_t(c.count), c.first)));
  if (c.count >= 7) {
    // The top row of the last view.
    EXPECT_GE(Drawn("message " + std::to_string(c.count - 7 - int(c.first))), 1);
  }
  if (c.count > 7 && c.first > 0) {
    // Nothing newer than the view's bottom row was drawn after the scroll:
    // the oldest entry shows only once the view reached it.
    EXPECT_EQ(Drawn("message 0"), c.first == uint32_t(c.count - 7) ? 1 : 0);
  }
  EXPECT_EQ(Records().buttons->windowShown, 1);
  EXPECT_EQ(Layer("FRM_HISTBASE").number, 0);
}

INSTANTIATE_TEST_SUITE_P(Paging, HistoryPagingTest,
                         ::testing::Values(PagingCase{0, 1, 520, 0}, PagingCase{7, 2, 520, 0}, PagingCase{8, 1, 512, 1},
                                           PagingCase{8, 3, 512, 1}, PagingCase{100, 1, 40, 1},
                                           PagingCase{100, 3, 40, 3}));

struct DragCase {
  int count;
  int32_t pressY, dy;  // screen y of the press on the thumb's column, and the drag
  uint32_t first;
};

class HistoryDragTest : public HistoryScreenTest, public ::testing::WithParamInterface<DragCase> {};

// A press on the thumb drags it entry by entry; one on the track beside it
// first centres the thumb on the mouse; a log that fits the view does not
// move.
TEST_P(HistoryDragTest, ThumbFollowsTheDrag) {
  const DragCase& c = GetParam();
  AddMessages(c.count);
  video_.pictures["hist_clm.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF000000 | ClickRegionColour(10))};
  float top = -1;
  int polls = 0;
  services_.onPoll = [&](int) {
    const int at = polls++;
    services_.x = 117 + 530 + 12;
    if (at == 1) {
      services_.y = c.pressY;
      services_.leftHeld = true;
    } else if (at >= 2 && at <= 4) {
      services_.y = c.pressY + c.dy * (at - 1) / 3;
    } else if (at == 5) {
      services_.leftHeld = false;
    } else if (at == 7) {
      top = Layer("FRM_HISTBAR").position[1];
      services_.Release(kInputEsc);
    }
  };
  EXPECT_EQ(RunHistoryScreen(*scene_, context_), 1);
  EXPECT_EQ(top, float(HistoryThumbTop(uint32_t(c.count), c.first)));
}

INSTANTIATE_TEST_SUITE_P(Drags, HistoryDragTest,
                         ::testing::Values(DragCase{100, 530, -52, 10}, DragCase{100, 100, 0, 85},
                                           DragCase{8, 520, -8, 1}, DragCase{8, 520, -7, 0}, DragCase{7, 300, -200, 0},
                                           DragCase{0, 300, -200, 0}));

// A log of more than 100 messages keeps the newest 100; Home shows the
// oldest of them, End the newest again.
TEST_F(HistoryScreenTest, HomeAndEndJumpToTheEnds) {
  AddMessages(104);
  std::vector<float> tops;
  int polls = 0;
  services_.onPoll = [&](int) {
    const int at = polls++;
    if (at == 1) services_.Release(kInputHome);
    if (at == 3 || at == 6) tops.push_back(Layer("FRM_HISTBAR").position[1]);
    if (at == 4) services_.Release(kInputEnd);
    if (at == 8) services_.Release(kInputRightButton);
  };
  EXPECT_EQ(RunHistoryScreen(*scene_, context_), 1);
  EXPECT_EQ(tops, (std::vector<float>{39, float(559 - 40)}));
  EXPECT_EQ(Drawn("message 4"), 1);  // the oldest kept, top row of the oldest view
  EXPECT_EQ(Drawn("message 3"), 0);
}

// Speakers with an inner voice or a sound word show no name; a row's voice
// button shows only with a voice, and a click on it plays the file.
TEST_F(HistoryScreenTest, NamesAndVoiceButtons) {
  AddMessages(1, "店長", "");
  AddMessages(1, "店長（心の声）", "SY01532O.wav");
  AddMessages(1, "擬音", "");
  video_.pictures["SY01532O.wav"] = {1, 1, {0}};
  // The click map: region 6 (row 1) everywhere.
  video_.pictures["hist_clm.MCG"] = {566, 600, std::vector<uint32_t>(566 * 600, 0xFF000000 | ClickRegionColour(6))};
  std::vector<int32_t> visible;
  int polls = 0;
  services_.onPoll = [&](int) {
    const int at = polls++;
    if (at == 1) {
      for (const char* name : {"FRM_HISTVOICE01", "FRM_HISTVOICE02", "FRM_HISTVOICE03"}) {
        visible.push_back(Layer(name).visible);
      }
      services_.x = 200;
      services_.y = 150;
      services_.Release(kInputLeftButton);
    }
    if (at == 3) services_.Release(kInputEsc);
  };
  EXPECT_EQ(RunHistoryScreen(*scene_, context_), 1);
  EXPECT_EQ(visible, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(Drawn("店長"), 1);
  EXPECT_EQ(Drawn("店長（心の声）"), 0);
  EXPECT_EQ(Drawn("擬音"), 0);
  // Found, then loaded: played once.
  EXPECT_EQ(std::count(video_.searches.begin(), video_.searches.end(), std::string("SY01532O.wav")), 2);
}

}  // namespace
