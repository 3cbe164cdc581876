// Movie requests over the in-memory engine with a movie device whose movies
// end when the test says: how a movie ends (its end, Esc, right click, the
// pump), a request without a movie, the scale, volume and cursors from the
// configuration, the quit confirmation during a movie, and the first day that
// game command 29 leaves behind.
#include "game/scenario/movie_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/scenario/movie_rules.h"
#include "game/scenario/scenario_loop.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"
#include "tests/game/scenario/scene_fixture.h"
#include "tests/game/system/fake_movie_device.h"
#include "tests/game/system/fake_window.h"

namespace {

using scenariotest::ScenarioTest;

constexpr int32_t kMovieLayer = 2000001;
constexpr int kNever = 1 << 20;
const std::vector<std::string> kMovieThenArrow = {"CLEAR.CUR", "(arrow)"};

class MovieRequestTest : public ScenarioTest {
 protected:
  MovieRequestTest() {
    // Contexts sized as the game's "startup" script sizes them.
    AddScript("startup.mes", "statement declare 10001 4000\nstop\n");
    FrameworkHost& host = Framework();
    host.audioLayer = &audio_;
    host.audioRenderer = &audio_;
    host.resource = &audio_;
    host.movieBuffer = &buffers_;
    host.window = &window_;
    Describe(kOpeningMovie, 400);
    Describe("demo.mpg", 400);
    Records().config->customCursor = 0;
    services_.onPoll = [this](int frame) {
      if (frame >= endAt && audio_.layers.count(kMovieLayer)) audio_.layers[kMovieLayer].state = kAudioStopped;
      if (frame == releaseAt) services_.Release(releaseCode);
      if (frame > closeAt && escapeAfterClose) services_.Release(kInputEsc);
    };
  }
  // The fake device keeps the video layer of a released buffer: it goes
  // before the buffers do.
  ~MovieRequestTest() override { Forget(); }

  void Describe(const char* file, uint32_t width) {
    audio_.described[file] = MediaInfo{kMediaMovie | kMediaPicture | kMediaSound, width, width * 3 / 4, 16, 44100, 16, 2};
  }
  // The layers of an earlier request, which the fake devices keep.
  void Forget() {
    video_.DeleteLayer(kMovieLayer);
    audio_.layers.erase(kMovieLayer);
  }
  // What the request told the movie's sound: the start, a stop.
  const std::vector<uint32_t>& MovieCommands() { return audio_.layers[kMovieLayer].commands; }
  bool Stopped() {
    const std::vector<uint32_t>& commands = MovieCommands();
    return !commands.empty() && commands.back() == kAudioStop;
  }
  // The close box at frame `frame`, and Esc on every poll after it.
  void CloseAndEscapeAt(int frame) {
    services_.closeAtFrame = closeAt = frame;
    escapeAfterClose = true;
  }

  frameworktest::MovieBuffers buffers_;
  frameworktest::MovieAudio audio_;
  frameworktest::FakeWindow window_;
  int endAt = kNever;      // from this poll on the movie's sound has stopped
  int releaseAt = kNever;  // the poll that reports releaseCode
  int releaseCode = 0;
  int closeAt = kNever;
  bool escapeAfterClose = false;
};

TEST(MovieScale, FitsTheWidthToTheScreenAndLeavesAnUnknownWidthUnscaled) {
  struct Case {
    bool described;
    uint32_t width;
    float percent;
  } cases[] = {{true, 400, 200.0f}, {true, 800, 100.0f}, {true, 320, 250.0f}, {true, 1600, 50.0f},
               // Single precision: 800 / 240 rounds before the product
               // (333.333344 when computed at once).
               {true, 240, 333.333313f}, {true, 0, 100.0f}, {false, 400, 100.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(MovieScalePercent(c.described, c.width), c.percent) << c.described << " " << c.width;
  }
}

struct EndCase {
  const char* what;
  int endAt;
  int releaseAt;
  int releaseCode;
  int pumpFailsAfter;
  int answer;
  int frames;    // pumped by the request
  bool stopped;  // the request stopped the movie's sound
  std::vector<std::string> cursors;
};

class MovieEndTest : public MovieRequestTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MovieEndTest, HowAMovieScreenEnds) {
  const EndCase& c = GetParam();
  endAt = c.endAt;
  releaseAt = c.releaseAt;
  releaseCode = c.releaseCode;
  video_.pumpFailsAfter = c.pumpFailsAfter;
  ScriptContext context;
  Scene scene(context);
  EXPECT_EQ(PlayMovieScreen(scene, context, "demo.mpg"), c.answer);
  EXPECT_EQ(video_.frames, c.frames);
  ASSERT_FALSE(MovieCommands().empty());
  EXPECT_EQ(MovieCommands().front(), kAudioPlay);  // once, not looping
  EXPECT_EQ(Stopped(), c.stopped);
  EXPECT_EQ(window_.cursors, c.cursors);
  // Every way out releases the movie.
  EXPECT_EQ(buffers_.deleted.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MovieEndTest,
    ::testing::Values(EndCase{"the stream's end", 30, kNever, 0, kNever, 1, 30, false, kMovieThenArrow},
                      EndCase{"Esc", kNever, 10, kInputEsc, kNever, 1, 11, true, kMovieThenArrow},
                      EndCase{"right click", kNever, 10, kInputRightButton, kNever, 1, 11, true, kMovieThenArrow},
                      EndCase{"left click", 30, 10, kInputLeftButton, kNever, 1, 30, false, kMovieThenArrow},
                      // The program is ending: nothing stopped, the cursor left.
                      EndCase{"failing pump", kNever, kNever, 0, 10, 0, 11, false, {"CLEAR.CUR"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ' || c == '\'') c = '_';
      return name;
    });

// Nothing would end the wait for a movie that does not play but the player:
// the request ends at once instead.
TEST_F(MovieRequestTest, WithoutAMovieTheRequestEndsAtOnce) {
  struct Case {
    const char* what;
    bool device;
    bool described;
  } cases[] = {{"missing file", true, false}, {"no movie device", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    Framework().movieBuffer = c.device ? &buffers_ : nullptr;
    audio_.described.clear();
    if (c.described) Describe("demo.mpg", 400);
    window_.cursors.clear();
    video_.frames = 0;
    video_.pumpFailsAfter = 100;  // a request that waited would end with 0
    ScriptContext context;
    Scene scene(context);
    EXPECT_EQ(PlayMovieScreen(scene, context, "demo.mpg"), 1);
    EXPECT_EQ(video_.frames, 0);
    EXPECT_EQ(window_.cursors, kMovieThenArrow);
  }
}

TEST_F(MovieRequestTest, ScaleVolumeAndCursorFollowTheMovieAndTheSettings) {
  struct Case {
    uint32_t width;
    int32_t musicOn, musicVolume, customCursor, cursorChoice;
    float percent;
    int32_t volume;
    const char* restored;
  } cases[] = {{400, 1, 70, 0, 0, 200.0f, 70, "(arrow)"},
               {800, 0, 70, 1, 2, 100.0f, 0, "fr_mc003.cur"},
               {0, 1, 18, 1, 0, 100.0f, 18, "fr_mc001.cur"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Describe("demo.mpg", c.width);
    ConfigRecord& config = *Records().config;
    config.musicOn = c.musicOn;
    config.musicVolume = c.musicVolume;
    config.customCursor = c.customCursor;
    config.cursorChoice = c.cursorChoice;
    window_.cursors.clear();
    video_.scales.clear();
    video_.frames = 0;
    endAt = 3;
    ScriptContext context;
    Scene scene(context);
    EXPECT_EQ(PlayMovieScreen(scene, context, "demo.mpg"), 1);
    EXPECT_EQ(video_.scales, std::vector<float>{c.percent});
    EXPECT_EQ(audio_.layers[kMovieLayer].volume, c.volume);
    EXPECT_EQ(window_.cursors, (std::vector<std::string>{"CLEAR.CUR", c.restored}));
    Forget();
  }
}

// The close box or F12 suspends the sound and asks; Esc refuses the quit,
// and the movie's sound and every other sound go on, the cursor disappears
// again, and the same Esc skips the movie.
TEST_F(MovieRequestTest, RefusingTheQuitResumesTheSoundAndSkipsTheMovie) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "F12" : "close box");
    Forget();
    audio_.updates.clear();
    window_.cursors.clear();
    video_.frames = 0;
    if (byKey) {
      releaseAt = closeAt = 5;
      releaseCode = kInputF12;
      escapeAfterClose = true;
    } else {
      CloseAndEscapeAt(5);
    }
    endAt = 200;
    video_.pumpFailsAfter = 300;
    ScriptContext context;
    Scene scene(context);
    EXPECT_EQ(PlayMovieScreen(scene, context, "demo.mpg"), 1);
    EXPECT_LT(video_.frames, endAt);
    EXPECT_EQ(audio_.updates, (std::vector<int32_t>{kAudioSuspend, kAudioResume}));
    EXPECT_EQ(MovieCommands(), (std::vector<uint32_t>{kAudioPlay, kAudioPlay, kAudioStop}));
    EXPECT_EQ(window_.cursors,
              (std::vector<std::string>{"CLEAR.CUR", "(arrow)", "CLEAR.CUR", "(arrow)"}));
  }
}

// The quit confirmation's pump fails (which counts as Yes): the playing
// movie is stopped and the request answers 0.
TEST_F(MovieRequestTest, AConfirmedQuitStopsTheMovieAndAnswersZero) {
  services_.closeAtFrame = 5;
  video_.pumpFailsAfter = 8;
  ScriptContext context;
  Scene scene(context);
  EXPECT_EQ(PlayMovieScreen(scene, context, "demo.mpg"), 0);
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(audio_.updates, std::vector<int32_t>{kAudioSuspend});
  EXPECT_EQ(buffers_.deleted.size(), 1u);
  EXPECT_EQ(Records().state->mainState, kMainStateLeave);
}

struct OpeningCase {
  const char* what;
  int endAt;
  int releaseAt;
  int32_t effectColour;  // after the request: white when skipped, black after its end
  int32_t effectShown;   // -1: the fade-out's to decide
};

class OpeningMovieTest : public MovieRequestTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningMovieTest, LeavesTheFirstDaySetUp) {
  const OpeningCase& c = GetParam();
  endAt = c.endAt;
  releaseAt = c.releaseAt;
  releaseCode = kInputEsc;
  GameRecords& records = Records();
  for (int32_t n = 0; n < 5; ++n) {
    std::strcpy(records.loopSounds->channel[n].name, "BGM_01.mp2");
    records.loopSounds->channel[n].playing = 1;
    records.loopSounds->channel[n].volumeStep = 2;
  }
  records.background->shown = 1;
  records.message->skipState = 2;
  records.message->effectColour = 0;
  records.message->effectShown = 1;
  records.buttons->buttonState[0] = 2;
  ScriptContext context;
  Scene scene(context);

  EXPECT_EQ(CmdOpeningMovie(context, scene), 1);
  ASSERT_FALSE(audio_.opened.empty());
  EXPECT_EQ(audio_.opened.back().second, kOpeningMovie);
  EXPECT_EQ(MovieCommands().front(), kAudioPlay);
  EXPECT_EQ(video_.scales, std::vector<float>{200.0f});
  // The script channels' slots are cleared; the looping effects' is kept.
  for (int32_t n = 0; n < 4; ++n) {
    EXPECT_STREQ(records.loopSounds->channel[n].name, "") << n;
    EXPECT_EQ(records.loopSounds->channel[n].playing, 0) << n;
    EXPECT_EQ(records.loopSounds->channel[n].volumeStep, 0) << n;
  }
  EXPECT_STREQ(records.loopSounds->channel[4].name, "BGM_01.mp2");
  EXPECT_EQ(records.loopSounds->channel[4].playing, 1);
  int32_t seen = 0;
  context.GetInt(kScriptFlag, kOpeningMovieFlag, &seen);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(records.message->skipState, 0);
  EXPECT_EQ(records.buttons->buttonState[0], 1);
  EXPECT_EQ(records.background->shown, 0);
  EXPECT_EQ(records.message->effectColour, c.effectColour);
  if (c.effectShown >= 0) {
    EXPECT_EQ(records.message->effectShown, c.effectShown);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, OpeningMovieTest,
                         ::testing::Values(OpeningCase{"ended", 20, kNever, 0, -1},
                                           OpeningCase{"skipped", kNever, 5, 0xFFFFFF, 0}),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) { return info.param.what; });

// A close request that waited for the white screen is asked before the
// movie; quitting then plays nothing.
TEST_F(MovieRequestTest, APendingCloseIsAskedBeforeTheOpening) {
  Records().state->closePending = 1;
  video_.pumpFailsAfter = 0;
  ScriptContext context;
  Scene scene(context);
  EXPECT_EQ(CmdOpeningMovie(context, scene), 0);
  EXPECT_EQ(Records().state->closePending, 0);
  for (const auto& [buffer, file] : audio_.opened) EXPECT_NE(file, kOpeningMovie);
  EXPECT_TRUE(buffers_.deleted.empty());
}

// Command 29 in a script: the next command runs once the opening has ended
// and the black layer has faded (51 frames and the loop's own), or after the
// white-out alone when there is no opening to play.
TEST_F(MovieRequestTest, CommandTwentyNineWaitsForTheOpening) {
  struct Case {
    bool present;
    int firstFrame, lastFrame;  // of the command after it
  } cases[] = {{true, 200, 200 + 54}, {false, 0, 199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    audio_.described.clear();
    if (c.present) Describe(kOpeningMovie, 400);
    Forget();
    log_.commands.clear();
    video_.frames = 0;
    endAt = 200;
    video_.pumpFailsAfter = 400;
    ScriptContext context;
    LoadMain(context, "command 29\ncommand 26\nstop\n");
    Scene scene(context);
    EXPECT_EQ(RunScenarioLoop(context, scene), 0);
    EXPECT_EQ(FramesOf(29), std::vector<int>{0});
    ASSERT_FALSE(FramesOf(26).empty());
    EXPECT_GE(FramesOf(26)[0], c.firstFrame);
    EXPECT_LE(FramesOf(26)[0], c.lastFrame);
  }
}

}  // namespace
