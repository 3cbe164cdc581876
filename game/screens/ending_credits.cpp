/*
 * Plays the ending credits in step with a song. CreditsRoll works out the timing: in each pass Run
 * hands it the song's position and length, the clock and the pressed keys, and gets events back.
 * Apply draws what the events ask for, then copies the roll's alphas, angles and offsets to the
 * layers. Build has to come first, as it loads the frames Apply draws from; set_ picks the picture
 * files and the song. When the roll asks to leave, Run fades to black and clears the shared scene
 * layers.
 */
#include "game/screens/ending_credits.h"

#include <cstdio>

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/scenario/scene_presets.h"
#include "game/screens/credits_roll.h"
#include "game/screens/ending_fades.h"
#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_layers.h"
#include "game/system/script_context.h"

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kCardWidth = 360, kCardHeight = 270;
// The picture is smaller than the card by 10 pixels at each side and 6 at top and bottom (10 + 340
// + 10 = 360, 6 + 258 + 6 = 270), so the card's white fill shows as a border.
constexpr int32_t kCellX = 10, kCellY = 6, kCellWidth = 340, kCellHeight = 258;
constexpr int32_t kLineWidth = 500, kLineHeight = 30, kLinesY = 470, kLineGap = 40;
constexpr int32_t kPlateX = 87, kPlateY = 505, kPlateWidth = 190, kPlateHeight = 68;
constexpr int32_t kRollOrderIndex = 4, kEndOrderIndex = 1;
constexpr int32_t kOpenStep = 5, kCloseStep = 10;
constexpr uint32_t kWarmTint = 1;
constexpr float kCardTilt = 53;
constexpr char kHiddenCursor[] = "CLEAR.CUR";
constexpr int32_t kSongOrder = 1100;
constexpr char kSongLayer[] = "MM_CHIPVOICE";

// Hiding means setting another cursor file, so it lasts until a call with true. Close makes that
// call before its question, and Run before its closing fade.
void ShowCursor(bool shown) {
  Framework().window->SetCursorFile(shown ? CursorFileFor(*Records().config) : kHiddenCursor);
}

// The search reports a found file as 0.
bool Found(const char* file) { return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0; }

class CreditsScreen {
 public:
  CreditsScreen(Scene& scene, ScriptContext& context);
  int Run();

 private:
  void QuietChannels();
  void Build();
  bool Close();
  void ShowCard(int32_t picture, bool back);
  void DrawLines(int32_t picture);
  void BeginEnd();
  void Apply(const CreditsEvents& events);

  Scene& scene_;
  ScriptContext& context_;
  int32_t heroine_;
  int32_t set_;
  CreditsRoll roll_;
  // Kept here and not in the roll, because it follows events: an effect frame or the end plate
  // turns it on, and the card's front picture turns it off.
  bool effectShown_ = false;
  bool songFound_ = false;
  // Set once the song has been seen playing, so that a stopped state before it starts is not taken
  // for its end.
  bool songHeard_ = false;
  char name_[16] = {};

  _FILELAYER card_{kCardWidth, kCardHeight, 490001, "FRM_ENDROTBASE"};
  _FILELAYER lines_[2] = {{kLineWidth, kLineHeight, 490002, "FRM_ENDMESBASE1"},
                          {kLineWidth, kLineHeight, 490003, "FRM_ENDMESBASE2"}};
  _FILELAYER effect_{300, kScreenHeight, 491001, "FRM_ENDEFFECT"};
  // Two rows of card pictures: the fronts at y 0 and the tinted backs at y 270.
  _FILESURFACE strip_{kCardWidth * kCreditsPictures, 2 * kCardHeight};
  _AUDIOCHANNEL song_{kSongOrder, kSongLayer};
};

int32_t ContextFlag(ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetInt(kScriptFlag, index, &value);
  return value;
}

// set_ is worked out from heroine_, so heroine_ has to stay declared before it: members are
// initialised in the order of their declaration.
CreditsScreen::CreditsScreen(Scene& scene, ScriptContext& context)
    : scene_(scene),
      context_(context),
      heroine_(Records().message->lastHeroine),
      set_(CreditsSetFor(heroine_, ContextFlag(context, kCreditsAltSetFlag) != 0)),
      roll_(Records().state->openingSeen != 0) {}

// Channels count from 1 and slots from 0, so channel 3 belongs to slot 2. Each numbered channel
// stopped here also has its playing mark cleared, which keeps the shared record in line with the
// sound.
void CreditsScreen::QuietChannels() {
  LoopSoundSlots& slots = *Records().loopSounds;
  for (int32_t n = 1; n <= 3; ++n) {
    scene_.sound.Stop(n);
    slots.channel[n - 1].playing = 0;
  }
  if (scene_.sound.GetState(5) == kAudioPlaying) {
    scene_.sound.Stop(5);
    slots.channel[4].playing = 0;
  }
  scene_.sound.System().Command(kAudioStop);
}

void CreditsScreen::Build() {
  TempLayer& temp = scene_.tempLayer;
  temp.SetOrder(kRollOrderIndex);
  temp.Load(0, nullptr);
  temp.Layer().Show(0);
  // With set_ at 2 this gives fr_ed013; the card strip then comes from fr_ed053 and the text lines
  // from fr_ed033.
  std::snprintf(name_, sizeof name_, "fr_ed%03d", 11 + set_);
  // These frames stay loaded, because Apply draws later ones from them. The strip below can
  // release its own at once, having copied each frame it needs.
  temp.Layer().GetSurface().LoadMca(name_);
  temp.Layer().GetSurface().DrawMcaFrame(0, 0, 0);

  // Each card picture twice: the front row as it is, the back row tinted.
  std::snprintf(name_, sizeof name_, "fr_ed%03d", 51 + set_);
  strip_.LoadMca(name_);
  for (int32_t j = 0; j < kCreditsPictures; ++j) {
    strip_.DrawMcaFrame(uint32_t(j), kCardWidth * j, 0);
    strip_.DrawMcaFrame(uint32_t(j), kCardWidth * j, kCardHeight);
  }
  strip_.ReleaseMca();
  strip_.ColourFilter(0, kCardHeight, kCardWidth * kCreditsPictures, kCardHeight, kWarmTint);

  card_.GetSurface().Fill(0xFFFFFF);
  card_.GetSurface().SetAlphaAll(1);
  card_.SetPosition(85, 105);
  card_.Show(0);
  for (int32_t k = 0; k < 2; ++k) {
    lines_[k].GetSurface().SetAlphaAll(0);
    lines_[k].SetPosition(0, float(kLinesY + kLineGap * k));
    lines_[k].Show(0);
  }
  effect_.GetSurface().SetAlphaAll(0);
  effect_.GetSurface().LoadMca("fr_ed002.MCA");
  // The layer covers the right 300 of the 800 pixels.
  effect_.SetPosition(500, 0);
  effect_.Show(0);
  scene_.background.Show("fr_ed001");
  ShowCursor(false);
}

// A close request asks whether to quit, with the cursor shown: true when
// the player confirmed.
bool CreditsScreen::Close() {
  // Cleared before the question, so that a refused request does not by itself bring the question
  // back on the next pass.
  Records().state->closePending = 0;
  ShowCursor(true);
  const bool quit = ConfirmQuit(scene_, context_) != 0;
  if (!quit) ShowCursor(false);
  return quit;
}

// Pictures count from 1: the back of picture 3 is read from x 360 * 2 + 10 = 730 and y 270 + 6 =
// 276.
void CreditsScreen::ShowCard(int32_t picture, bool back) {
  const int32_t x = kCardWidth * (picture - 1) + kCellX;
  const int32_t y = back ? kCardHeight + kCellY : kCellY;
  card_.GetSurface().Blit(kCellX, kCellY, kCellWidth, kCellHeight, &strip_, x, y);
}

void CreditsScreen::DrawLines(int32_t picture) {
  if (set_ == kCreditsSetWithoutLines) return;
  std::snprintf(name_, sizeof name_, "fr_ed%03d", 31 + set_);
  for (int32_t k = 0; k < 2; ++k) {
    // Each picture has 60 pixel rows in the sheet, 30 for each line: picture 3 reads its first
    // line at y 120 and its second at y 150.
    lines_[k].GetSurface().LoadImageRect(0, 0, kLineWidth, kLineHeight, name_, 0, 60 * picture - 60 + 30 * k);
  }
}

// The copy has to come before the tint: the background keeps the plain picture while the temp
// layer holds the tinted one. In the other order both would be tinted.
void CreditsScreen::BeginEnd() {
  _FILESURFACE& picture = scene_.tempLayer.Layer().GetSurface();
  scene_.background.Layer().GetSurface().Blit(0, 0, kScreenWidth, kScreenHeight, &picture, 0, 0);
  picture.ColourFilter(0, 0, kScreenWidth, kScreenHeight, kWarmTint);
  scene_.tempLayer.SetOrder(kEndOrderIndex);
  // From here on effect_ carries one still plate instead of frames. On the screen the plate starts
  // at x 500 + 87 = 587.
  effect_.GetSurface().ReleaseMca();
  effect_.GetSurface().SetAlphaAll(0);
  effect_.GetSurface().LoadImageRect(kPlateX, kPlateY, kPlateWidth, kPlateHeight, "fr_ed003", 0, 0);
  effectShown_ = true;
}

void CreditsScreen::Apply(const CreditsEvents& events) {
  const int32_t p = roll_.Picture();
  if (events.cardBack || events.cardFront) ShowCard(p, events.cardBack);
  if (events.cardPicture) {
    ShowCard(p, false);
    effectShown_ = false;
  }
  // Handled after cardPicture, so when both come in one pass the effect stays shown.
  if (events.effectFrame) {
    effect_.GetSurface().DrawMcaFrame(uint32_t(roll_.effectFrame), 0, 0);
    effectShown_ = true;
  }
  _FILELAYER& temp = scene_.tempLayer.Layer();
  if (events.nextPicture) {
    temp.GetSurface().DrawMcaFrame(uint32_t(CreditsFullFrame(p, heroine_)), 0, 0);
    DrawLines(p);
  }
  // Comes after the nextPicture step, so BeginEnd copies the newest picture.
  if (events.endBegins) BeginEnd();

  // The layers follow the roll's state in each pass, whether or not there was an event.
  temp.Show(roll_.tempShown ? 1 : 0);
  temp.SetAlpha(roll_.tempAlpha);
  temp.SetScale(200, 150, roll_.tempScale, roll_.tempScale);
  temp.SetRotation(400, 300, 0, 0, 0, roll_.tempRotation);
  card_.Show(roll_.cardTurning ? 1 : 0);
  card_.SetAlpha(roll_.cardAlpha);
  // The pivot is half the card's size, so the card turns about its centre.
  card_.SetRotation(180, 135, 0, 0, roll_.cardAngle, kCardTilt);
  for (int32_t k = 0; k < 2; ++k) {
    lines_[k].Show(roll_.linesActive ? 1 : 0);
    lines_[k].SetAlpha(roll_.lineAlpha[k]);
    lines_[k].SetPosition(0, float(kLinesY + kLineGap * k + roll_.lineOffset[k]));
  }
  effect_.Show(effectShown_ ? 1 : 0);
  effect_.SetAlpha(roll_.effectAlpha);
}

int CreditsScreen::Run() {
  QuietChannels();
  Build();
  if (!FadeOutBlack(scene_, kOpenStep)) return 0;
  if (Records().state->closePending && Close()) return 0;

  const ConfigRecord& config = *Records().config;
  const char* song = set_ == kCreditsSetWithoutLines ? "BGM_ENDi.mp2" : "BGM_ENDs.mp2";
  // With music off the song still plays, at volume 0, because the roll takes its timing from the
  // song's position.
  song_.SetVolume(config.musicOn ? config.musicVolume : 0);
  songFound_ = Found(song);
  song_.Load(song);
  song_.Command(kAudioPlay);
  FrameworkHost& host = Framework();
  host.audioLayer->Update(0);

  _INPUTSTATE& input = scene_.inputRecord;
  for (;;) {
    input.Poll();
    if (host.signal->PollClose() == 0 || input.WasReleased(kInputF12) || Records().state->closePending) {
      host.audioLayer->Update(2);
      if (Close()) return 0;
      // After a refused quit the song is started again only if the roll has not yet counted it as
      // ended; otherwise a finished song would be heard again.
      if (!roll_.SongEnded()) {
        song_.Command(kAudioPlay);
        host.audioLayer->Update(0);
      }
    }
    AudioStatus status{};
    song_.GetStatus(&status);
    if (status.state == kAudioPlaying) songHeard_ = true;
    // A song that is missing, or that played and stopped, has ended.
    const bool stopped = !songFound_ || (songHeard_ && status.state == kAudioStopped);
    uint32_t clock = 0;
    host.timer->GetClock(&clock);
    CreditsInput pressed;
    pressed.rightOrEsc = input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc);
    pressed.leftOrEnter = input.WasReleased(kInputLeftButton) || input.WasReleased(kInputEnter);
    const CreditsEvents events = roll_.Frame(status.positionMs, status.lengthMs, stopped, clock, pressed);
    Apply(events);
    if (events.leave) break;
    if (!PumpFrame(0)) return 0;
  }

  song_.Command(kAudioStop);
  song_.Destroy();
  ShowCursor(true);
  if (!FadeInBlack(scene_, kCloseStep)) return 0;
  if (!ConfirmPendingQuit(context_, scene_)) return 0;
  // The clean-up waits until the fade has covered the screen. The earlier returns of 0 skip it,
  // since 0 means the program is to end.
  scene_.tempLayer.Layer().GetSurface().ReleaseMca();
  scene_.tempLayer.Reset();
  scene_.background.Hide();
  _FILESURFACE& background = scene_.background.Layer().GetSurface();
  background.Fill(0);
  background.SetAlphaAll(1);
  Records().background->name[0] = '\0';
  return 1;
}

}  // namespace

int RunEndingCredits(Scene& scene, ScriptContext& context) {
  CreditsScreen screen(scene, context);
  return screen.Run();
}
