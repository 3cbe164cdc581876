// The in-game menu's items page over the in-memory engine, driven as the
// menu drives it: the slots the flags fill, the week schedule panel, the
// descriptions the script supplies, an item refused and one used, the movie
// list with a movie played, and the sub-screens' hiding.
#include "game/screens/items_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/screens/item_tables.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map_colours.h"
#include "game/work/shift_records.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"
#include "tests/game/system/fake_movie_device.h"
#include "tests/game/system/fake_window.h"

namespace {

using frameworktest::MemoryPicture;
using screentest::CopyingRenderer;

// Opaque picture pixels that name their picture (tag 1-15) and their place,
// since the slots take the mouse only over opaque pixels.
constexpr uint32_t Coded(uint32_t tag, int32_t x, int32_t y) {
  return 0xFF000000u | tag << 20 | uint32_t(y) << 10 | uint32_t(x);
}
MemoryPicture CodedPicture(uint32_t tag, int32_t width, int32_t height) {
  MemoryPicture picture{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(Coded(tag, x, y));
  return picture;
}
constexpr uint32_t kItemTag = 1, kTabTag = 2, kUpperTag = 3, kLowerTag = 4, kDigitTag = 5, kPlateTag = 6,
                   kCellTag = 7;
constexpr int32_t kMovieLayer = 2000001;
constexpr char kMusic[] = "BGM_01.mp2";

struct Point {
  int32_t x, y;
};
// The middle of slot s (1-8).
Point SlotPoint(int32_t s) {
  const ItemPoint at = ItemSlotPlace(s - 1);
  return {at.x + 94, at.y + 39};
}
constexpr Point kNowhere{790, 590};
constexpr Point kYesPoint{322, 293};

// Pictures from the coded pictures of the memory video; the movies and the
// sounds from the movie device's resource.
class SplitResource final : public _IResource {
 public:
  SplitResource(frameworktest::MemoryVideo& video, frameworktest::MovieAudio& audio) : video_(video), audio_(audio) {}
  int Destroy() override { return 0; }
  int OpenMedia(_MEDIARESOURCE* target, const char* file, void* params) override {
    if (IsPicture(file)) return video_.OpenMedia(target, file, params);
    return audio_.OpenMedia(target, file, params);
  }
  int GetMediaInfo(const char* file, MediaInfo* out) override {
    if (IsPicture(file)) return video_.GetMediaInfo(file, out);
    return audio_.GetMediaInfo(file, out);
  }

 private:
  static bool IsPicture(const std::string& file) {
    for (const char* sound : {".mp2", ".mpg", ".wav"})
      if (file.size() > 4 && file.compare(file.size() - 4, 4, sound) == 0) return false;
    return true;
  }

  frameworktest::MemoryVideo& video_;
  frameworktest::MovieAudio& audio_;
};

class ItemsPageTest : public scenariotest::ScenarioTest {
 protected:
  ItemsPageTest() {
    AddScript("startup.mes", "statement declare 10001 4000\nstop\n");
    FrameworkHost& host = Framework();
    host.audioLayer = &audio_;
    host.audioRenderer = &audio_;
    host.movieBuffer = &buffers_;
    host.window = &window_;
    audio_.described["MOVIE01.mpg"] = MovieInfo();
    audio_.described["MOVIE02.mpg"] = MovieInfo();
    audio_.described["MOVIE05.mpg"] = MovieInfo();
    video_.pictures["fr_it001.MCG"] = CodedPicture(kItemTag, 752, 1014);
    video_.pictures["fr_ac001.MCG"] = CodedPicture(kTabTag, 848, 510);
    video_.pictures["fr_bs001.MCG"] = CodedPicture(kUpperTag, 660, 226);
    video_.pictures["fr_bs002.MCG"] = CodedPicture(kLowerTag, 544, 100);
    video_.pictures["fr_bs003.MCG"] = CodedPicture(kDigitTag, 120, 48);
    video_.pictures["fr_bs005.MCG"] = CodedPicture(kPlateTag, 54, 330);
    video_.pictures["fr_bs006.MCG"] = CodedPicture(kCellTag, 160, 160);
    MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
    video_.pictures["chk_clm.MCG"] = dialogMap;
    video_.pictures[kMusic] = {1, 1, {0}};
    // A page that never ends its fades fails its test instead of hanging.
    video_.pumpFailsAfter = 20000;
    services_.onPoll = [this](int frame) {
      if (audio_.layers.count(kMovieLayer) && ++moviePolls_ > 20) audio_.layers[kMovieLayer].state = kAudioStopped;
      if (inDialog) inDialog(frame);
    };
  }
  ~ItemsPageTest() override { TearDownPage(); }

  // The page and the menu's objects go before the scene, the scene before
  // its script; the fake device keeps the layer of a played movie.
  void TearDownPage() {
    page_.reset();
    shared_.reset();
    for (auto& tab : tabs_) tab.reset();
    tabSheet_.reset();
    scene_.reset();
    context_.reset();
    video_.DeleteLayer(kMovieLayer);
    audio_.layers.erase(kMovieLayer);
    moviePolls_ = 0;
  }

  static MediaInfo MovieInfo() { return MediaInfo{kMediaMovie | kMediaPicture | kMediaSound, 400, 300, 16, 44100, 16, 2}; }

  // The menu's objects and the page for DATE and WEEKDAY with FLAGS set; the
  // main script stands at its menu command, then runs SCRIPT.
  void Build(std::set<uint32_t> flags, int32_t date = 810, int32_t weekday = 1, const std::string& script = "") {
    TearDownPage();
    // Scripts are found by the engine fixture's search, pictures by the video's.
    Framework().search = &search_;
    context_ = std::make_unique<ScriptContext>();
    LoadMain(*context_, "statement declare 5000 1024\ncommand 4\n" + script + "stop\n");
    int32_t id = 0;
    ASSERT_EQ(context_->StepToCommand(&id), 1);
    ASSERT_EQ(id, 4);
    for (uint32_t flag : flags) ASSERT_EQ(context_->SetInt(kScriptFlag, flag, 1), 1);
    for (const auto& [reg, value] : registers) ASSERT_EQ(context_->SetInt(kScriptRegister, reg, value), 1);
    Framework().search = &video_;
    Framework().resource = &resource_;
    Framework().surfaceRenderer = &renderer_;
    scene_ = std::make_unique<Scene>(*context_);
    tabSheet_ = std::make_unique<_FILESURFACE>("fr_ac001");
    for (int32_t i = 0; i < kMenuTabCount; ++i) {
      const std::string name = "FRM_BASECMD0" + std::to_string(i + 1);
      tabs_[i] = std::make_unique<_FILELAYER>(132, 30, 21006 - i, name.c_str());
    }
    shared_ = std::make_unique<MenuShared>(MenuShared{*scene_, *context_, *tabSheet_, {}, {}, snapshot, date, weekday, false});
    for (int32_t i = 0; i < kMenuTabCount; ++i) shared_->tabs[i] = tabs_[i].get();
    page_ = MakeItemsPage(*shared_);
  }

  LayerInfo Layer(const std::string& name) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(name.c_str(), &info) != 0) info.number = 0;
    return info;
  }
  static std::string SlotName(int32_t s) { return "FRM_NAMEBASE0" + std::to_string(s); }
  bool Visible(int32_t s) { return Layer(SlotName(s)).visible != 0; }
  std::vector<int32_t> VisibleSlots() {
    std::vector<int32_t> shown;
    for (int32_t s = 1; s <= 8; ++s)
      if (Visible(s)) shown.push_back(s);
    return shown;
  }
  uint32_t Pixel(const std::string& layer, int32_t x, int32_t y) {
    const LayerInfo info = Layer(layer);
    return info.number ? video_.PixelAt(info.shown, x, y) : 0xDEADu;
  }
  // The item sheet's cell a slot shows.
  uint32_t SlotCell(int32_t s) { return Pixel(SlotName(s), 0, 0); }
  static uint32_t Cell(int32_t id, ItemLook look) {
    const ItemPoint c = ItemCell(id, look);
    return Coded(kItemTag, c.x, c.y);
  }
  uint32_t Panel(int32_t x, int32_t y) { return Pixel("FRM_ITEMSCDL", x, y); }
  int32_t Register(uint32_t index) {
    int32_t value = -1;
    context_->GetInt(kScriptRegister, index, &value);
    return value;
  }
  std::string LastText() const { return services_.texts.empty() ? "(none)" : services_.texts.back(); }
  bool ShownText(const std::string& text) const {
    return std::find(services_.texts.begin(), services_.texts.end(), text) != services_.texts.end();
  }
  // The mouse at P, as the menu's last poll read it.
  void MouseAt(Point p) {
    services_.x = p.x;
    services_.y = p.y;
    scene_->inputRecord.Poll();
  }
  void HoverAt(Point p) { page_->Hover(p.x, p.y); }
  MenuStep ClickAt(Point p) {
    MouseAt(p);
    return page_->Click(p.x, p.y);
  }
  // Answers the next question dialog, some frames after its question shows.
  void AnswerDialog(bool yes) {
    int seen = -1;
    inDialog = [this, yes, seen](int frame) mutable {
      if (!Layer("FRM_CHECKTEXT").number) return;
      if (seen < 0) seen = frame;
      // The mouse rests on Yes before the button is released.
      services_.x = kYesPoint.x;
      services_.y = kYesPoint.y;
      if (frame - seen < 30) return;
      services_.Release(yes ? kInputLeftButton : kInputEsc);
      inDialog = nullptr;
    };
  }

  frameworktest::MovieBuffers buffers_;
  frameworktest::MovieAudio audio_;
  frameworktest::FakeWindow window_;
  SplitResource resource_{video_, audio_};
  CopyingRenderer renderer_{video_, services_};
  std::unique_ptr<ScriptContext> context_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<_FILESURFACE> tabSheet_;
  std::unique_ptr<_FILELAYER> tabs_[kMenuTabCount];
  std::unique_ptr<MenuShared> shared_;
  std::unique_ptr<MenuPage> page_;
  StatusSnapshot snapshot{};
  std::vector<std::pair<uint32_t, int32_t>> registers;
  std::function<void(int)> inDialog;
  int moviePolls_ = 0;
};

TEST_F(ItemsPageTest, OpeningShowsTheEarnedItemsRisingAndRedrawsTheTab) {
  struct Case {
    std::set<uint32_t> flags;
    std::vector<int32_t> ids;
  } cases[] = {
      {{}, {1, 2}},
      {{2017, 1099}, {1, 2, 7, 8}},
      {{2513, 2408, 2013, 1933, 1099, 2017}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    Build(c.flags);
    // Drawn into before the opening: what the opening must replace.
    tabs_[4]->GetSurface().Fill(0xFF00FF00);
    const int before = video_.frames;
    ASSERT_EQ(page_->Open(), 1);
    EXPECT_EQ(video_.frames - before, 17);  // alpha 15 to 255 in steps of 15
    std::vector<int32_t> shown;
    for (int32_t s = 1; s <= 8; ++s) {
      if (!Visible(s)) continue;
      shown.push_back(s);
      EXPECT_EQ(Layer(SlotName(s)).alpha, 255) << s;
    }
    std::vector<int32_t> expectedSlots;
    for (size_t s = 1; s <= c.ids.size(); ++s) expectedSlots.push_back(int32_t(s));
    EXPECT_EQ(shown, expectedSlots);
    for (size_t k = 0; k < c.ids.size(); ++k) EXPECT_EQ(SlotCell(int32_t(k + 1)), Cell(c.ids[k], ItemLook::kNormal)) << k;
    EXPECT_EQ(Pixel("FRM_BASECMD05", 0, 0), Coded(kTabTag, 0, 120));
  }
}

TEST_F(ItemsPageTest, HoverLightsOneSlotAtATime) {
  Build({2513});
  ASSERT_EQ(page_->Open(), 1);
  HoverAt(SlotPoint(3));
  EXPECT_EQ(SlotCell(3), Cell(3, ItemLook::kHover));
  HoverAt(SlotPoint(1));
  EXPECT_EQ(SlotCell(3), Cell(3, ItemLook::kNormal));
  EXPECT_EQ(SlotCell(1), Cell(1, ItemLook::kHover));
  // A slot without an item is not hovered.
  HoverAt(SlotPoint(4));
  EXPECT_EQ(SlotCell(1), Cell(1, ItemLook::kNormal));
}

TEST_F(ItemsPageTest, SchedulePanelByDate) {
  struct Case {
    int32_t date, weekday;
    float y;
    int32_t shownHeight;
    bool lower;  // "fr_bs002" at (0, 219)
  } cases[] = {
      {724, 4, 168, 157, false},
      {725, 5, 100, 313, true},
  };
  for (const Case& c : cases) {
    Build({}, c.date, c.weekday);
    const LayerInfo panel = Layer("FRM_ITEMSCDL");
    ASSERT_NE(panel.number, 0);
    EXPECT_EQ(panel.visible, 0);
    EXPECT_EQ(panel.position[0], 220.0f);
    EXPECT_EQ(panel.position[1], c.y) << c.date;
    const SurfaceRect rect = video_.sourceRects[uint32_t(panel.number)].back();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 544);
    EXPECT_EQ(rect.bottom, c.shownHeight) << c.date;
    EXPECT_EQ(Panel(5, 5), Coded(kUpperTag, 5, 5));
    EXPECT_EQ(Panel(0, 219) == Coded(kLowerTag, 0, 0), c.lower) << c.date;
  }
}

TEST_F(ItemsPageTest, ScheduleDrawsTheWeeksDatesLinesAndPlan) {
  snapshot.word[4] = snapshot.word[5] = 1;  // ids 6 and 7
  registers = {{ShiftRegisters::WeekPlan(1, 0), 3}, {ShiftRegisters::WeekPlan(6, 4), 1}, {ShiftRegisters::WeekPlan(2, 1), 9}};
  // 731 is a Wednesday: the week runs 729-804.
  Build({}, 731, 3);
  EXPECT_EQ(Panel(281, 4), Coded(kDigitTag, 96, 0));   // 801: the month 8
  EXPECT_EQ(Panel(315, 4), Coded(kDigitTag, 12, 0));   // and the day 1
  EXPECT_EQ(Panel(235, 4), Coded(kDigitTag, 36, 0));   // 731: the tens 3
  EXPECT_EQ(Panel(485, 4), Coded(kDigitTag, 96, 32));  // 804 in the last day's row
  EXPECT_EQ(Panel(9, 37 + 31 * 5), Coded(kPlateTag, 0, 6 * 22));  // id 7 on the last line
  EXPECT_EQ(Panel(80, 38), Coded(kCellTag, 0, 40));           // id 2, day 0: job 3
  EXPECT_EQ(Panel(80 + 68 * 4, 38 + 31 * 5), Coded(kCellTag, 0, 0));  // id 7, day 4: job 1
  EXPECT_EQ(Panel(80 + 68, 38 + 31), Coded(kUpperTag, 148, 69));  // id 3's code 9 draws nothing
}

TEST_F(ItemsPageTest, ScheduleOpensAndClosesThroughItsSlot) {
  Build({2513}, 810, 1);
  ASSERT_EQ(page_->Open(), 1);
  EXPECT_EQ(ClickAt(SlotPoint(2)), MenuStep::kStay);
  EXPECT_NE(Layer("FRM_ITEMSCDL").visible, 0);
  EXPECT_EQ(Layer(SlotName(1)).alpha, 0);
  EXPECT_EQ(Layer(SlotName(3)).alpha, 0);
  EXPECT_EQ(Layer(SlotName(2)).alpha, 255);
  // Nothing but the schedule's own slot answers now.
  EXPECT_EQ(ClickAt(SlotPoint(1)), MenuStep::kStay);
  EXPECT_EQ(ClickAt(SlotPoint(2)), MenuStep::kBackRequest);
  EXPECT_EQ(page_->Back(), MenuStep::kStay);
  EXPECT_EQ(Layer("FRM_ITEMSCDL").visible, 0);
  EXPECT_EQ(Layer(SlotName(1)).alpha, 255);
  EXPECT_EQ(Layer(SlotName(3)).alpha, 255);
  EXPECT_EQ(SlotCell(2), Cell(2, ItemLook::kNormal));
  // Back in the list: the movie shelf opens again.
  EXPECT_EQ(ClickAt(SlotPoint(1)), MenuStep::kStay);
  EXPECT_EQ(VisibleSlots(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(SlotCell(2), Cell(9, ItemLook::kNormal));
}

TEST_F(ItemsPageTest, DescriptionsComeFromTheScriptOnePerOtherSlot) {
  Build({2408, 2013}, 810, 1,
        "expr s1 \"DESC-A\" =\ncommand 0\ncommand 4\nexpr s1 \"DESC-B\" =\ncommand 4\nexpr s1 \"DESC-C\" =\n");
  ASSERT_EQ(page_->Open(), 1);
  // Slot 3 holds id 4, slot 4 id 5.
  EXPECT_EQ(ClickAt(SlotPoint(3)), MenuStep::kStay);
  EXPECT_EQ(Register(kMenuResultRegister), 4);
  EXPECT_EQ(Register(kMenuItemRegister), 4);
  EXPECT_EQ(LastText(), "DESC-A");
  EXPECT_EQ(SlotCell(3), Cell(4, ItemLook::kPressed));
  // Clicked again it neither steps the script nor draws text, nor hovers.
  const size_t texts = services_.texts.size();
  EXPECT_EQ(ClickAt(SlotPoint(3)), MenuStep::kStay);
  HoverAt(SlotPoint(3));
  EXPECT_EQ(services_.texts.size(), texts);
  EXPECT_EQ(SlotCell(3), Cell(4, ItemLook::kPressed));
  // Another slot takes the next description.
  EXPECT_EQ(ClickAt(SlotPoint(4)), MenuStep::kStay);
  EXPECT_EQ(Register(kMenuItemRegister), 5);
  EXPECT_EQ(LastText(), "DESC-B");
  EXPECT_EQ(SlotCell(3), Cell(4, ItemLook::kNormal));
  EXPECT_EQ(SlotCell(4), Cell(5, ItemLook::kPressed));
  // Closing the description with the mouse on its slot lights it.
  MouseAt(SlotPoint(4));
  EXPECT_EQ(page_->Back(), MenuStep::kStay);
  EXPECT_EQ(LastText(), "");
  EXPECT_EQ(SlotCell(4), Cell(5, ItemLook::kHover));
  // Closed, the same slot describes again: the script stops before another
  // menu command, and the window is left empty.
  EXPECT_EQ(ClickAt(SlotPoint(4)), MenuStep::kStay);
  EXPECT_EQ(LastText(), "");
  EXPECT_FALSE(ShownText("DESC-C"));
  EXPECT_EQ(SlotCell(4), Cell(5, ItemLook::kPressed));
  // Back without a description: the slots fade out and hide.
  MouseAt(kNowhere);
  EXPECT_EQ(page_->Back(), MenuStep::kStay);
  const int before = video_.frames;
  EXPECT_EQ(page_->Back(), MenuStep::kBackToTabs);
  EXPECT_EQ(video_.frames - before, 17);  // alpha 240 to 0 in steps of 15
  EXPECT_TRUE(VisibleSlots().empty());
}

TEST_F(ItemsPageTest, RefusingAnItemLeavesItsSlotHovered) {
  Build({2513});
  ASSERT_EQ(page_->Open(), 1);
  HoverAt(SlotPoint(3));
  AnswerDialog(false);
  EXPECT_EQ(ClickAt(SlotPoint(3)), MenuStep::kStay);
  EXPECT_TRUE(ShownText(ItemTable[0].text));
  EXPECT_TRUE(ShownText(std::string(ItemTable[0].name) + "を使用します。\nよろしいですか？"));
  EXPECT_EQ(LastText(), "");
  EXPECT_EQ(SlotCell(3), Cell(3, ItemLook::kHover));
  EXPECT_NE(Register(kMenuResultRegister), 4);
  EXPECT_EQ(VisibleSlots(), (std::vector<int32_t>{1, 2, 3}));
  for (int32_t s = 1; s <= 3; ++s) EXPECT_EQ(Layer(SlotName(s)).alpha, 255) << s;
}

TEST_F(ItemsPageTest, UsingAnItemZoomsItAwayAndLeaves) {
  struct Case {
    std::set<uint32_t> flags;
    int32_t slot, id;
    const UsableItem& item;
  } cases[] = {
      {{2513}, 3, 3, ItemTable[0]},
      {{2513, 1933, 2017}, 5, 8, ItemTable[2]},
  };
  for (const Case& c : cases) {
    Build(c.flags);
    ASSERT_EQ(page_->Open(), 1);
    AnswerDialog(true);
    EXPECT_EQ(ClickAt(SlotPoint(c.slot)), MenuStep::kLeave) << c.id;
    EXPECT_TRUE(ShownText(std::string(c.item.name) + "を使用します。\nよろしいですか？")) << c.id;
    EXPECT_EQ(Register(kMenuResultRegister), 4);
    EXPECT_EQ(Register(kMenuItemRegister), c.id);
    // 245 down to 5 by 10: 25 frames, the chosen slot 0.5 % larger each.
    EXPECT_EQ(Layer(SlotName(1)).alpha, 5) << c.id;
    EXPECT_EQ(Layer(SlotName(c.slot)).alpha, 5) << c.id;
    // The last scales set: the slot's, after the dialog's own zoom.
    ASSERT_GE(video_.scales.size(), 25u);
    EXPECT_FLOAT_EQ(video_.scales.back(), 112.5f) << c.id;
    EXPECT_FLOAT_EQ(video_.scales[video_.scales.size() - 25], 100.5f) << c.id;
  }
}

TEST_F(ItemsPageTest, MovieListPlaysAMovieAndRestartsTheMusic) {
  struct Case {
    std::set<uint32_t> flags;
    int32_t slot;
    const char* file;
    int32_t cover;  // the effect layer's colour around the movie
    int32_t movie;
  } cases[] = {
      {{}, 2, "MOVIE01.mpg", 0, 9},
      {{}, 3, "MOVIE02.mpg", 0xFFFFFF, 10},
      {{2510, 2511, 2512}, 6, "MOVIE05.mpg", 0, 13},
  };
  for (const Case& c : cases) {
    Build(c.flags);
    Records().config->musicOn = 1;
    ASSERT_EQ(scene_->sound.Play(1, *scene_, kMusic, 0), 1);
    Records().loopSounds->channel[0].playing = 1;
    ASSERT_EQ(page_->Open(), 1);
    EXPECT_EQ(ClickAt(SlotPoint(1)), MenuStep::kStay);
    EXPECT_EQ(SlotCell(1), Cell(1, ItemLook::kPressed));
    EXPECT_EQ(SlotCell(2), Cell(9, ItemLook::kNormal));
    HoverAt(SlotPoint(c.slot));
    EXPECT_EQ(LastText(), std::string(FindMovie(c.movie)->title) + "のデモムービーを再生します。");
    audio_.opened.clear();
    EXPECT_EQ(ClickAt(SlotPoint(c.slot)), MenuStep::kStay) << c.file;
    std::vector<std::string> opened;
    for (const auto& [target, file] : audio_.opened) opened.push_back(file);
    EXPECT_EQ(opened, (std::vector<std::string>{c.file, kMusic})) << c.file;
    EXPECT_EQ(Records().message->effectColour, c.cover) << c.file;
    EXPECT_EQ(SlotCell(c.slot), Cell(c.movie, ItemLook::kHover)) << c.file;
    // Leaving the slot empties the window; slot 1 asks the menu to go back.
    HoverAt(kNowhere);
    EXPECT_EQ(LastText(), "");
    EXPECT_EQ(ClickAt(SlotPoint(1)), MenuStep::kBackRequest);
    EXPECT_EQ(page_->Back(), MenuStep::kStay);
    EXPECT_EQ(SlotCell(1), Cell(1, ItemLook::kNormal));
    EXPECT_EQ(SlotCell(2), Cell(2, ItemLook::kNormal));
    EXPECT_EQ(VisibleSlots(), (std::vector<int32_t>{1, 2}));
  }
}

TEST_F(ItemsPageTest, SubScreensHideAndRestoreWhatTheStateShows) {
  Build({2510, 2408});
  ASSERT_EQ(page_->Open(), 1);
  struct Step {
    std::function<void()> act;
    std::vector<int32_t> slots;
    bool panel;
  } steps[] = {
      {[] {}, {1, 2, 3}, false},
      {[this] { ClickAt(SlotPoint(1)); }, {1, 2, 3, 4}, false},  // three movies
      {[this] { page_->Back(); }, {1, 2, 3}, false},
      {[this] { ClickAt(SlotPoint(2)); }, {1, 2, 3}, true},
  };
  for (const Step& step : steps) {
    step.act();
    page_->HideForSubScreen();
    EXPECT_TRUE(VisibleSlots().empty());
    EXPECT_EQ(Layer("FRM_ITEMSCDL").visible, 0);
    page_->RestoreAfterSubScreen();
    EXPECT_EQ(VisibleSlots(), step.slots);
    EXPECT_EQ(Layer("FRM_ITEMSCDL").visible != 0, step.panel);
  }
}

TEST_F(ItemsPageTest, FailingPumpEndsTheOpeningAndTheFades) {
  Build({});
  video_.pumpFailsAfter = video_.frames + 3;
  EXPECT_EQ(page_->Open(), 0);
  video_.pumpFailsAfter = 20000;
  Build({});
  ASSERT_EQ(page_->Open(), 1);
  video_.pumpFailsAfter = video_.frames + 2;
  EXPECT_EQ(ClickAt(SlotPoint(2)), MenuStep::kQuit);
}

}  // namespace
