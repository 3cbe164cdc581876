// The picture gallery and the extras screen over the in-memory engine: the
// page they open on, the greetings and the unlocks they set, the replays
// that end the title phase or come back, and a failing frame pump.
#include "game/screens/cg_gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "game/screens/cg_gallery_rules.h"
#include "game/screens/extra_screen.h"
#include "game/screens/extra_screen_rules.h"
#include "game/screens/game_records.h"
#include "game/screens/persistent_flag_sync.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map_colours.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/fake_window.h"

namespace {

using frameworktest::MemoryPicture;

struct Rect {
  int32_t region, x, y, w, h;
};

MemoryPicture ClickMap(std::initializer_list<Rect> rects) {
  MemoryPicture map{800, 600, std::vector<uint32_t>(800 * 600, 0xFF000000)};
  for (const Rect& r : rects)
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      for (int32_t x = r.x; x < r.x + r.w; ++x)
        map.pixels[size_t(y) * 800 + x] = 0xFF000000 | ClickRegionColour(r.region);
  return map;
}

constexpr Rect kThumb{1, 47, 85, 166, 126};
constexpr Rect kMode{34, 290, 557, 102, 30};
constexpr Rect kLastTab{28, 681, 522, 82, 24};
constexpr Rect kHeroineSeven{7, 401, 201, 182, 118};

// Steps of a run, each taken at the first poll that finds its condition true
// and at least `after` frames past the previous step.
struct Move {
  std::function<bool()> ready;
  int after;
  int32_t x, y;
  int release;
};

class SystemScreenTest : public scenariotest::ScenarioTest {
 protected:
  void SetUp() override {
    LoadMain(context_, "statement declare 5000 1024\ncommand 26\n" + replayScript_ + "stop\n");
    int32_t id = 0;
    context_.StepToCommand(&id);
    AddScript("SYSINIT.MES", "statement declare 5000 1024\ncommand 26\nstop\n");
    scene_ = std::make_unique<Scene>(context_);
    Framework().search = &video_;
    Framework().window = &window_;
    video_.pictures["cg_clm.MCG"] = ClickMap({kThumb, kMode, kLastTab});
    video_.pictures["ex_clm.MCG"] = ClickMap({kHeroineSeven});
    for (const char* sound : {"BGM_15.mp2", "BGM_03.mp2", kGalleryCompleteVoice, kExtraCompleteVoice,
                              GalleryVoice(1), ExtraVoice(7)}) {
      video_.pictures[sound] = {1, 1, {0}};
    }
    base_ = std::make_unique<_FILELAYER>(800, 600, 480001, "FRM_TITLEBASE");
    Records().state->mainState = kMainStateTitle;
    // A screen that never ends fails its test instead of hanging.
    video_.pumpFailsAfter = 5000;
  }

  // Plays MOVES, then a released Esc 100 frames after the last one.
  void Drive(std::vector<Move> moves) {
    moves.push_back({[] { return true; }, 100, 0, 0, kInputEsc});
    size_t next = 0;
    int last = 0;
    services_.onPoll = [this, moves, next, last](int frame) mutable {
      if (next >= moves.size() || frame - last < moves[next].after || !moves[next].ready()) return;
      services_.x = moves[next].x;
      services_.y = moves[next].y;
      if (moves[next].release >= 0) services_.Release(moves[next].release);
      last = frame;
      ++next;
    };
  }

  // The gallery takes the pictures' words from the context's flags first.
  void Share() {
    ContextFlags flags(context_);
    PushPersistentFlags(*Records().persistent, flags);
    PushFlagGroups(*Records().persistent, flags);
  }

  // The times a sound or picture file was opened.
  int Opened(const char* file) const {
    return int(std::count(video_.requests.begin(), video_.requests.end(), std::string(file)));
  }
  bool Requested(const std::string& stem) const {
    return std::any_of(video_.requests.begin(), video_.requests.end(),
                       [&](const std::string& r) { return r.rfind(stem, 0) == 0; });
  }
  bool Exists(const char* layer) {
    LayerInfo info{};
    return video_.GetLayerInfoByName(layer, &info) == 0;
  }
  int32_t Get(int bank, uint32_t index) {
    int32_t value = -1;
    context_.GetInt(bank, index, &value);
    return value;
  }

  std::string replayScript_ = "command 23\n";
  ScriptContext context_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<_FILELAYER> base_;
  frameworktest::FakeWindow window_;
};

TEST_F(SystemScreenTest, GalleryOpeningPageGreetingAndCompletion) {
  struct Case {
    const char* what;
    uint32_t pictureWords;
    bool heroinePage;   // page 1 unlocked
    int32_t completeWord;
    const char* animation;
    const char* voice;  // null: none of the gallery's voices
    int32_t completeFlag;  // set by this visit
  } cases[] = {
      {"no heroine page: page 16, silent", 5, false, 0, "fr_tm016", nullptr, 0},
      {"every picture, the first time", 293, true, 0, "fr_tm001", kGalleryCompleteVoice, 1},
      {"every picture, later", 293, true, 1, "fr_tm001", "SY03856A.wav", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_.requests.clear();
    video_.requests.clear();
    PersistentFlags& persistent = *Records().persistent;
    persistent = PersistentFlags{};
    for (uint32_t w = 315; w < 315 + c.pictureWords; ++w) persistent.word[w] = 1;
    persistent.word[615] = c.heroinePage;
    persistent.word[kGalleryCompleteWord] = c.completeWord;
    Share();
    video_.frames = 0;
    Drive({});
    EXPECT_EQ(RunCgGallery(*scene_, context_, *base_), 1);
    EXPECT_TRUE(Requested(c.animation));
    EXPECT_EQ(Opened(kGalleryCompleteVoice), c.voice == kGalleryCompleteVoice);
    EXPECT_EQ(Opened(GalleryVoice(1)), c.voice && c.voice != kGalleryCompleteVoice);
    EXPECT_EQ(persistent.word[kGalleryCompleteWord], c.completeWord || c.completeFlag);
    EXPECT_EQ(Get(kScriptFlag, kGalleryCompleteFlag), persistent.word[kGalleryCompleteWord]);
    // Whatever the way out, the screen leaves nothing of its own behind.
    EXPECT_FALSE(Exists("FRM_CGCURBASE"));
  }
}

TEST_F(SystemScreenTest, AFailedPumpEndsTheProgramFromEitherScreen) {
  Records().persistent->word[315] = 1;
  Share();
  for (int failAfter : {5, 40, 200}) {
    SCOPED_TRACE(failAfter);
    video_.frames = 0;
    video_.pumpFailsAfter = failAfter;
    services_.onPoll = nullptr;
    EXPECT_EQ(RunCgGallery(*scene_, context_, *base_), 0);
    EXPECT_FALSE(Exists("FRM_CGCURBASE"));
    video_.frames = 0;
    context_.SetInt(kScriptFlag, kFirstHeroineUnlockFlag, 1);
    EXPECT_EQ(RunExtraScreen(*scene_, context_, *base_), 0);
  }
}

class GalleryReplayTest : public SystemScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // Game command 15 without an ending kind ends the title phase; 23
    // returns to the title and so clears `replayHeroine`.
    if (!GetParam()) replayScript_ = "command 15\n";
    SystemScreenTest::SetUp();
    PersistentFlags& persistent = *Records().persistent;
    persistent.word[615] = 1;
    persistent.word[FlagGroupWord(0, 0)] = 1;
    persistent.word[GalleryEntryWord(0, 0)] = 1;
    Share();
  }

  // To the replays, then the first scene.
  std::vector<Move> ToReplay() {
    return {{[] { return true; }, 80, kMode.x + 5, kMode.y + 5, kInputLeftButton},
            {[] { return true; }, 60, kThumb.x + 5, kThumb.y + 5, kInputLeftButton}};
  }
};

TEST_P(GalleryReplayTest, AReplayEndsTheTitlePhaseOrComesBackToTheReplays) {
  const bool comesBack = GetParam();
  std::vector<Move> moves = ToReplay();
  // Back in the gallery once the start mode is cleared.
  moves.push_back({[] { return Records().state->startMode == 0; }, 1, 0, 0, -1});
  Drive(moves);
  EXPECT_EQ(RunCgGallery(*scene_, context_, *base_), 1);
  GameStateRecord& state = *Records().state;
  EXPECT_EQ(FramesOf(comesBack ? 23 : 15).size(), 1u);
  EXPECT_EQ(state.replayHeroine, comesBack ? 0 : 1);
  EXPECT_FALSE(Exists("FRM_CGCURBASE"));
  if (comesBack) {
    EXPECT_EQ(state.startMode, 0);
    for (uint32_t r : {kReplayHeroineRegister, kReplaySceneRegister, kStartModeRegister})
      EXPECT_EQ(Get(kScriptRegister, r), 0) << r;
    EXPECT_EQ(Records().loopSounds->channel[0].playing, 1);
    EXPECT_EQ(Opened("BGM_15.mp2"), 2);
  } else {
    EXPECT_EQ(Get(kScriptRegister, kReplayHeroineRegister), 1);
    EXPECT_EQ(Get(kScriptRegister, kReplaySceneRegister), 1);
    EXPECT_EQ(Get(kScriptRegister, kStartModeRegister), 5);
    EXPECT_EQ(Records().loopSounds->channel[0].playing, 0);
    // The title opens the gallery again: one cursor layer while it runs.
    Records().state->replayHeroine = 0;
    Records().state->startMode = 0;
    bool seen = false;
    Drive({{[&] { return seen = Exists("FRM_CGCURBASE"); }, 80, 0, 0, -1}});
    EXPECT_EQ(RunCgGallery(*scene_, context_, *base_), 1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Exists("FRM_CGCURBASE"));
  }
  EXPECT_LT(video_.frames, 5000);
}

TEST_F(SystemScreenTest, PageSixteenHasNoReplays) {
  struct Case {
    const char* what;
    bool heroinePage;  // page 1 unlocked, else the gallery opens on page 16
    const char* never;  // an animation no click may load
  } cases[] = {
      // The mode button does not react on page 16.
      {"mode button on page 16", false, "fr_mm"},
      // In replay mode page 16's tab does not react.
      {"page 16 among the replays", true, "fr_mm016"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_.requests.clear();
    video_.frames = 0;
    PersistentFlags& persistent = *Records().persistent;
    persistent = PersistentFlags{};
    persistent.word[615] = c.heroinePage;
    persistent.word[FlagGroupWord(0, 0)] = 1;
    persistent.word[GalleryEntryWord(0, 0)] = 1;
    Share();
    const Move click[] = {{[] { return true; }, 80, kMode.x + 5, kMode.y + 5, kInputLeftButton},
                          {[] { return true; }, 60, kLastTab.x + 5, kLastTab.y + 5, kInputLeftButton}};
    Drive({click[0], click[1]});
    EXPECT_EQ(RunCgGallery(*scene_, context_, *base_), 1);
    // The mode switch itself happened where it could.
    EXPECT_EQ(Requested("fr_mm001"), c.heroinePage);
    EXPECT_FALSE(Requested(c.never));
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, GalleryReplayTest, ::testing::Values(false, true));

TEST_F(SystemScreenTest, ExtrasGreetAllFifteenOnceAndPlayAnAfterStory) {
  struct Case {
    const char* what;
    int32_t completeWord;
    const char* voice;
    int32_t completeFlag;
  } cases[] = {
      {"all fifteen, the first time", 0, kExtraCompleteVoice, 1},
      {"all fifteen, later", 1, "SY03857A.wav", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_.requests.clear();
    for (uint32_t h = 0; h < kExtraHeroines; ++h) context_.SetInt(kScriptFlag, kFirstHeroineUnlockFlag + h, 1);
    PersistentFlags& persistent = *Records().persistent;
    persistent.word[kExtraCompleteWord] = c.completeWord;
    context_.SetInt(kScriptFlag, kExtraCompleteFlag, 0);
    video_.frames = 0;
    Drive({});
    EXPECT_EQ(RunExtraScreen(*scene_, context_, *base_), 1);
    EXPECT_EQ(Opened(kExtraCompleteVoice), c.voice == kExtraCompleteVoice);
    EXPECT_EQ(persistent.word[kExtraCompleteWord], 1);
    EXPECT_EQ(Get(kScriptFlag, kExtraCompleteFlag), c.completeFlag);
    for (uint32_t h = 0; h < kExtraHeroines; ++h) EXPECT_EQ(persistent.word[h], 1) << h;
  }
  // Heroine 7 alone: her after-story returns to the title and the screen.
  for (uint32_t h = 0; h < kExtraHeroines; ++h) context_.SetInt(kScriptFlag, kFirstHeroineUnlockFlag + h, h == 6);
  video_.requests.clear();
  Drive({{[] { return true; }, 80, kHeroineSeven.x + 5, kHeroineSeven.y + 5, kInputLeftButton},
         {[] { return Records().state->startMode == 0; }, 1, 0, 0, -1}});
  video_.frames = 0;
  EXPECT_EQ(RunExtraScreen(*scene_, context_, *base_), 1);
  EXPECT_EQ(FramesOf(23).size(), 1u);
  EXPECT_EQ(Records().state->replayHeroine, 0);
  EXPECT_EQ(Opened("BGM_03.mp2"), 2);
  EXPECT_EQ(Get(kScriptRegister, kReplayHeroineRegister), 0);
  EXPECT_EQ(Records().persistent->word[0], 0);
  EXPECT_EQ(Records().persistent->word[6], 1);
}

}  // namespace
