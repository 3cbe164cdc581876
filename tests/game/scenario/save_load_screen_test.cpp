// The save and load list over the in-memory engine: where it opens, saving
// into an empty and over a used slot, a failed save, loading with its
// question and voice, the status panel drawn from slot files, and the scene
// rebuilt after a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/scenario/restore_after_load.h"
#include "game/scenario/save_load_screen.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/scenario/screen_pictures.h"
#include "tests/game/system/game_startup_script.h"

namespace {

using frameworktest::MemoryPicture;

// Picture pixels name their picture (tag) and their own place.
constexpr uint32_t Coded(uint32_t tag, int32_t x, int32_t y) { return tag << 24 | uint32_t(y) << 12 | uint32_t(x); }

MemoryPicture CodedPicture(uint32_t tag, int32_t width, int32_t height) {
  MemoryPicture picture{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.pixels.push_back(Coded(tag, x, y));
  return picture;
}

constexpr uint32_t kMenuArt = 1, kListArt = 2, kStatusArt = 3, kFaces = 4, kBars = 5, kIcons = 6, kHeroines = 7,
                   kDigits = 8, kWeekdays = 9, kStamina = 10, kTabs = 11, kButtons = 12, kMark = 13;

// Screen points of the list's regions (the map's layout in the demo data).
struct Point {
  int32_t x, y;
};
Point RowPoint(int32_t row) { return {100, 20 + 34 * (row - 1)}; }
Point TabPoint(int32_t page) { return {20 + 54 * (page - 1), 550}; }
constexpr Point kExecute{400, 440}, kBack{400, 480}, kYes{322, 293}, kNo{322 + 156, 293};

// The scene's audio renderer, keeping the last volume set on each layer.
class VolumeRecorder final : public _IAudioRenderer {
 public:
  explicit VolumeRecorder(_IAudioRenderer& inner) : inner_(inner) {}
  int Command(int32_t id, uint32_t command) override { return inner_.Command(id, command); }
  int GetState(int32_t id, int32_t* out) override { return inner_.GetState(id, out); }
  int SetVolume(int32_t id, int32_t volume) override {
    volumes[id] = volume;
    return inner_.SetVolume(id, volume);
  }
  int SetPan(int32_t id, int32_t pan) override { return inner_.SetPan(id, pan); }
  int SetSpeed(int32_t id, int32_t percent) override { return inner_.SetSpeed(id, percent); }
  int GetPosition(int32_t id, uint32_t* ms) override { return inner_.GetPosition(id, ms); }

  std::map<int32_t, int32_t> volumes;

 private:
  _IAudioRenderer& inner_;
};

// Save files and scripts from the engine fixture, pictures and sounds from
// the memory video.
class BothSearch final : public _ISearch {
 public:
  BothSearch(_ISearch& files, _ISearch& pictures) : files_(files), pictures_(pictures) {}
  int Destroy() override { return 0; }
  int GetBaseDirectory(char*, uint32_t) override { return -1; }
  int FindFile(const char* name, FileInfo* out, uint32_t kinds) override {
    return files_.FindFile(name, out, kinds) == 0 ? 0 : pictures_.FindFile(name, out, kinds);
  }
  int FindAll(const char*, FileInfo*) override { return -1; }
  int FindNext(FileInfo*) override { return -1; }

 private:
  _ISearch& files_;
  _ISearch& pictures_;
};

SystemTime At(uint16_t day, uint16_t hour) { return SystemTime{2026, 12, 0, day, hour, 0, 0, 0}; }

std::string SlotPath(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "savedata\\save%02d.sav", slot);
  return name;
}

class SaveLoadScreenTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "stop\n");
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &both_;
    Framework().surfaceRenderer = &renderer_;
    struct Art {
      const char* name;
      uint32_t tag;
      int32_t width, height;
    };
    const Art art[] = {{"fr_sv002", kMenuArt, 256, 412},   {"fr_lo002", kMenuArt, 256, 412},
                       {"fr_sv001", kListArt, 292, 570},   {"fr_lo001", kListArt, 292, 570},
                       {"fr_sv003", kStatusArt, 240, 580}, {"fr_da002", kFaces, 64, 1200},
                       {"fr_bs015", kBars, 120, 120},      {"fr_sv012", kIcons, 30, 450},
                       {"fr_sv011", kHeroines, 96, 1440},  {"fr_bs003", kDigits, 120, 16},
                       {"fr_sv010", kWeekdays, 350, 16},   {"fr_ad020", kStamina, 140, 28},
                       {"fr_sv009", kTabs, 192, 300},      {"fr_sv004", kButtons, 944, 90},
                       {"fr_sv006", kMark, 285, 42},       {"fr_sv008", kMark, 285, 42}};
    for (const Art& a : art) video_.pictures[std::string(a.name) + ".MCG"] = CodedPicture(a.tag, a.width, a.height);
    video_.pictures["save_clm.MCG"] = ListMap();
    MemoryPicture dialogMap{294, 24, std::vector<uint32_t>(294 * 24, 0xFF000000)};
    for (int32_t y = 0; y < 24; ++y) {
      for (int32_t x = 0; x < 138; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(1);
      for (int32_t x = 156; x < 294; ++x) dialogMap.pixels[size_t(y) * 294 + x] = 0xFF000000 | ClickRegionColour(2);
    }
    video_.pictures["chk_clm.MCG"] = dialogMap;
    for (const char* sound : {"SYS_SE19.wav", "SY03630E.wav", "SY03632E.wav", "SY03629E.wav", "SY03850A.wav",
                              "SY01825H.wav", "SY00493Z.wav"}) {
      video_.pictures[sound] = {1, 1, {0}};
    }
    AddScript("DAY0725.MES", "command 42\nstop\n");
    search_.times["DAY0725.MES"] = At(1, 8);
    Records().buttons->windowAllowed = 1;
    SetGame(725, 5);
  }

  // Regions 1-15 the rows, 16-20 the tabs, 21 and 22 the buttons.
  static MemoryPicture ListMap() {
    MemoryPicture map{800, 600, std::vector<uint32_t>(800 * 600, 0xFF000000)};
    auto fill = [&](int region, int32_t left, int32_t top, int32_t width, int32_t height) {
      for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) map.pixels[size_t(y) * 800 + x] = ClickRegionColour(region);
    };
    for (int r = 1; r <= 15; ++r) fill(r, 4, 18 + 34 * (r - 1), 285, 34);
    for (int p = 1; p <= 5; ++p) fill(15 + p, 15 + 54 * (p - 1), 543, 48, 30);
    fill(21, 305, 427, 236, 30);
    fill(22, 305, 467, 236, 30);
    for (uint32_t& pixel : map.pixels) pixel |= 0xFF000000;
    return map;
  }

  // The running game: its date, the top heroine by her register.
  void SetGame(int32_t date, int heroine) {
    context_.SetString(kScriptString, kScriptNameSlot, "DAY0725.MES");
    context_.SetInt(kScriptRegister, kDateRegister, date);
    context_.SetInt(kScriptRegister, kWeekdayRegister, 4);
    context_.SetInt(kScriptRegister, kMoneyRegister, 1000);
    context_.SetInt(kScriptRegister, kConditionValueRegister, 70);
    for (uint32_t h = 1; h <= 15; ++h) context_.SetInt(kScriptRegister, 100 + h, h == uint32_t(heroine) ? 50 : 0);
  }

  // Writes slot 1-75 with the save writer at `written`.
  void WriteSlot(int slot, const SystemTime& written) {
    SaveSlotSummary summary;
    search_.times[SlotPath(slot)] = written;
    ASSERT_EQ(SaveGame(context_, Records(), scene_->backlog, slot, &summary), 1);
  }

  // The actions of one visit: from frame `at` on, the point and a release.
  struct Action {
    int at;
    Point point;
    int release;  // kInputLeftButton, kInputRightButton or 0
  };
  // Runs the list; each action happens at its frame, counted from the start.
  int Run(SaveLoadScreen& screen, int save, std::vector<Action> actions) {
    const int start = video_.frames;
    services_.onPoll = [&, actions, start](int frame) {
      for (const Action& a : actions) {
        if (frame - start == a.at) {
          services_.x = a.point.x;
          services_.y = a.point.y;
          if (a.release) services_.Release(a.release);
        }
      }
    };
    const int answer = RunSaveLoadList(screen, context_, *scene_, save);
    services_.onPoll = nullptr;
    return answer;
  }

  bool Texted(const std::string& text) const {
    return std::find(services_.texts.begin(), services_.texts.end(), text) != services_.texts.end();
  }
  int Searched(const char* name) const {
    return int(std::count(video_.searches.begin(), video_.searches.end(), std::string(name)));
  }
  uint32_t PixelOf(const char* layer, int32_t x, int32_t y) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(layer, &info) != 0) return 0xDEADu;
    return video_.PixelAt(info.shown, x, y);
  }
  int32_t Int(uint32_t index) {
    int32_t value = -1;
    context_.GetInt(kScriptRegister, index, &value);
    return value;
  }

  screentest::CopyingRenderer renderer_{video_, services_};
  BothSearch both_{search_, video_};
  // Contexts sized by the game's "startup" script.
  bool Sized() {
    AddScript("startup.mes", GameStartupSource());
    return true;
  }
  bool sized_ = Sized();
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
};

// Opening: 1 entry frame and 50 of the animation; the list then polls once
// a frame.
constexpr int kOpen = 60;

TEST_F(SaveLoadScreenTest, SavingIntoAnEmptySlotAsksNothingAndTheNextVisitOpensThere) {
  context_.SetInt(kScriptRegister, 104, 50);  // heroines 4 and 5 tie: the first is on top
  {
    SaveLoadScreen screen;
    ASSERT_EQ(Run(screen, 1,
                  {{kOpen, TabPoint(2), kInputLeftButton},
                   {kOpen + 20, RowPoint(3), kInputLeftButton},
                   {kOpen + 25, kExecute, kInputLeftButton},
                   {kOpen + 40, kBack, kInputRightButton}}),
              1);
    EXPECT_EQ(screen.page, 2);
    EXPECT_TRUE(IsUsedSlot(screen.rows[2]));
  }
  EXPECT_FALSE(Texted("１８番のデータを上書きします。\nよろしいですか？"));
  EXPECT_EQ(Searched("SYS_SE19.wav"), 2);  // a play looks for the file, then loads it
  const auto chunks = Chunks("save18.sav");
  EXPECT_EQ(chunks.count(".log"), 1u);
  ScriptContext saved;
  ASSERT_EQ(saved.LoadState("save18.sav", 7), 1);
  int32_t top = 0, key = 0;
  saved.GetInt(kScriptRegister, kTopHeroineRegister, &top);
  saved.GetInt(kScriptRegister, kScriptKeyRegister, &key);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(uint32_t(key), SaveTimeKey({2026, 12, 1, 8, 0, 0}));
  EXPECT_EQ(Records().state->lastSaveSlot, 18);
  EXPECT_STREQ(Records().state->lastSaveName, "save18.sav");

  SaveLoadScreen again;
  ASSERT_EQ(Run(again, 1, {{kOpen, kBack, kInputRightButton}}), 1);
  EXPECT_EQ(again.page, 2);
  EXPECT_EQ(again.selected, 3);
}

TEST_F(SaveLoadScreenTest, WhereTheListOpens) {
  struct Case {
    std::vector<std::pair<int, SystemTime>> slots;
    int page, row;
    int32_t cached;
  };
  const Case cases[] = {
      {{}, 1, 0, kNoSaveFound},
      {{{3, At(2, 9)}, {40, At(2, 10)}}, 3, 10, 40},
      {{{3, At(2, 11)}, {40, At(2, 10)}}, 1, 3, 3},
  };
  for (const Case& c : cases) {
    saves_.files.clear();
    Records().state->lastSaveSlot = 0;
    for (const auto& [slot, time] : c.slots) WriteSlot(slot, time);
    Records().state->lastSaveSlot = 0;
    SaveLoadScreen screen;
    ASSERT_EQ(Run(screen, 0, {{kOpen, kBack, kInputRightButton}}), 1);
    EXPECT_EQ(screen.page, c.page);
    EXPECT_EQ(screen.selected, c.row);
    EXPECT_EQ(Records().state->lastSaveSlot, c.cached);
  }
}

TEST_F(SaveLoadScreenTest, OverwritingAsksWithTheSaveVoiceAndAFailedSaveIsNotShownAsSaved) {
  WriteSlot(18, At(2, 9));
  SetGame(801, 5);
  Records().state->lastSaveSlot = 0;
  const std::vector<Action> overwrite = {{kOpen, RowPoint(3), kInputLeftButton},
                                         {kOpen + 5, kExecute, kInputLeftButton},
                                         {kOpen + 60, kYes, kInputLeftButton},
                                         {kOpen + 120, kBack, kInputRightButton}};
  {
    SaveLoadScreen screen;
    ASSERT_EQ(Run(screen, 1, overwrite), 1);
    EXPECT_EQ(screen.rows[2].dateCode, 801);
  }
  EXPECT_TRUE(Texted("１８番のデータを上書きします。\nよろしいですか？"));
  EXPECT_EQ(Searched("SY03632E.wav"), 1);
  EXPECT_EQ(Searched("SYS_SE19.wav"), 2);  // one play: found, then loaded

  // A save that cannot replace the file: no sound, the row as on disk, the
  // last save kept.
  WriteSlot(40, At(2, 12));
  SetGame(802, 5);
  saves_.failReplace = true;
  SaveLoadScreen screen;
  ASSERT_EQ(Run(screen, 1,
                {{kOpen, TabPoint(2), kInputLeftButton},
                 {kOpen + 20, RowPoint(3), kInputLeftButton},
                 {kOpen + 25, kExecute, kInputLeftButton},
                 {kOpen + 80, kYes, kInputLeftButton},
                 {kOpen + 140, kBack, kInputRightButton}}),
            1);
  EXPECT_EQ(screen.rows[2].dateCode, 801);
  EXPECT_EQ(Searched("SYS_SE19.wav"), 2);
  EXPECT_EQ(Records().state->lastSaveSlot, 40);
}

TEST_F(SaveLoadScreenTest, LoadingAsksWithTheLoadVoiceAndAnEmptyRowCannotBePicked) {
  WriteSlot(18, At(2, 9));
  SetGame(801, 5);
  SaveLoadScreen screen;
  ASSERT_EQ(Run(screen, 0,
                {{kOpen, RowPoint(5), kInputLeftButton},
                 {kOpen + 5, kExecute, kInputLeftButton},
                 {kOpen + 10, RowPoint(3), kInputLeftButton},
                 {kOpen + 15, kExecute, kInputLeftButton},
                 {kOpen + 70, kYes, kInputLeftButton}}),
            1);
  EXPECT_FALSE(Texted("２０番のデータをロードします。\nよろしいですか？"));
  EXPECT_TRUE(Texted("１８番のデータをロードします。\nよろしいですか？"));
  EXPECT_EQ(Searched("SY03629E.wav"), 1);
  EXPECT_EQ(Records().state->loadChosen, 1);
  EXPECT_EQ(Int(kDateRegister), 725);
  LayerInfo cover{};
  ASSERT_EQ(video_.GetLayerInfoByName("EF_SAVESCREEN", &cover), 0);
  EXPECT_EQ(cover.visible, 1);
}

// The status panel and the menu's fields of a slot written at a date with
// the given hires and money.
struct StatusCase {
  int32_t date;
  std::vector<uint32_t> flags;
  int32_t money;
  int rows;             // staff rows drawn
  int32_t extra[2];     // the fifth and sixth staff ids, 0 none
  bool separator;
};

TEST_F(SaveLoadScreenTest, StatusPanelShowsTheSlotsStaffMoneyAndDate) {
  const StatusCase cases[] = {
      {718, {}, 999, 0, {0, 0}, false},
      {720, {}, 1000, 4, {0, 0}, true},
      {725, {2601, 2602}, 20000, 6, {6, 7}, true},
      {725, {2601}, 5, 6, {6, 8}, false},
      {725, {}, 1000, 6, {7, 8}, true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.date);
    for (uint32_t f : {2601u, 2602u}) context_.SetInt(kScriptFlag, f, 0);
    for (uint32_t f : c.flags) context_.SetInt(kScriptFlag, f, 1);
    SetGame(c.date, 5);
    context_.SetInt(kScriptRegister, kMoneyRegister, c.money);
    for (int32_t id = 2; id <= 8; ++id) context_.SetInt(kScriptRegister, uint32_t(115 + id), 55);
    WriteSlot(1, At(2, 9));
    SaveLoadScreen screen;
    ScanSaveSlots(screen, 1);
    screen.SetMode(true);
    screen.Select(1);
    for (int i = 0; i < 6; ++i) {
      const uint32_t face = PixelOf("FRM_SAVESTATUS", 8, 20 + 96 * i - 12);
      if (i >= c.rows) {
        EXPECT_EQ(face >> 24, kStatusArt) << i;
        continue;
      }
      const int32_t id = i < 4 ? i + 2 : c.extra[i - 4];
      EXPECT_EQ(face, Coded(kFaces, 0, (id - 1) * 80)) << i;
      // 55 takes bar cell 4.
      EXPECT_EQ(PixelOf("FRM_SAVESTATUS", 118, 20 + 96 * i), Coded(kBars, 0, 4 * 12)) << i;
    }
    EXPECT_EQ(PixelOf("FRM_SAVEMENU", 179, 149), c.separator ? Coded(kMenuArt, 179, 149) : Coded(kMenuArt, 191, 149));
    // Date 7/18..: month 7 at 62, the day's units at 106; weekday 4.
    EXPECT_EQ(PixelOf("FRM_SAVEMENU", 62, 199), Coded(kDigits, 7 * 12, 0));
    EXPECT_EQ(PixelOf("FRM_SAVEMENU", 106, 199), Coded(kDigits, (c.date % 10) * 12, 0));
    EXPECT_EQ(PixelOf("FRM_SAVEMENU", 146, 199), Coded(kWeekdays, 150, 0));
    EXPECT_EQ(PixelOf("FRM_SAVEMENU", 80, 228), Coded(kHeroines, 0, 4 * 96));
    saves_.files.clear();
  }
}

TEST_F(SaveLoadScreenTest, AnOutOfRangeTopHeroineShowsNoIconAndTheRowStillLoads) {
  WriteSlot(2, At(2, 9));
  ScriptContext slot;
  ASSERT_EQ(slot.LoadState("save02.sav", 15), 1);
  slot.SetInt(kScriptRegister, kTopHeroineRegister, 99);
  ASSERT_EQ(slot.SaveState("save02.sav", 15), 1);
  SaveLoadScreen screen;
  ScanSaveSlots(screen, 1);
  screen.DrawList();
  ASSERT_TRUE(IsUsedSlot(screen.rows[1]));
  EXPECT_EQ(screen.rows[1].topHeroine, 0);
  EXPECT_EQ(PixelOf("FRM_SAVELIST", 42, 15 + 34 - 7), Coded(kListArt, 42, 15 + 34 - 7));
  EXPECT_EQ(LoadGame(context_, Records(), "save02.sav", nullptr), 1);
}

// After a load: the background, two characters, the music at its saved
// step, the choices again; the greeting of heroine 5 and the cover fading
// 52 frames after the voice.
TEST_F(SaveLoadScreenTest, RestoreRebuildsTheSceneAndGreets) {
  struct Case {
    std::vector<std::pair<uint32_t, int32_t>> registers;
    std::vector<uint32_t> flags;
    const char* voice;
  };
  const Case cases[] = {
      {{}, {}, "SY03850A.wav"},
      {{{108, 9}}, {2104}, "SY01825H.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    for (uint32_t h = 101; h <= 115; ++h) context_.SetInt(kScriptRegister, h, 0);
    for (const auto& [index, value] : c.registers) context_.SetInt(kScriptRegister, index, value);
    for (uint32_t f : c.flags) context_.SetInt(kScriptFlag, f, 1);
    video_.pictures[c.voice] = {1, 1, {0}};
    WriteSlot(3, At(2, 9));
    Records().message->waitKind = 2;
    SaveLoadScreen screen;
    ASSERT_EQ(LoadGame(context_, Records(), "save03.sav", nullptr), 1);
    screen.cover.Show(1);
    const int before = video_.frames;
    ASSERT_EQ(RestoreAfterLoad(screen, context_, *scene_), 1);
    EXPECT_EQ(Searched(c.voice), 1);
    // The fixture's voice is over at once: its frame at 255, then 250 down
    // to 0 by 5.
    EXPECT_EQ(video_.frames - before, 1 + 51);
    EXPECT_EQ(Records().message->waitKind, 0);
    LayerInfo cover{};
    ASSERT_EQ(video_.GetLayerInfoByName("EF_SAVESCREEN", &cover), 0);
    EXPECT_EQ(cover.visible, 0);
    saves_.files.clear();
  }
}

// Without the list: slot 17 is the file "save18.sav"; a load leaves
// `loadChosen` clear and the cover black; slots outside 0-74 are refused.
TEST_F(SaveLoadScreenTest, SaveOrLoadSlotWorksWithoutTheList) {
  SaveLoadScreen screen;
  ASSERT_EQ(SaveOrLoadSlot(17, screen, 1, context_, *scene_), 1);
  EXPECT_EQ(Chunks("save18.sav").count(".log"), 1u);
  SetGame(801, 5);
  const int before = video_.frames;
  ASSERT_EQ(SaveOrLoadSlot(17, screen, 0, context_, *scene_), 1);
  EXPECT_EQ(Int(kDateRegister), 725);
  EXPECT_EQ(Records().state->loadChosen, 0);
  EXPECT_EQ(video_.frames - before, 50);  // alpha 5 up to 255 by 5
  LayerInfo cover{};
  ASSERT_EQ(video_.GetLayerInfoByName("EF_SAVESCREEN", &cover), 0);
  EXPECT_EQ(cover.visible, 1);
  EXPECT_EQ(SaveOrLoadSlot(75, screen, 1, context_, *scene_), 0);
  EXPECT_EQ(SaveOrLoadSlot(-1, screen, 0, context_, *scene_), 0);
  EXPECT_EQ(SaveOrLoadSlot(20, screen, 0, context_, *scene_), 0);  // an empty slot
}

// A slot saved over a background, with music at a volume step and choices
// shown: the background and the music come back (channel 2's effect does
// not), the old choices are emptied and the loop waits for nothing.
TEST_F(SaveLoadScreenTest, RestoreBringsBackTheBackgroundAndTheMusicAndEmptiesTheChoices) {
  video_.pictures["BG_05D0.MCG"] = CodedPicture(20, 800, 600);
  video_.pictures["BGM_01.mp2"] = {1, 1, {0}};
  video_.pictures["SE_01.wav"] = {1, 1, {0}};
  GameRecords& records = Records();
  std::strcpy(records.background->name, "BG_05D0");
  records.background->shown = 1;
  std::strcpy(records.loopSounds->channel[0].name, "BGM_01.mp2");
  records.loopSounds->channel[0].playing = 1;
  records.loopSounds->channel[0].volumeStep = 1;
  std::strcpy(records.loopSounds->channel[1].name, "SE_01.wav");
  records.loopSounds->channel[1].playing = 1;
  WriteSlot(4, At(2, 9));

  std::memset(records.background->name, 0, sizeof records.background->name);
  records.background->shown = 0;
  for (LoopSoundSlot& slot : records.loopSounds->channel) slot = LoopSoundSlot{};
  scene_->choiceWindow.SetRow(1, "one");
  scene_->choiceWindow.SetRow(2, "two");
  records.message->waitKind = 2;
  records.config->musicOn = 1;
  records.config->musicVolume = 20;
  VolumeRecorder volumes(services_);
  Framework().audioRenderer = &volumes;
  SaveLoadScreen screen;
  ASSERT_EQ(LoadGame(context_, records, "save04.sav", nullptr), 1);
  ASSERT_EQ(RestoreAfterLoad(screen, context_, *scene_), 1);
  EXPECT_STREQ(records.background->name, "BG_05D0");
  EXPECT_EQ(records.background->shown, 1);
  const LoopSoundSlot& music = records.loopSounds->channel[0];
  EXPECT_STREQ(music.name, "BGM_01.mp2");
  EXPECT_EQ(music.playing, 1);
  EXPECT_EQ(music.volumeStep, 1);
  AudioStatus status{};
  ASSERT_EQ(services_.GetStatusByName("MMEDIA_BGM", &status), 0);
  EXPECT_EQ(volumes.volumes[status.layerId], 20 + 8);  // step 1 is 8 louder
  EXPECT_EQ(records.loopSounds->channel[1].playing, 0);
  EXPECT_STREQ(records.loopSounds->channel[1].name, "");
  EXPECT_EQ(scene_->choiceWindow.Used(1), 0);
  EXPECT_EQ(scene_->choiceWindow.Used(2), 0);
  EXPECT_EQ(records.message->waitKind, 0);
  // The log came back from the slot and the name was emptied.
  const char* logFile = nullptr;
  ASSERT_EQ(context_.GetString(kScriptString, kLogFileString, &logFile), 1);
  EXPECT_STREQ(logFile ? logFile : "", "");
}

}  // namespace
