// The modal dialogs over in-memory services: their boxes and zoom, buttons
// under the mouse, the answers by mouse and keys, the quit confirmation
// inside a question, a frame pump that fails while a dialog is open, and the
// voices of each phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/system/dialogs.h"
#include "tests/game/system/dialog_test_scene.h"

// Runs the blocking dialogs against scripted input, with one scripted reader standing behind all
// three input entries. A test fills input_.polls, calls a dialog, and then compares its answer
// with the pauses, voices, raised signals and main state it left behind. What exists only while a
// dialog is open is caught by the onUpdate hook during a frame. The tables run their rows on one
// fixture, so a row first resets the records it is going to compare; otherwise it would see what
// the row before it left.
InputEntries InputStateEntries() {
  return {dialogtest::scriptedInput, dialogtest::scriptedInput, dialogtest::scriptedInput};
}

namespace dialogtest {
namespace {

// The look is in the high part of a cell and the button's row in the low part, so adding 1 moves
// to the second button: a pressed No is 0x300 + 1 = 0x301.
constexpr int kNormalCell = 0x000, kLitCell = 0x100, kPressedCell = 0x300;

TEST_F(DialogTest, QuitBoxZoomsInAtItsPlaceAndItsButtonsFollowTheMouse) {
  // Three polls give no answer and the fourth does. Esc comes with the mouse over nothing, so the
  // pressed look on No can only come from the key.
  input_.polls = {At(kOverYes), At(kOverNo), At(kOverNothing), KeyAt(kOverNothing, kEscKey)};
  struct Look {
    int frame, yes, no;
  };
  std::vector<Look> looks;
  // The layers are gone once the dialog returns, so both buttons are sampled during each frame.
  // looks[i] therefore belongs to frame i + 1: 0 to 9 are the zoom, 10 to 12 the polls without an
  // answer, 13 the pressed look.
  video_.onUpdate = [&] {
    looks.push_back({video_.frames, CellAt("FRM_ENDCHFRAME", 63 + 5, 75 + 5), CellAt("FRM_ENDCHFRAME", 219 + 5, 75 + 5)});
  };
  EXPECT_EQ(ConfirmQuit(scene_, context_), 0);

  // Ten frames of zoom, then one frame per poll without an answer.
  ASSERT_GE(looks.size(), 15u);
  // The zoom reads no input: its ten frames use up none of the four polls.
  EXPECT_EQ(input_.pollCount, 4);
  // Matches the three polls without an answer, not the number of frames.
  EXPECT_EQ(scene_.fadeSteps, 3);
  EXPECT_EQ(std::vector<float>(video_.scales.begin(), video_.scales.begin() + 10),
            (std::vector<float>{55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
  // The first poll is already over Yes, but it is read only after the zoom, so nothing lights up
  // before frame 11.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(looks[i].yes, kNormalCell) << i;
  EXPECT_EQ(looks[10].yes, kLitCell);
  EXPECT_EQ(looks[10].no, kNormalCell + 1);  // row 1: the second button
  EXPECT_EQ(looks[11].yes, kNormalCell);
  EXPECT_EQ(looks[11].no, kLitCell + 1);
  EXPECT_EQ(looks[12].no, kNormalCell + 1);
  EXPECT_EQ(looks[13].no, kPressedCell + 1);  // Esc shows No pressed

  EXPECT_EQ(text_.texts, std::vector<std::string>{"ゲームを終了します。\nよろしいですか？"});
  EXPECT_EQ(text_.colours, std::vector<uint32_t>{0xFFFFFF});
  EXPECT_EQ(text_.shadowColours, std::vector<uint32_t>{0x404040});
  EXPECT_EQ(text_.fontSizes.back(), 24);
  EXPECT_EQ(video_.LiveSurfaces(), 0u);  // every layer and the map released
}

TEST_F(DialogTest, QuitBoxLayersSitWhereTheLookPutsThem) {
  input_.polls = {KeyAt(kOverNothing, kEscKey)};
  std::map<std::string, LayerInfo> seen;
  video_.onUpdate = [&] {
    // Frame 10 is the last of the opening zoom, where the box has reached its full size and alpha.
    // Later frames may already belong to the closing.
    if (video_.frames != 10) return;
    for (const char* name : {"FRM_ENDCHBASE", "FRM_ENDCHFRAME", "FRM_ENDCHCOLOR", "FRM_ENDCHTEXT"}) {
      LayerInfo info{};
      if (video_.GetLayerInfoByName(name, &info) == 0) seen[name] = info;
    }
  };
  EXPECT_EQ(ConfirmQuit(scene_, context_), 0);
  // Stops here if a layer was not found, because seen[...] below would quietly insert an empty
  // entry for a missing name.
  ASSERT_EQ(seen.size(), 4u);
  const LayerInfo& base = seen["FRM_ENDCHBASE"];
  EXPECT_EQ(base.number, 0xffff33);
  EXPECT_EQ(base.position[0], 190.0f);
  EXPECT_EQ(base.position[1], 206.0f);
  EXPECT_EQ(base.alpha, 255);
  // Children are placed relative to the base: the colour layer at (12, 6) appears at 190 + 12 =
  // 202 and 206 + 6 = 212 on the screen.
  const struct {
    const char* name;
    int32_t number;
    float x, y;
  } children[] = {{"FRM_ENDCHFRAME", 0xffff35, 0, 0}, {"FRM_ENDCHCOLOR", 0xffff34, 12, 6}, {"FRM_ENDCHTEXT", 0xffff36, 18, 12}};
  for (const auto& child : children) {
    const LayerInfo& info = seen[child.name];
    EXPECT_EQ(info.number, child.number) << child.name;
    EXPECT_EQ(info.parent, base.number) << child.name;
    EXPECT_EQ(info.position[0], child.x) << child.name;
    EXPECT_EQ(info.position[1], child.y) << child.name;
  }
  // 204 is four fifths of 255, so the colour panel lets the picture behind it show through.
  EXPECT_EQ(seen["FRM_ENDCHCOLOR"].alpha, 204);
}

TEST_F(DialogTest, QuitAnswersByButtonsAndKeys) {
  // The opening voice has to be found, or the check after a No that it is no longer playing would
  // prove nothing.
  AddFound("SY03508B.wav");
  const struct {
    const char* name;
    std::vector<PolledInput> polls;
    int answer;
    // Each pressed look pauses for 150. Choosing No with the left button or Enter adds a pause of
    // 300, while Esc and the right button close without it. Enter over neither button uses up a
    // poll but causes no pause.
    std::vector<uint32_t> sleeps;
  } cases[] = {
      {"left over No", {LeftAt(kOverNo)}, 0, {150, 300}},
      {"Enter over No", {KeyAt(kOverNo, kEnterKey)}, 0, {150, 300}},
      {"Esc over Yes", {KeyAt(kOverYes, kEscKey)}, 0, {150}},
      {"right anywhere", {RightAt(kOverNothing)}, 0, {150}},
      {"Enter over neither, then Esc", {KeyAt(kOverNothing, kEnterKey), KeyAt(kOverNothing, kEscKey)}, 0, {150}},
      {"left over Yes", {LeftAt(kOverYes)}, 1, {150}},
      {"Enter over Yes", {KeyAt(kOverYes, kEnterKey)}, 1, {150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A Yes leaves kMainStateLeave behind, so the next row needs the title phase put back. The
    // phase also decides which voices are used.
    Records().state->mainState = kMainStateTitle;
    input_.polls.assign(c.polls.begin(), c.polls.end());
    input_.pollCount = 0;
    timer_.sleeps.clear();
    signal_.raised.clear();
    scene_.farewells.clear();

    EXPECT_EQ(ConfirmQuit(scene_, context_), c.answer);
    // Every scripted poll must be read: fewer would mean an earlier input had answered, more that
    // the last one had not.
    EXPECT_EQ(input_.pollCount, int(c.polls.size()));
    EXPECT_EQ(timer_.sleeps, c.sleeps);
    // Only Yes has effects outside the box: the farewell voice, signal 1 and the change of main
    // state. No must leave all three alone.
    if (c.answer) {
      EXPECT_EQ(scene_.farewells, std::vector<std::string>{"SY03509B.wav"});
      EXPECT_EQ(signal_.raised, std::vector<uint32_t>{1});
      EXPECT_EQ(Records().state->mainState, kMainStateLeave);
    } else {
      EXPECT_TRUE(scene_.farewells.empty());
      EXPECT_TRUE(signal_.raised.empty());
      EXPECT_EQ(Records().state->mainState, kMainStateTitle);
      EXPECT_NE(scene_.SystemVoice().GetState(), kAudioPlaying);  // the opening voice was stopped
    }
    EXPECT_EQ(video_.LiveSurfaces(), 0u);
  }
}

TEST_F(DialogTest, QuestionAndNoticeAnswers) {
  enum Dialog { kQuestion, kNotice };
  const struct {
    const char* name;
    Dialog dialog;
    std::vector<PolledInput> polls;
    int answer;
    // The question has no extra pause of 300 after No, unlike the quit box, so a count of presses
    // is enough to describe its sleeps.
    size_t presses;  // pressed looks, each with its pause
  } cases[] = {
      {"question: Enter over Yes", kQuestion, {KeyAt(kOverYes, kEnterKey)}, 1, 1},
      {"question: left over No", kQuestion, {LeftAt(kOverNo)}, 0, 1},
      {"question: Esc over Yes", kQuestion, {KeyAt(kOverYes, kEscKey)}, 0, 1},
      {"question: right anywhere", kQuestion, {RightAt(kOverNothing)}, 0, 1},
      {"question: Enter over neither does nothing",
       kQuestion,
       {KeyAt(kOverNothing, kEnterKey), LeftAt(kOverYes)},
       1,
       1},
      {"notice: Esc, right and Enter elsewhere do nothing",
       kNotice,
       {KeyAt(kOverOk, kEscKey), RightAt(kOverOk), KeyAt(kOverNothing, kEnterKey), KeyAt(kOverOk, kEnterKey)},
       1,
       1},
      {"notice: left over OK", kNotice, {LeftAt(kOverOk)}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input_.polls.assign(c.polls.begin(), c.polls.end());
    input_.pollCount = 0;
    timer_.sleeps.clear();
    // The last argument of ConfirmDialog is the voice flag; with 0 the question stays silent,
    // which is checked once after the loop.
    const int answer = c.dialog == kQuestion ? ConfirmDialog(scene_, "上書きしますか？", context_, 0)
                                             : NoticeDialog(scene_, "保存しました。", context_);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(input_.pollCount, int(c.polls.size()));
    EXPECT_EQ(timer_.sleeps, std::vector<uint32_t>(c.presses, 150));
    // A Yes here confirms only the question; the farewell belongs to leaving the game.
    EXPECT_TRUE(scene_.farewells.empty());
    EXPECT_EQ(video_.LiveSurfaces(), 0u);
  }
  // The requests are not cleared between rows, so this one search covers every dialog opened
  // above.
  EXPECT_TRUE(video_.requests.end() == std::find_if(video_.requests.begin(), video_.requests.end(),
                                                     [](const std::string& r) { return r.find(".wav") != r.npos; }))
      << "no voice without the flag";
}

TEST_F(DialogTest, NoticeFrameIsTheFourthPictureUnderTheFirstOnesMask) {
  input_.polls = {LeftAt(kOverOk)};
  EXPECT_EQ(NoticeDialog(scene_, "保存しました。", context_), 1);
  EXPECT_TRUE(Requested("fr_co004.MCG"));
  EXPECT_TRUE(Requested("fr_co001.ACD"));
  // Only the mask is borrowed from the first frame; its own picture must not be loaded.
  EXPECT_FALSE(Requested("fr_co001.MCG"));
}

TEST_F(DialogTest, QuitInsideAQuestionComesBackOrEndsIt) {
  AddFound("SY03508B.wav");
  const struct {
    const char* name;
    std::set<int> closeAt;
    std::vector<PolledInput> polls;
    int answer;
    // In the first row No in the quit box gives 150 and 300, then Yes in the reopened question
    // gives 150. In the second the only pause is the quit box's Yes: the question ends without a
    // pressed look.
    std::vector<uint32_t> sleeps;
  } cases[] = {
      // F12, No in the quit box, then Yes in the question again.
      {"F12 then No", {}, {KeyAt(kOverNothing, kF12Key), LeftAt(kOverNo), KeyAt(kOverYes, kEnterKey)}, 1, {150, 300, 150}},
      // The close box, then Yes in the quit box: the question is not confirmed.
      {"close box then Yes", {1}, {At(kOverYes), LeftAt(kOverYes)}, 0, {150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records().state->mainState = kMainStateTitle;
    input_.polls.assign(c.polls.begin(), c.polls.end());
    signal_.closeAt = c.closeAt;
    // closeAt is matched against this counter, so it has to start from zero in each row.
    signal_.polls = 0;
    timer_.sleeps.clear();
    scene_.farewells.clear();
    std::vector<int> quitFrames;
    // Set anew in each row because it writes to that row's own quitFrames. It notes the frames in
    // which the quit box's base layer exists.
    video_.onUpdate = [&] {
      LayerInfo info{};
      if (video_.GetLayerInfoByName("FRM_ENDCHBASE", &info) == 0) quitFrames.push_back(video_.frames);
    };
    // The checks below use frame numbers and scale positions counted from the start of this
    // dialog.
    video_.frames = 0;
    video_.scales.clear();

    EXPECT_EQ(ConfirmDialog(scene_, "上書きしますか？", context_, 0), c.answer);
    EXPECT_EQ(timer_.sleeps, c.sleeps);
    EXPECT_TRUE(Requested("SY03508B.wav")) << "the quit box speaks";
    // The question zooms away before the quit box opens.
    ASSERT_FALSE(quitFrames.empty());
    // Ten frames open the question and eleven close it, so the quit box is first seen in frame 22.
    // An earlier number would mean that both boxes were on screen together.
    EXPECT_EQ(quitFrames.front(), 10 + 11 + 1);
    // The closing scales start at index 11, since the opening records one more entry after its ten
    // steps. They run from 95 down to 50 and end with 0.
    EXPECT_EQ(std::vector<float>(video_.scales.begin() + 11, video_.scales.begin() + 22),
              (std::vector<float>{95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 0}));
    // Zooms in: the question, the quit box, and the question again after No.
    int openings = 0;
    for (size_t i = 0; i + 1 < video_.scales.size(); ++i) {
      // Only an opening has 55 followed by 60; a closing passes the same values the other way
      // round, 60 and then 55.
      openings += video_.scales[i] == 55.0f && video_.scales[i + 1] == 60.0f ? 1 : 0;
    }
    // An answer of 1 means the quit was refused and the question opened again, giving three
    // openings. After Yes in the quit box it stays closed, giving two.
    EXPECT_EQ(openings, c.answer ? 3 : 2);
    if (c.answer) {
      EXPECT_TRUE(scene_.farewells.empty());
    } else {
      EXPECT_EQ(scene_.farewells, std::vector<std::string>{"SY03509B.wav"});
      EXPECT_EQ(Records().state->mainState, kMainStateLeave);
    }
    EXPECT_EQ(video_.LiveSurfaces(), 0u);
  }
}

// While the program ends the quit box counts as Yes, and the question and
// the notice are never confirmed, even with the mouse over Yes or OK.
TEST_F(DialogTest, AFailedFramePumpEndsEveryDialog) {
  enum Dialog { kQuit, kQuestion, kNotice };
  const struct {
    const char* name;
    Dialog dialog;
    // The number of frames that succeed before the pump fails. The zoom takes ten, so 10 fails the
    // first frame of the loop, 11 the frame showing the pressed button and 12 the first closing
    // frame. In that last case even a Yes already chosen is turned into 0.
    int failsAfter;
    int answer;
  } cases[] = {
      {"quit during the zoom", kQuit, 3, 1},
      {"quit in its loop", kQuit, 10, 1},
      {"question over Yes", kQuestion, 10, 0},
      {"question while Yes is pressed", kQuestion, 11, 0},
      {"question while it closes after Yes", kQuestion, 12, 0},
      {"notice over OK", kNotice, 10, 0},
      {"notice while OK is pressed", kNotice, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records().state->mainState = kMainStateTitle;
    signal_.raised.clear();
    scene_.farewells.clear();
    // pumpFailsAfter is compared with this running count, so frames from the row before would make
    // the pump fail too early.
    video_.frames = 0;
    video_.pumpFailsAfter = c.failsAfter;
    const int32_t* over = c.dialog == kNotice ? kOverOk : kOverYes;
    // Over the button at the first poll; pressed at the second.
    input_.polls = {At(over), LeftAt(over)};
    // Neither possible answer, so a dialog that was not run cannot pass.
    int answer = -1;
    switch (c.dialog) {
      case kQuit: answer = ConfirmQuit(scene_, context_); break;
      case kQuestion: answer = ConfirmDialog(scene_, "上書きしますか？", context_, 1); break;
      case kNotice: answer = NoticeDialog(scene_, "保存しました。", context_); break;
    }
    EXPECT_EQ(answer, c.answer);
    // The quit box goes through the whole leaving sequence even if the pump failed during its
    // zoom. The question and the notice only give up and leave the main state as it was.
    if (c.dialog == kQuit) {
      EXPECT_EQ(scene_.farewells.size(), 1u);
      EXPECT_EQ(signal_.raised, std::vector<uint32_t>{1});
      EXPECT_EQ(Records().state->mainState, kMainStateLeave);
    } else {
      EXPECT_TRUE(scene_.farewells.empty());
      EXPECT_EQ(Records().state->mainState, kMainStateTitle);
    }
    EXPECT_EQ(video_.LiveSurfaces(), 0u);
  }
}

TEST_F(DialogTest, VoicesOfEachPhase) {
  // The rows show which source wins. In the title phase lastHeroine 7 has its own words even with
  // flag 150 set. In a scenario the highest register decides, 108 with 9 over 103 with 4, and flag
  // 2104 switches that heroine to another set. A replayHeroine of 11 overrides the registers.
  const struct {
    const char* name;
    int32_t mainState, showLogos, lastHeroine, replayHeroine;
    std::vector<uint32_t> flags;                       // set in the context
    std::vector<std::pair<uint32_t, int32_t>> values;  // heroine registers
    const char* opening;
    const char* farewell;
    const char* question;
  } cases[] = {
      {"title, nobody unlocked", 1, 0, 0, 0, {}, {}, "SY03508B.wav", "SY03509B.wav", "SY03510B.wav"},
      {"title, last heroine", 1, 0, 7, 0, {150}, {}, "SY02332G.wav", "SY02333G.wav", "SY02334G.wav"},
      // Unlock flags refresh the words unless the logos are to run.
      {"title, one unlocked by flag", 1, 0, 0, 0, {150}, {}, "SY03633E.wav", "SY03634E.wav", "SY03635E.wav"},
      {"title, flag ignored with logos", 1, 1, 0, 0, {150}, {}, "SY03508B.wav", "SY03509B.wav", "SY03510B.wav"},
      {"scenario, eighth on top, flags clear", 2, 0, 0, 0, {}, {{108, 9}, {103, 4}},
       "SY01830H.wav", "SY01832H.wav", "SY01834H.wav"},
      {"scenario, eighth on top, a route flag", 2, 0, 0, 0, {2104}, {{108, 9}},
       "SY01829H.wav", "SY01831H.wav", "SY01833H.wav"},
      {"scenario, replay", 2, 0, 0, 11, {}, {{108, 9}}, "SY01906K.wav", "SY01907K.wav", "SY01908K.wav"},
  };
  // The game's scripts declare flags past the route flags.
  AddScript("declare.mes", "statement declare 4096 1024\nstop\n");
  AddFound("declare.mes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context per row keeps flags and registers from carrying over.
    ScriptContext context;
    int32_t command = 0;
    ASSERT_EQ(context.LoadFile("declare.mes"), 1);
    // The declare statement has to run before the flags are set: flag 2104 fits in the 4096 it
    // declares.
    context.StepToCommand(&command);
    for (uint32_t flag : c.flags) context.SetInt(kScriptFlag, flag, 1);
    for (const auto& [reg, value] : c.values) context.SetInt(kScriptRegister, reg, value);
    // The records outlive the context, so they are put back by hand; nothing an earlier row stored
    // in them may choose this row's voices.
    GameRecords& records = Records();
    *records.persistent = {};
    records.state->showLogos = c.showLogos;
    records.message->lastHeroine = c.lastHeroine;
    records.state->replayHeroine = c.replayHeroine;
    for (const char* voice : {c.opening, c.farewell, c.question}) AddFound(voice);

    records.state->mainState = c.mainState;
    video_.requests.clear();
    scene_.farewells.clear();
    input_.polls = {KeyAt(kOverYes, kEnterKey)};
    EXPECT_EQ(ConfirmQuit(scene_, context), 1);
    EXPECT_TRUE(Requested(c.opening));
    EXPECT_EQ(scene_.farewells, std::vector<std::string>{c.farewell});
    // Audio layer 1000 still exists after the dialog has returned, and its volume is 70.
    EXPECT_EQ(audio_.Find(1000)->volume, 70);

    // The Yes above changed the main state to leaving, so the phase is restored before the
    // question picks its voice.
    records.state->mainState = c.mainState;
    // Cleared so that the voice found below was asked for by the question and not by the quit box.
    video_.requests.clear();
    input_.polls = {KeyAt(kOverNo, kEnterKey)};
    EXPECT_EQ(ConfirmDialog(scene_, "上書きしますか？", context, 1), 0);
    EXPECT_TRUE(Requested(c.question));
    EXPECT_EQ(scene_.SystemVoice().GetState(), kAudioStopped);
  }
}

TEST_F(DialogTest, SystemMessageBoxAnswers) {
  // With one button YES moves from x 360 to 390, and the place where NO would be no longer
  // answers.
  constexpr int32_t kYes[2] = {360, 280}, kLoneYes[2] = {390, 280}, kNo[2] = {460, 280};
  const struct {
    const char* name;
    int twoButtons;
    std::vector<PolledInput> polls;
    // 1 << 30 is far more frames than a row draws, so the pump does not fail. With 0 the very
    // first frame fails, yet one poll is expected, because input is read before the frame.
    int failsAfter;
    // YES gives 1, NO gives 2, and Esc with two buttons gives 0. With one button the right button
    // counts as YES.
    int answer;
  } cases[] = {
      {"left over YES", 1, {At(kNo), LeftAt(kYes)}, 1 << 30, 1},
      {"Space over NO", 1, {KeyAt(kNo, 32)}, 1 << 30, 2},
      {"Enter elsewhere, then Esc", 1, {KeyAt(kOverNothing, kEnterKey), KeyAt(kOverNothing, kEscKey)}, 1 << 30, 0},
      {"right with one button", 0, {RightAt(kOverNothing)}, 1 << 30, 1},
      {"NO hidden with one button", 0, {LeftAt(kNo), KeyAt(kLoneYes, kEnterKey)}, 1 << 30, 1},
      {"failed pump", 1, {At(kYes)}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input_.polls.assign(c.polls.begin(), c.polls.end());
    input_.pollCount = 0;
    video_.frames = 0;
    video_.pumpFailsAfter = c.failsAfter;
    EXPECT_EQ(SystemMessageBox("テスト", c.twoButtons), c.answer);
    EXPECT_EQ(input_.pollCount, int(c.polls.size()));
    EXPECT_EQ(video_.LiveSurfaces(), 0u);
  }
}

}  // namespace
}  // namespace dialogtest
