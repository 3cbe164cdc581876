/*
 * Plays two logos on the scene's temp layer, with the effect layer as a coloured cover that fades
 * away from a logo and back over it. Run moves through fade, voice and wait for one logo and then
 * the other; a step that yields kEnd makes it return 0 at once, and a cut merely ends the current
 * wait. The scene's input record is shared by the fades and the waits, and the game records hold
 * the cover's colour, the pending close request and the flag that asks for the logos.
 */
#include "game/screens/logo_sequence.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/logo_rules.h"
#include "game/screens/system_voice.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"

namespace {

constexpr char kFirstLogo[] = "tavik";
constexpr char kSecondLogo[] = "velthorn";
constexpr int32_t kLogoOrderIndex = 1;
constexpr int32_t kFadeStep = 10;
constexpr int32_t kForced = 1;
constexpr int32_t kWhite = 0xFFFFFF;

enum class Outcome { kGoOn, kEnd };

class LogoSequence {
 public:
  LogoSequence(Scene& scene, ScriptContext& context)
      : scene_(scene), context_(context), system_(scene.sound.System()) {}

  int Run() {
    GameRecords& records = Records();
    uint32_t draw = 0;
    Framework().timer->GetRandom(&draw);
    const int32_t heroine = LogoHeroine(records.message->lastHeroine, draw);
    system_.SetVolume(records.config->voiceVolume);

    TempLayer& logo = scene_.tempLayer;
    logo.SetOrder(kLogoOrderIndex);
    logo.Show(255);
    logo.Load(0, kFirstLogo);
    // The first logo is loaded before this fade, so the black cover opens onto a finished picture.
    if (Fade(0, false) == Outcome::kEnd) return 0;
    TraceStep("logo1");
    PlaySystemVoice(system_, LogoVoice(1, heroine));
    bool cut = false;
    if (Wait(&cut) == Outcome::kEnd) return 0;
    TraceStep("logo1 end");
    if (Fade(kWhite, true) == Outcome::kEnd) return 0;

    // The white cover from the fade above hides the change of picture and stays up during the
    // pause.
    logo.Load(0, kSecondLogo);
    if (const uint32_t pause = LogoPauseMs(cut)) Framework().timer->Sleep(pause);
    TraceStep("logo2");
    if (Fade(kWhite, false) == Outcome::kEnd) return 0;
    PlaySystemVoice(system_, LogoVoice(2, heroine));
    bool secondCut = false;
    if (Wait(&secondCut) == Outcome::kEnd) return 0;
    if (Fade(0, true) == Outcome::kEnd) return 0;

    logo.Reset();
    // Cleared once the sequence has run through; the early returns above leave the flag as it was.
    records.state->showLogos = 0;
    return 1;
  }

 private:
  // The effect layer in `colour` raised to the top fades in (covering the
  // logo) or out (opening onto it); then a pending close request asks
  // whether to quit. kEnd on a confirmed quit or a failed frame pump.
  Outcome Fade(int32_t colour, bool in) {
    MessageState& message = *Records().message;
    // effectColour remembers the layer's last fill, so the second white fade reuses the first
    // one's. Code that fills this layer otherwise must update it, or a later fade shows the wrong
    // colour.
    if (message.effectColour != colour) {
      scene_.effect.Fill(uint32_t(colour));
      message.effectColour = colour;
    }
    scene_.effect.SetOrder(0, 0);
    _INPUTSTATE& input = scene_.inputRecord;
    const int pumped = in ? scene_.effect.FadeIn(input, kFadeStep, kForced)
                          : scene_.effect.FadeOut(input, kFadeStep, kForced);
    if (!pumped) return Outcome::kEnd;
    GameStateRecord& state = *Records().state;
    if (!state.closePending) return Outcome::kGoOn;
    // Cleared before asking, so a declined quit is not asked about again by the next fade.
    state.closePending = 0;
    return ConfirmQuit(scene_, context_) ? Outcome::kEnd : Outcome::kGoOn;
  }

  // The frames while the logo's voice plays.
  Outcome Wait(bool* cut) {
    _INPUTSTATE& input = scene_.inputRecord;
    for (;;) {
      input.Poll();
      // PollClose signals a close request by returning 0, hence the comparison.
      const LogoWaitInput in{Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12) != 0,
                             input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc),
                             system_.GetState() == kAudioPlaying};
      switch (LogoWaitStepFor(in)) {
        case LogoWaitStep::kAskQuit:
          StopSystemVoice(system_);
          // After a declined quit the loop goes on; once the stopped voice no longer reports
          // playing, the wait ends with cut still false, so the pause between the logos is kept.
          if (ConfirmQuit(scene_, context_)) return Outcome::kEnd;
          break;
        case LogoWaitStep::kCut:
          StopSystemVoice(system_);
          *cut = true;
          return Outcome::kGoOn;
        case LogoWaitStep::kVoiceEnded:
          return Outcome::kGoOn;
        case LogoWaitStep::kGoOn:
          break;
      }
      if (!PumpFrame(0)) return Outcome::kEnd;
    }
  }

  Scene& scene_;
  ScriptContext& context_;
  _AUDIOCHANNEL& system_;
};

}  // namespace

int RunLogoSequence(Scene& scene, ScriptContext& context) {
  ScenarioTrace* trace = ActiveScenarioTrace();
  // A trace that passes the logos gets the same end state as a finished run, the flag cleared and
  // 1 returned, with nothing drawn or played.
  if (trace && trace->PassesLogos()) {
    Records().state->showLogos = 0;
    return 1;
  }
  return LogoSequence(scene, context).Run();
}
