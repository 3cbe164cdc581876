/*
 * Ends a playthrough: depending on the ending kind it only fades to the title, or records the
 * ending, runs the credits and shows the grade. The grade comes from script registers, and
 * GradeScreen then moves through its states frame by frame: icons, turning cards and, for nine
 * cards, a revealed picture with an animation. Input goes through Press, which completes the
 * current state at once. A 0 from a fade, a quit question, the credits or the frame pump is passed
 * straight up to end the program.
 */
#include "game/screens/game_ending.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/scenario/scene_presets.h"
#include "game/screens/ending_credits.h"
#include "game/screens/ending_fades.h"
#include "game/screens/final_grade.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/audio_channels.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"

namespace {

constexpr int32_t kCapturedOrderIndex = 1;
constexpr int32_t kGradeOrderIndex = 0;
constexpr int32_t kFadeStep = 5;
constexpr int32_t kMusicChannel = 1;
constexpr char kGradeMusic[] = "BGM_03.mp2";
constexpr int32_t kIconSize = 28;
constexpr int32_t kHeartRow = 28, kStarRow = 0;
constexpr int32_t kCardWidth = 200, kCardHeight = 150;
// Columns of the card sheet, where row k holds card k's gold face, face and back.
constexpr int32_t kGoldColumn = 0, kFaceColumn = 200, kBackColumn = 400;
constexpr int32_t kPlateX = 492, kPlateY = 540, kPlateWidth = 272, kPlateHeight = 32;
constexpr int32_t kRevealX = 16, kRevealY = 72, kRevealWidth = 600, kRevealHeight = 450;
constexpr int32_t kAnimationX = 16, kAnimationY = 232;
constexpr int32_t kAnimationFrames = 12;
constexpr uint32_t kAnimationTickMs = 51;

const char* const kCardNames[kGradeCards] = {"FRM_GRADBASE01", "FRM_GRADBASE02", "FRM_GRADBASE03",
                                             "FRM_GRADBASE04", "FRM_GRADBASE05", "FRM_GRADBASE06",
                                             "FRM_GRADBASE07", "FRM_GRADBASE08", "FRM_GRADBASE09"};

int32_t Flag(ScriptContext& context, uint32_t index) {
  // Starts at 0, so a read that writes nothing counts as an unset flag.
  int32_t value = 0;
  context.GetInt(kScriptFlag, index, &value);
  return value;
}

int32_t Register(ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetInt(kScriptRegister, index, &value);
  return value;
}

bool Dismissed(const _INPUTSTATE& input) {
  return input.WasReleased(kInputLeftButton) || input.WasReleased(kInputRightButton) ||
         input.WasReleased(kInputEnter) || input.WasReleased(kInputEsc);
}

// The ending flags name the heroine and join her unlock.
void RecordEnding(ScriptContext& context) {
  GameRecords& records = Records();
  int32_t reached[kEndingHeroines] = {};
  for (int32_t i = 0; i < kEndingHeroines; ++i) {
    reached[i] = Flag(context, kFirstEndingFlag + uint32_t(i));
    int32_t& unlock = records.persistent->word[i];
    // Combined with OR, so an unlock from an earlier game survives a playthrough that did not
    // reach this heroine. The merged value also goes back to the script's flag.
    unlock |= reached[i];
    context.SetInt(kScriptFlag, kFirstUnlockFlag + uint32_t(i), unlock);
  }
  // With no ending flag set, the previous heroine stays.
  records.message->lastHeroine = LastHeroineOf(reached, records.message->lastHeroine);
}

FinalGrade ReadGrade(ScriptContext& context) {
  int32_t rows = 0;
  for (int32_t i = 1; i <= kGradeStaffRows; ++i) {
    int32_t parameters[3];
    for (int32_t k = 0; k < 3; ++k) {
      // Row 1 reads registers 117, 132 and 147: the rows lie side by side and the parameters 15
      // apart.
      parameters[k] = Register(context, kFirstStaffRegister + uint32_t(i + 15 * k));
    }
    if (StaffRowEarnsHeart(parameters)) ++rows;
  }
  return GradeFor(rows, Register(context, kStoreValueRegister), Register(context, kStarCounterRegister));
}

class GradeScreen {
 public:
  GradeScreen(ScriptContext& context, Scene& scene, FinalGrade grade)
      : context_(context), scene_(scene), grade_(grade) {}
  // 1 after the player's last input, 0 when the program is to end.
  int Run();

 private:
  // Run and Press both move these forward, never back. With fewer than nine cards kTogether is the
  // last stop and waits for input; nine cards go on through kReveal and kAnimation to kWaiting.
  enum class State { kIcons, kCards, kTogether, kReveal, kAnimation, kWaiting, kDone };

  int Build();
  int WaitForFanfare();
  void DrawIcons(int32_t icon, int32_t frame);
  void CompleteIcons();
  void StepCards();
  void CardsFaceUp();
  void ShowPlate();
  void StepTogether();
  void Reveal();
  void Press();
  void Play(const char* sound);
  void DrawCardSide(int32_t k, int32_t column);

  ScriptContext& context_;
  Scene& scene_;
  FinalGrade grade_;
  State state_ = State::kIcons;
  GradeIcons icons_;
  // Only the first grade_.cards of these are stepped; the others keep showing their backs.
  GradeCardTurn cards_[kGradeCards];
  GoldTurn gold_;
  int32_t animationFrame_ = 0;
  // Clock value of the last tick, shared by the icons and the animation.
  uint32_t last_ = 0;

  _FILELAYER hearts_{kIconSize * kGradeIcons, kIconSize, 160001, "FRM_GRADHEART"};
  _FILELAYER stars_{kIconSize * kGradeIcons, kIconSize, 160002, "FRM_GRADSTAR"};
  _FILELAYER card_[kGradeCards] = {
      {kCardWidth, kCardHeight, 160101, kCardNames[0]}, {kCardWidth, kCardHeight, 160102, kCardNames[1]},
      {kCardWidth, kCardHeight, 160103, kCardNames[2]}, {kCardWidth, kCardHeight, 160104, kCardNames[3]},
      {kCardWidth, kCardHeight, 160105, kCardNames[4]}, {kCardWidth, kCardHeight, 160106, kCardNames[5]},
      {kCardWidth, kCardHeight, 160107, kCardNames[6]}, {kCardWidth, kCardHeight, 160108, kCardNames[7]},
      {kCardWidth, kCardHeight, 160109, kCardNames[8]}};
  _FILESURFACE iconSheet_{"fr_gr002"};
  _FILESURFACE cardSheet_{"fr_gr003"};
};

void GradeScreen::Play(const char* sound) {
  PlayAfresh(scene_.sound.System(), sound);
}

void GradeScreen::DrawCardSide(int32_t k, int32_t column) {
  card_[k].GetSurface().Blit(0, 0, kCardWidth, kCardHeight, &cardSheet_, column, kCardHeight * k);
}

int GradeScreen::Build() {
  // Cleared to transparent, so the places of icons not yet earned or drawn show the picture
  // behind.
  hearts_.GetSurface().SetAlphaAll(0);
  stars_.GetSurface().SetAlphaAll(0);
  hearts_.SetPosition(637, 405);
  stars_.SetPosition(637, 491);
  hearts_.Show(1);
  stars_.Show(1);
  for (int32_t k = 0; k < kGradeCards; ++k) {
    const GradeCardPlace place = GradeCardAt(k);
    StartGradeCard(&cards_[k], k);
    DrawCardSide(k, kBackColumn);
    card_[k].SetPosition(float(place.x), float(place.y));
    card_[k].Show(1);
  }
  TempLayer& temp = scene_.tempLayer;
  temp.SetOrder(kGradeOrderIndex);
  temp.Show(255);
  temp.Load(0, "fr_gr001");
  temp.Layer().GetSurface().LoadMca("fr_gr006.MCA");
  // The fade runs only after every layer is placed and drawn.
  if (!FadeOutCurrent(scene_, kFadeStep)) return 0;
  return ConfirmPendingQuit(context_, scene_);
}

// Plays the fanfare to its end or until the player dismisses it. Returns 0 only when the frame
// pump fails; a close request also returns 1.
int GradeScreen::WaitForFanfare() {
  _AUDIOCHANNEL& system = scene_.sound.System();
  system.SetVolume(Records().config->effectsVolume);
  Play("SYS_SE12.wav");
  _INPUTSTATE& input = scene_.inputRecord;
  while (system.GetState() == kAudioPlaying) {
    input.Poll();
    if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12) || Records().state->closePending) {
      // The quit question is not asked here: the request is left in closePending and the fanfare
      // ends early.
      Records().state->closePending = 1;
      break;
    }
    if (Dismissed(input)) break;
    if (!PumpFrame(0)) return 0;
  }
  system.Command(kAudioStop);
  return 1;
}

void GradeScreen::DrawIcons(int32_t icon, int32_t frame) {
  const int32_t x = kIconSize * icon, column = kIconSize * frame;
  // Each row checks its own count, so one loop serves both: with 2 hearts and 4 stars, icons 2 and
  // 3 draw stars only. Icon 2 at frame 3 goes to x = 56 from column 84.
  if (icon < grade_.hearts) hearts_.GetSurface().Blit(x, 0, kIconSize, kIconSize, &iconSheet_, column, kHeartRow);
  if (icon < grade_.stars) stars_.GetSurface().Blit(x, 0, kIconSize, kIconSize, &iconSheet_, column, kStarRow);
}

void GradeScreen::CompleteIcons() {
  // The last frame is the finished icon. Icons beyond a row's count are skipped by DrawIcons.
  for (int32_t i = 0; i < kGradeIcons; ++i) DrawIcons(i, kGradeIconFrames - 1);
  state_ = State::kCards;
}

// Ends the card turning, whether it ran out or was cut short. Plates are stacked 32 high in grade
// order, so grade 9 is read from y = 256.
void GradeScreen::ShowPlate() {
  scene_.tempLayer.Layer().GetSurface().LoadImageRect(kPlateX, kPlateY, kPlateWidth, kPlateHeight, "fr_gr005", 0,
                                                      kPlateHeight * (grade_.cards - 1));
  Play(grade_.cards < 5 ? "SYS_SE16.wav" : "SYS_SE15.wav");
  state_ = State::kTogether;
}

void GradeScreen::StepCards() {
  bool allUp = true;
  for (int32_t k = 0; k < grade_.cards; ++k) {
    GradeCardTurn& card = cards_[k];
    // The side is swapped only in the frame where the card passes its edge, when it is too thin
    // for the change to show. The rotation below is set every frame.
    if (StepGradeCard(&card)) DrawCardSide(k, card.FaceShown() ? kFaceColumn : kBackColumn);
    card_[k].SetRotation(kCardWidth / 2, kCardHeight / 2, 0, 0, card.angle, 0);
    // For nine cards only the first eight are checked, for eight or fewer all of them.
    if (k < GradeCardsToReveal(grade_.cards) && !card.Faceup()) allUp = false;
  }
  if (allUp) ShowPlate();
}

void GradeScreen::CardsFaceUp() {
  for (int32_t k = 0; k < grade_.cards; ++k) {
    // Puts the turn state at its end as well as the picture, so card state and layer agree.
    ShowGradeCardFace(&cards_[k]);
    DrawCardSide(k, kFaceColumn);
    card_[k].SetRotation(kCardWidth / 2, kCardHeight / 2, 0, 0, 0, 0);
  }
  ShowPlate();
}

void GradeScreen::StepTogether() {
  // Fewer than nine cards have no gold turn; the state holds until the player's input.
  if (grade_.cards != kGradeCards) return;
  // One turn drives all nine cards, which keeps them in step.
  const bool changed = StepGoldTurn(&gold_);
  for (int32_t k = 0; k < kGradeCards; ++k) {
    // The first change shows the back, the second the gold face.
    if (changed) DrawCardSide(k, gold_.gold ? kGoldColumn : kBackColumn);
    card_[k].SetRotation(kCardWidth / 2, kCardHeight / 2, 0, 0, gold_.angle, 0);
  }
  if (gold_.done) state_ = State::kReveal;
}

void GradeScreen::Reveal() {
  // The picture covers exactly the card grid: 3 * 200 by 3 * 150 from 16, 72. It is loaded before
  // the card layers are hidden, so no gap opens between them.
  scene_.tempLayer.Layer().GetSurface().LoadImageRect(kRevealX, kRevealY, kRevealWidth, kRevealHeight, "fr_gr004", 0,
                                                      0);
  for (_FILELAYER& card : card_) card.Show(0);
}

// The player's input hurries the current state on.
void GradeScreen::Press() {
  // Stopped before the switch, because CardsFaceUp plays the plate's sound on the same channel and
  // must not be cut off.
  scene_.sound.System().Command(kAudioStop);
  switch (state_) {
    case State::kIcons:
      CompleteIcons();
      break;
    case State::kCards:
      CardsFaceUp();
      break;
    case State::kTogether:
      if (grade_.cards != kGradeCards) {
        state_ = State::kDone;
        break;
      }
      // With nine cards, input during the gold turn skips the fade too and goes straight to the
      // finished picture.
      [[fallthrough]];
    case State::kReveal:
    case State::kAnimation:
      Reveal();
      // Draws the last frame directly, so the result looks the same as after the full animation.
      scene_.tempLayer.Layer().GetSurface().DrawMcaFrame(kAnimationFrames, kAnimationX, kAnimationY);
      state_ = State::kWaiting;
      break;
    case State::kWaiting:
    case State::kDone:
      state_ = State::kDone;
      break;
  }
}

int GradeScreen::Run() {
  if (!Build()) return 0;
  if (!WaitForFanfare()) return 0;
  _INPUTSTATE& input = scene_.inputRecord;
  last_ = GameClockNow();
  while (state_ != State::kDone) {
    input.Poll();
    if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
      // If the player decides to stay, the loop carries on in the same state.
      if (ConfirmQuit(scene_, context_)) return 0;
    }
    const uint32_t now = GameClockNow();
    switch (state_) {
      case State::kIcons:
        // The unsigned difference stays right when the clock wraps. Four frames of 101 ms make
        // about 404 ms an icon.
        if (now - last_ < kGradeIconTickMs) break;
        last_ = now;
        if (!GradeIconDue(icons_, grade_)) {
          state_ = State::kCards;
          break;
        }
        DrawIcons(icons_.icon, icons_.frame);
        // One sound for each position, even where a heart and a star appear together.
        if (icons_.frame == 0) Play("SYS_SE19.wav");
        AdvanceGradeIcon(&icons_);
        break;
      case State::kCards:
        StepCards();
        break;
      case State::kTogether:
        StepTogether();
        break;
      case State::kReveal:
        scene_.effect.PrepareFade(nullptr, 0, -1);
        scene_.effect.SetOrder(0, 0);
        Reveal();
        if (!scene_.effect.FadeOut(input, kFadeStep, 0)) return 0;
        if (!ConfirmPendingQuit(context_, scene_)) return 0;
        state_ = State::kAnimation;
        // Restarted because the fade and the question took time; the old value dates from the
        // icons and would make the first frame due at once.
        last_ = GameClockNow();
        break;
      case State::kAnimation:
        if (now - last_ < kAnimationTickMs) break;
        last_ = now;
        // Incremented first, so frames 1 to 12 are drawn and the twelfth ends the state.
        scene_.tempLayer.Layer().GetSurface().DrawMcaFrame(uint32_t(++animationFrame_), kAnimationX, kAnimationY);
        if (animationFrame_ == kAnimationFrames) state_ = State::kWaiting;
        break;
      case State::kWaiting:
      case State::kDone:
        break;
    }
    // Comes after the step, so input acts on the state the step has just left: if the icons ended
    // in this frame, it turns the cards up.
    if (Dismissed(input)) Press();
    // A failed frame pump ends the program instead of waiting for input.
    if (!PumpFrame(0)) return 0;
  }
  if (!FadeInCurrent(scene_, kFadeStep)) return 0;
  if (!ConfirmPendingQuit(context_, scene_)) return 0;
  // The animation is released while the layer still holds its surface, before the reset.
  scene_.tempLayer.Layer().GetSurface().ReleaseMca();
  scene_.tempLayer.Reset();
  return 1;
}

int FadeToTitle(ScriptContext& context, Scene& scene) {
  if (!FadeInBlack(scene, kFadeStep)) return 0;
  // The captured picture is dropped only once the fade has covered it.
  scene.tempLayer.Reset();
  return ConfirmPendingQuit(context, scene);
}

}  // namespace

int CmdGameEnding(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  const int32_t kind = Register(context, kEndingKindRegister);
  // Set before anything can return, so every way out leaves the title phase.
  records.state->mainState = kMainStateTitle;
  scene.tempLayer.SetOrder(kCapturedOrderIndex);
  scene.tempLayer.Load(-1, nullptr);
  scene.tempLayer.Show(255);
  if (!EndingRunsCredits(kind)) {
    if (EndingShowsLogos(kind)) records.state->showLogos = 1;
    return FadeToTitle(context, scene);
  }
  // Recorded before the fade and the credits, so quitting during either does not lose the unlock.
  RecordEnding(context);
  if (!FadeToTitle(context, scene)) return 0;
  scene.background.Hide();
  scene.bustups.HideAll();
  scene.messageWindow.Show(0);
  records.buttons->windowShown = 0;
  scene.infoWindow.Show(0);
  if (!RunEndingCredits(scene, context)) return 0;
  if (records.config->musicOn) {
    scene.sound.Play(kMusicChannel, scene, kGradeMusic, 0);
    // Channels count from 1 but the slots from 0, so music is slot 0. With music off the slot is
    // left alone.
    records.loopSounds->channel[kMusicChannel - 1].playing = 1;
  }
  records.state->openingSeen = 1;
  records.state->showLogos = 1;
  const FinalGrade grade = ReadGrade(context);
  // Set before the screen runs, so it holds even if the player quits there.
  if (grade.cards == kGradeCards) context.SetInt(kScriptFlag, kAllCardsFlag, 1);
  GradeScreen screen(context, scene, grade);
  return screen.Run();
}
