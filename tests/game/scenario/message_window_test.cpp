// The message window and command 0 over the in-memory engine: the name
// plate, the text and its typewriter, the blink cursor, the buttons, the
// condition gauge, the voices and the backlog record.
#include "game/scenario/message_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cstring>
#include <string>
#include <vector>

#include "game/scenario/cmd_message.h"
#include "game/scenario/scenario_loop.h"
#include "game/screens/script_variables.h"
#include "game/system/click_map_colours.h"
#include "plugin/backlog_extra.h"
#include "tests/game/scenario/window_fixture.h"

namespace {

using scenariotest::WindowTest;

constexpr uint32_t kOpaque = 0xFF000000;
// Differs from the colour of the gauge picture's lower rows, so BarWidth can tell the lit strip
// from the rest.
constexpr uint32_t kStripColour = 0xFF00C000;

// The button sheet's cell of column c (0..3) and row r: kOpaque | c << 8 | r + 1.
uint32_t ButtonCell(int32_t column, int32_t row) { return kOpaque | uint32_t(column) << 8 | uint32_t(row + 1); }
// The frame number sits in the low four bits, which the cursor test masks out again with 0x0F.
uint32_t CursorCell(int32_t frame) { return kOpaque | 0xF0u | uint32_t(frame); }

// Paints pictures whose pixels name their own cell, so a test can read a layer and tell which
// button look, cursor frame or part of the gauge is on show. They are added in the constructor and
// therefore exist before a test builds its Scene.
class MessageWindowTest : public WindowTest {
 protected:
  MessageWindowTest() {
    AddPicture("fr_ad007", 800, 132, [](int32_t, int32_t) { return 0xFF101010u; });
    // Eight frames of 20 pixels side by side, so x / 20 is the frame.
    AddPicture("fr_ad009", 160, 36, [](int32_t x, int32_t) { return CursorCell(x / 20); });
    AddPicture("fr_ad012", 320, 96, [](int32_t x, int32_t y) { return ButtonCell(x / 80, y / 24); });
    AddPicture("fr_ad020", 148, 28, [](int32_t, int32_t y) { return y < 12 ? kStripColour : 0xFF0000C0u; });
    // Regions 1 and 2 over their buttons, a region 5 at the left edge.
    AddPicture("mes_clm", 800, 132, [](int32_t x, int32_t y) {
      // Takes coordinates within the picture, not the screen, and covers one button of 80 by 24.
      // The two boxes tested first have the corners at which the hover test reads buttons 1 and 2
      // from FRM_MESFRAME.
      auto in = [&](int32_t left, int32_t top) { return x >= left && x < left + 80 && y >= top && y < top + 24; };
      const int region = in(689, 9) ? 1 : in(703, 39) ? 2 : in(0, 0) ? 5 : 0;
      return region ? kOpaque | ClickRegionColour(region) : 0u;
    });
  }

  // The condition bar's lit width: opaque strip pixels from x 4 along row 2.
  int32_t BarWidth() {
    int32_t width = 0;
    while (width < 144 && LayerPixel("FRM_CONDPARAM", 4 + width, 2) == kStripColour) ++width;
    // The pixel just past the lit part must be fully transparent: the bar is cut off there, not
    // recoloured. For a width of 98 this is x 102.
    EXPECT_EQ(LayerPixel("FRM_CONDPARAM", 4 + width, 2) >> 24, 0u) << width;
    return width;
  }

  // Returns a copy of the record kept with backlog entry 0. The record stays zeroed when the entry
  // has no extra data, and text may be null when the caller does not need the logged message.
  BacklogExtra NewestExtra(Scene& scene, std::string* text) {
    char* entry = nullptr;
    void* extra = nullptr;
    BacklogExtra out{};
    EXPECT_EQ(scene.backlog.GetEntry(0, &entry, &extra), 1);
    if (extra) std::memcpy(&out, extra, sizeof out);
    if (text) *text = entry ? entry : "";
    return out;
  }
};

struct NameCase {
  const char* source;  // script lines before the command
  const char* plate;   // the padded name drawn, null when the plate hides
  const char* logged;  // the speaker kept in the backlog
};

// A hidden plate affects the drawing alone: the backlog still keeps the speaker, and keeps it
// without the padding.
class NamePlateTest : public MessageWindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamePlateTest, PlateShowsTheCentredSpeaker) {
  const NameCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, std::string(c.source) + "expr s1 \"text\" =\ncommand 0\nstop\n");
  Scene scene(context);
  // Texts drawn while the Scene was built are counted here and left out of the comparison below.
  const size_t textsBefore = services_.texts.size();
  RunFirstCommand(context, scene);
  EXPECT_EQ(video_.HiddenItself("FRM_NAMEBASE"), c.plate == nullptr);
  std::vector<std::string> drawn(services_.texts.begin() + long(textsBefore), services_.texts.end());
  // Comparing the whole list also fixes the order, the plate before the message, and shows that
  // nothing else was drawn.
  if (c.plate) EXPECT_EQ(drawn, (std::vector<std::string>{c.plate, "text"}));
  else EXPECT_EQ(drawn, (std::vector<std::string>{"text"}));
  EXPECT_STREQ(NewestExtra(scene, nullptr).speaker, c.logged);
}

INSTANTIATE_TEST_SUITE_P(Speakers, NamePlateTest,
                         ::testing::Values(NameCase{"expr s0 \"ABCD\" =\n", "        ABCD", "ABCD"},
                                           NameCase{"expr s0 \"擬音\" =\n", nullptr, "擬音"},
                                           NameCase{"expr s0 \"心の声\" =\n", nullptr, "心の声"},
                                           NameCase{"", nullptr, ""}));

TEST_F(MessageWindowTest, CentredLineStartsTwentyThreeCellsIntoTheTextArea) {
  ScriptContext context;
  // Flag 303 asks for the centred layout; the same flag sets the centred field of the backlog
  // record.
  LoadMain(context, "expr f303 1 =\nexpr s1 \"ABCD\" =\ncommand 0\nstop\n");
  Scene scene(context);
  Records().message->autoMode = 1;
  RunFirstCommand(context, scene);
  EXPECT_EQ(ScreenPlace("FRM_MESTEXTAREA"), (std::pair<float, float>{54, 490}));
  // An empty line keeps its 25 spaces, half of 50, so the text area still receives three lines.
  const std::string blank = std::string(25, ' ') + "\n";
  EXPECT_EQ(services_.texts.back(), std::string(23, ' ') + "ABCD\n" + blank + blank);
  // Centred texts are drawn at once even in auto mode.
  EXPECT_EQ(services_.textSpeeds.back(), 0);
  EXPECT_EQ(services_.textFlags.back(), 1u);
}

// The flags follow the speed: 3 where the text is typed, 1 where it appears at once. Auto speed 9
// is outside the table, so it gives 0 ms and flags 1 even in auto mode.
struct SpeedCase {
  int32_t autoMode;
  int32_t autoSpeed;
  int32_t ms;
  uint32_t flags;
};

class TypewriterTest : public MessageWindowTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TypewriterTest, AutoModeTypesAtTheConfiguredSpeed) {
  const SpeedCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "expr s1 \"typed\" =\ncommand 0\nstop\n");
  Scene scene(context);
  Records().message->autoMode = c.autoMode;
  Records().config->autoSpeed = c.autoSpeed;
  RunFirstCommand(context, scene);
  ASSERT_EQ(services_.texts.back(), "typed");
  EXPECT_EQ(services_.textSpeeds.back(), c.ms);
  EXPECT_EQ(services_.textFlags.back(), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TypewriterTest,
                         ::testing::Values(SpeedCase{0, 1, 0, 1}, SpeedCase{0, 3, 0, 1}, SpeedCase{1, 1, 80, 3},
                                           SpeedCase{1, 3, 10, 3}, SpeedCase{1, 0, 35, 3}, SpeedCase{1, 9, 0, 1}));

class CursorTest : public MessageWindowTest, public ::testing::WithParamInterface<int32_t> {};

// The cursor shows while the message waits for a click; a skipped message
// does not wait and leaves it hidden.
TEST_P(CursorTest, CursorShowsOnlyWhileAMessageWaits) {
  const int32_t skipState = GetParam();
  ScriptContext context;
  LoadMain(context, "command 0\nstop\n");
  Scene scene(context);
  Records().message->skipState = skipState;
  EXPECT_EQ(ScreenPlace("FRM_BLINKCURSOR"), (std::pair<float, float>{664, 509}));
  std::vector<bool> hidden;
  int lastFrame = -1;
  services_.onPoll = [&](int frame) {
    // A frame can be polled more than once, so a repeated number is skipped to keep one sample per
    // frame. The samples start at frame 2, and with the pump failing after 12 they cover frames 2
    // to 12, which makes the 11 expected below.
    if (frame == lastFrame || frame < 2) return;
    lastFrame = frame;
    hidden.push_back(video_.HiddenItself("FRM_BLINKCURSOR"));
  };
  // The stopped script would keep the loop running; the failing pump ends it, and the loop then
  // answers 0.
  video_.pumpFailsAfter = 12;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  // A stopped script steps again every frame: a skipped message each time.
  if (skipState == 2) EXPECT_GE(FramesOf(0).size(), 11u);
  else EXPECT_EQ(FramesOf(0).size(), 1u);
  EXPECT_EQ(Records().message->waitKind, skipState == 2 ? 0 : 1);
  ASSERT_EQ(hidden.size(), 11u);
  EXPECT_EQ(hidden, std::vector<bool>(11, skipState == 2));
}

INSTANTIATE_TEST_SUITE_P(Skip, CursorTest, ::testing::Values(0, 2));

// Each step shows the next of the eight frames, at least 67 ms after the
// one before and at the first frame that is.
TEST_F(MessageWindowTest, CursorStepsThroughItsFramesEverySixtySevenMs) {
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  std::vector<uint32_t> stepTimes;
  int32_t lastCell = int32_t(LayerPixel("FRM_BLINKCURSOR", 0, 0) & 0x0F);
  // No loop runs here: the test calls BlinkCursor itself and moves the clock on by raising the
  // frame count, one sixtieth of a second at a time.
  for (int frame = 0; frame < 200; ++frame, ++video_.frames) {
    scene.messageWindow.BlinkCursor();
    const int32_t cell = int32_t(LayerPixel("FRM_BLINKCURSOR", 0, 0) & 0x0F);
    if (cell == lastCell) continue;
    EXPECT_EQ(cell, (lastCell + 1) % 8) << frame;
    // The same whole milliseconds that the frame count stands for. Frame 5 is 83 ms and frame 9 is
    // 150, a gap of exactly 67, while frame 13 is 216, only 66 later, so that step has to wait for
    // frame 14 at 233.
    stepTimes.push_back(uint32_t(video_.frames) * 1000 / 60);
    lastCell = cell;
  }
  // Makes sure the loop below has gaps to check. At no more than 84 ms a step, 200 frames leave
  // room for well over 30.
  ASSERT_GE(stepTimes.size(), 30u);
  for (size_t i = 1; i < stepTimes.size(); ++i) {
    const uint32_t gap = stepTimes[i] - stepTimes[i - 1];
    EXPECT_GE(gap, 67u) << i;
    // 17 ms is one frame rounded up, so a step that came a whole frame late would fail.
    EXPECT_LT(gap, 67u + 17u) << i;
  }
}

struct HoverCase {
  int32_t x, y;
  int32_t waitKind;
  int32_t firstState;  // button 1's state
  int32_t region;      // the answer
  int32_t column;      // the sheet column shown at button 1's place
};

class HoverTest : public MessageWindowTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, HoveredButtonLights) {
  const HoverCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  // The state comes first and the button number second. Button 1 then gets the case's own state,
  // while 2 to 4 stay normal.
  for (int32_t button = 1; button <= 4; ++button) scene.messageWindow.SetButton(1, button);
  scene.messageWindow.SetButton(c.firstState, 1);
  Records().message->waitKind = c.waitKind;
  // The region is answered whatever the wait kind or the button's state; those two decide the look
  // alone.
  EXPECT_EQ(scene.messageWindow.HitButton(c.x, c.y), c.region);
  EXPECT_EQ(LayerPixel("FRM_MESFRAME", 689, 9), ButtonCell(c.column / 80, 0));
  // Leaving the button puts the normal look back.
  scene.messageWindow.HitButton(400, 300);
  // A button in state 1 goes back to column 0. One in state 0 or 2 never took the hovered look, so
  // its column is the same before and after. Button 2 must not have changed at all.
  EXPECT_EQ(LayerPixel("FRM_MESFRAME", 689, 9), ButtonCell(c.firstState == 1 ? 0 : c.column / 80, 0));
  EXPECT_EQ(LayerPixel("FRM_MESFRAME", 703, 39), ButtonCell(0, 1));
}

// The point 700, 485 lies on button 1. It lights up in state 1 while the message waits, and keeps
// column 0 when waitKind is 0. The point 20, 480 meets region 5 of the click map, which is no
// message button, so the answer is 0.
INSTANTIATE_TEST_SUITE_P(Points, HoverTest,
                         ::testing::Values(HoverCase{700, 485, 1, 1, 1, 80}, HoverCase{700, 485, 0, 1, 1, 0},
                                           HoverCase{700, 485, 1, 0, 1, 160}, HoverCase{700, 485, 1, 2, 1, 240},
                                           HoverCase{20, 480, 1, 1, 0, 0}, HoverCase{400, 300, 1, 1, 0, 0}));

struct GaugeCase {
  uint32_t value;       // assigned to register 161 (70 before)
  int32_t width;        // the lit bar
  const char* sound;
};

class GaugeTest : public MessageWindowTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, ConditionCommandAnimatesToTheNewBar) {
  const GaugeCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, "command 2 161 5 " + std::to_string(c.value) + "\nstop\n");
  Scene scene(context);
  // The starting value 70 makes 7 segments, and at 14 pixels a segment that is 98. In the same way
  // 35 gives 3 segments and 42 pixels, and 100 gives 10 and 140.
  ASSERT_EQ(BarWidth(), 98);
  EXPECT_EQ(ScreenPlace("FRM_CONDPARAM"), (std::pair<float, float>{486, 580}));
  RunFirstCommand(context, scene);
  EXPECT_EQ(BarWidth(), c.width);
  EXPECT_GT(video_.frames, 10);
  // The sound is recognised by the file name that was looked up: one name for a falling value,
  // another for a rising one.
  EXPECT_NE(std::find(windowSearch_.names.begin(), windowSearch_.names.end(), c.sound), windowSearch_.names.end());
}

INSTANTIATE_TEST_SUITE_P(Values, GaugeTest,
                         ::testing::Values(GaugeCase{35, 42, "SYS_SE06.wav"}, GaugeCase{100, 140, "SYS_SE05.wav"},
                                           GaugeCase{0, 0, "SYS_SE06.wav"}));

TEST_F(MessageWindowTest, RightClickEndsTheGaugeAnimation) {
  ScriptContext context;
  LoadMain(context, "command 2 161 5 100\nstop\n");
  Scene scene(context);
  services_.onPoll = [&](int frame) {
    if (frame == 2) services_.Release(kInputRightButton);
  };
  RunFirstCommand(context, scene);
  EXPECT_LE(video_.frames, 3);
  // The click skips to the final bar; it does not leave the gauge where the animation had got to.
  EXPECT_EQ(BarWidth(), 140);
}

TEST_F(MessageWindowTest, GaugeHoldsValuesOutsideTheRangeToTheBar) {
  ScriptContext context;
  LoadMain(context, "stop\n");
  Scene scene(context);
  // Values are held to the ten segments before they become pixels, so 250 and 1000000 both give
  // 140 and -30 gives 0. Within the range the remainder is dropped: 59 makes 5 segments, 70
  // pixels.
  const std::pair<int32_t, int32_t> cases[] = {{250, 140}, {-30, 0}, {1000000, 140}, {59, 70}};
  for (const auto& [value, width] : cases) {
    EXPECT_EQ(scene.messageWindow.AnimateGauge(value, 0, scene.inputRecord, scene.sound.System()), 1);
    EXPECT_EQ(BarWidth(), width) << value;
  }
}

struct VoiceCase {
  const char* voice;
  int32_t switchOff;  // -1 none, 17 all
  bool played;
};

class VoiceSwitchTest : public MessageWindowTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceSwitchTest, SwitchOfTheEighthLetter) {
  const VoiceCase& c = GetParam();
  video_.pictures[c.voice] = frameworktest::MemoryPicture{1, 1, {0}};
  ScriptContext context;
  LoadMain(context, "command 0\nstop\n");
  Scene scene(context);
  ASSERT_EQ(context.SetString(kScriptString, kVoiceFileSlot, c.voice), 1);
  ConfigRecord& config = *Records().config;
  // There are 17 switches, 0 to 16, so a switchOff of 17 matches no single index and instead turns
  // them all off, while -1 leaves them all on.
  for (int32_t i = 0; i < 17; ++i) config.characterVoiceOn[i] = c.switchOff == 17 || c.switchOff == i ? 0 : 1;
  RunFirstCommand(context, scene);
  const MessageState& message = *Records().message;
  EXPECT_EQ(message.voicePlayed, c.played ? 1 : 0);
  // A voice silenced by its switch still does not count as a message without a voice.
  EXPECT_EQ(message.noVoice, 0);
  const bool started = std::find(services_.audioCommands.begin(), services_.audioCommands.end(), 0x40000001u) !=
                       services_.audioCommands.end();
  EXPECT_EQ(started, c.played);
  // The slot is emptied whether the voice played or not, so the next message does not inherit the
  // file name.
  const char* left = nullptr;
  context.GetString(kScriptString, kVoiceFileSlot, &left);
  EXPECT_STREQ(left ? left : "", "");
}

// A uses switch 0, N 13, O 14, P 15 and Q 16. U shares switch 14 with O, and Z shares 16 with Q. A
// digit in the eighth place belongs to no switch, so that voice plays even with all of them off.
INSTANTIATE_TEST_SUITE_P(
    Letters, VoiceSwitchTest,
    ::testing::Values(VoiceCase{"SY00001A.wav", 0, false}, VoiceCase{"SY00001A.wav", -1, true},
                      VoiceCase{"SY00001A.wav", 1, true}, VoiceCase{"SY00001N.wav", 13, false},
                      VoiceCase{"SY00001O.wav", 14, false}, VoiceCase{"SY00001U.wav", 14, false},
                      VoiceCase{"SY00001U.wav", 16, true}, VoiceCase{"SY00001P.wav", 15, false},
                      VoiceCase{"SY00001P.wav", 16, true}, VoiceCase{"SY00001Q.wav", 16, false},
                      VoiceCase{"SY00001Z.wav", 16, false}, VoiceCase{"SY000013.wav", 17, true},
                      // No eighth letter: it plays whatever the switches say.
                      VoiceCase{"SY01.wav", 17, true}));

struct AdvanceCase {
  int32_t switchOff;
  int frames;  // from the message to the next command
};

class VoiceAdvanceTest : public MessageWindowTest, public ::testing::WithParamInterface<AdvanceCase> {};

// Auto speed 0: a played voice advances once it has ended, a silent one
// after 120 frames.
TEST_P(VoiceAdvanceTest, AutoModeWaitsForTheVoice) {
  const AdvanceCase& c = GetParam();
  video_.pictures["SY00001A.wav"] = frameworktest::MemoryPicture{1, 1, {0}};
  ScriptContext context;
  // Command 26 serves as the marker: the frame on which it first runs shows when the message let
  // the script go on.
  LoadMain(context, "expr s15 \"SY00001A.wav\" =\ncommand 0\ncommand 26\nstop\n");
  Scene scene(context);
  Records().message->autoMode = 1;
  Records().config->autoSpeed = 0;
  Records().config->characterVoiceOn[0] = c.switchOff == 0 ? 0 : 1;
  // Well past the 120 frames of the silent case, so the wait can finish before the pump ends the
  // loop.
  video_.pumpFailsAfter = 300;
  EXPECT_EQ(RunScenarioLoop(context, scene), 0);
  ASSERT_EQ(FramesOf(0).size(), 1u);
  ASSERT_FALSE(FramesOf(26).empty());
  EXPECT_EQ(FramesOf(26)[0] - FramesOf(0)[0], c.frames);
}

INSTANTIATE_TEST_SUITE_P(Switches, VoiceAdvanceTest, ::testing::Values(AdvanceCase{-1, 1}, AdvanceCase{0, 120}));

TEST_F(MessageWindowTest, BacklogKeepsBoundedCopiesOfLongFields) {
  ScriptContext context;
  // Register 506 and flag 303 come back below as the record's font size and centring.
  LoadMain(context, "expr r506 20 =\nexpr f303 1 =\ncommand 0\nstop\n");
  Scene scene(context);
  // Nineteen bytes and a double-byte character: the character does not fit.
  const std::string speaker = std::string(19, 'S') + "\x82\xa0";
  const std::string voice = std::string(20, 'V');
  // The character would fill bytes 199 and 200. It does not fit and is dropped whole, and the copy
  // ends there, so none of the 60 letters after it is logged.
  const std::string text = std::string(198, 'T') + "\x82\xa0" + std::string(60, 'U');
  ASSERT_EQ(context.SetString(kScriptString, kSpeakerSlot, speaker.c_str()), 1);
  ASSERT_EQ(context.SetString(kScriptString, kVoiceFileSlot, voice.c_str()), 1);
  ASSERT_EQ(context.SetString(kScriptString, kMessageTextSlot, text.c_str()), 1);
  RunFirstCommand(context, scene);
  std::string logged;
  const BacklogExtra extra = NewestExtra(scene, &logged);
  // Comparing the full array includes the closing zero byte: 19 letters and the zero fill the
  // speaker field.
  EXPECT_EQ(std::string(extra.speaker, sizeof extra.speaker), std::string(19, 'S') + '\0');
  // The voice field is filled to its last byte and has no closing zero, so it must be read with
  // its size and not as a C string.
  EXPECT_EQ(std::string(extra.voice, sizeof extra.voice), std::string(16, 'V'));
  EXPECT_EQ(extra.fontSize, 20);
  EXPECT_EQ(extra.centred, 1);
  EXPECT_EQ(logged, std::string(198, 'T'));
}

// The flags are script lines run before the message; setting flag 305 there keeps it out of the
// backlog.
struct LogCase {
  int32_t loadChosen;
  const char* flags;
  bool logged;
};

class MessageLogTest : public MessageWindowTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(MessageLogTest, LoggedUnlessJustLoadedOrUnlogged) {
  const LogCase& c = GetParam();
  ScriptContext context;
  LoadMain(context, std::string(c.flags) + "expr s1 \"shown\" =\ncommand 0\nstop\n");
  Scene scene(context);
  Records().state->loadChosen = c.loadChosen;
  RunFirstCommand(context, scene);
  uint32_t count = 0;
  ASSERT_EQ(scene.backlog.GetCount(&count), 1);
  EXPECT_EQ(count, c.logged ? 1u : 0u);
  EXPECT_EQ(services_.texts.back(), "shown");
  // The command clears loadChosen, so it holds back the log entry of one message and not of those
  // that follow.
  EXPECT_EQ(Records().state->loadChosen, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageLogTest,
                         ::testing::Values(LogCase{0, "", true}, LogCase{1, "", false},
                                           LogCase{0, "expr f305 1 =\n", false}));

}  // namespace
