/*
 * Puts a loaded game back on screen from the script's strings and registers, which StringOf and
 * IntOf read. The message, the pictures and the windows are rebuilt first; GreetAndFade then runs
 * its own frame loop and uncovers them, and the looping sounds start last. The message record
 * steers several steps: commandId decides what the message and info windows show, and waitKind
 * tells which choice is to be cleared, so it is zeroed only after that. A 0 from the frame loop
 * skips everything that follows it.
 */
#include "game/scenario/restore_after_load.h"

#include <cstring>

#include "game/scenario/game_phases.h"
#include "game/scenario/save_load_screen.h"
#include "game/scenario/scene.h"
#include "game/scenario/welcome_voices.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "plugin/backlog_extra.h"

namespace {

constexpr int32_t kLoopChannel = 5;
constexpr int32_t kMenuCommand = 4;
constexpr int32_t kCoverStep = 5;
// Commands after which the loaded message keeps no voice to replay.
constexpr int32_t kVoicelessCommands[] = {1, 5, 6, 7, 8, 9, 14, 16, 25};

// GetInt's result is not looked at: a register it does not write reads as 0.
int32_t IntOf(const ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetInt(kScriptRegister, index, &value);
  return value;
}

constexpr size_t kNameField = 64;

// Null when the slot cannot be read.
const char* StringOf(const ScriptContext& context, uint32_t slot) {
  // A readable slot whose pointer is null gives "", which leaves null to mean a failed read alone.
  const char* text = nullptr;
  return context.GetString(kScriptString, slot, &text) == 1 ? (text ? text : "") : nullptr;
}

// A file name copied into a record's 64-byte field; a longer one is refused
// (false) rather than cut into another name.
bool CopyName(const char* name, char (&out)[kNameField]) {
  // Zeroed before the checks, so a refused name leaves an empty string and an accepted one of up
  // to 63 characters is already terminated.
  std::memset(out, 0, kNameField);
  if (!name || std::strlen(name) >= kNameField) return false;
  std::memcpy(out, name, std::strlen(name));
  return true;
}

// A fixed field of the backlog's extra record as a terminated string.
template <size_t N>
void FieldText(const char (&field)[N], char (&out)[N + 1]) {
  // A field filled to its last byte has no terminator of its own, hence the extra byte in out.
  std::memcpy(out, field, N);
  out[N] = '\0';
}

bool Voiceless(int32_t command) {
  for (int32_t c : kVoicelessCommands) {
    if (c == command) return true;
  }
  return false;
}

// volumeStep is left alone: RestoreLoops sets it separately, even for a channel it clears.
void ClearLoopSlot(LoopSoundSlot& slot) {
  slot.name[0] = '\0';
  slot.playing = 0;
}

// An empty or unreadable log file name means there is no message: the backlog and the window are
// both emptied. Otherwise entry 0 of the loaded backlog supplies the text, font size, speaker and
// voice.
void RestoreMessage(ScriptContext& context, Scene& scene) {
  const MessageState& message = *Records().message;
  MessageWindow& window = scene.messageWindow;
  const char* logFile = StringOf(context, kLogFileString);
  if (!logFile || !logFile[0]) {
    scene.backlog.Clear();
    window.DrawText(24, "", 0);
    window.DrawName("");
  } else {
    char name[kNameField];
    if (CopyName(logFile, name)) scene.backlog.Load(name);
    char* text = nullptr;
    void* extra = nullptr;
    // The menu command keeps the message window blank although the backlog has been loaded.
    if (message.commandId == kMenuCommand) {
      window.DrawText(24, "", 0);
      window.DrawName("");
    } else if (scene.backlog.GetEntry(0, &text, &extra) == 1 && text && extra) {
      const BacklogExtra& record = *static_cast<const BacklogExtra*>(extra);
      char speaker[kBacklogSpeakerBytes + 1], voice[kBacklogVoiceBytes + 1];
      FieldText(record.speaker, speaker);
      FieldText(record.voice, voice);
      window.DrawText(record.fontSize, text, 0);
      window.DrawName(speaker);
      // The voice slot is overwritten in both cases, so a command such as 5 cannot replay the
      // voice of an earlier message.
      context.SetString(kScriptString, kVoiceFileSlot, Voiceless(message.commandId) ? "" : voice);
    }
  }
  window.ShowCursor(0);
  // Cleared last, once logFile has served for the load.
  context.SetString(kScriptString, kLogFileString, "");
}

void RestorePictures(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  BackgroundRecord& background = *records.background;
  if (background.shown) {
    scene.background.Layer().Show(0);
    background.shown = 0;
  }
  // The surface is blacked and the name wiped before the new picture is looked up, so an empty
  // name leaves plain black instead of the previous background.
  _FILESURFACE& surface = scene.background.Layer().GetSurface();
  surface.Fill(0);
  surface.SetAlphaAll(1);
  std::memset(background.name, 0, sizeof background.name);
  if (const char* name = StringOf(context, kBackgroundString)) {
    char copy[kNameField];
    if (CopyName(name, copy) && copy[0]) scene.background.Show(copy);
    scene.infoWindow.ShowSite();
  }
  scene.bustups.Hide(0, &scene);
  // String k and place register k describe the same character. An unreadable or overlong name
  // skips that one and the others still appear.
  for (uint32_t k = 0; k < 3; ++k) {
    char copy[kNameField];
    if (!CopyName(StringOf(context, kFirstBustupString + k), copy)) continue;
    scene.bustups.Show(copy, IntOf(context, kFirstBustupPlaceRegister + k), &scene);
  }
  const MessageState& message = *records.message;
  scene.effect.Layer().GetSurface().Fill(uint32_t(message.effectColour));
  scene.effect.SetOrder(0, 1);
  scene.effect.Show(message.effectShown == 1 ? 1 : 0);
}

void RestoreWindows(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  MenuButtonState& buttons = *records.buttons;
  const MessageState& message = *records.message;
  scene.messageWindow.Show(1);
  for (int32_t b = 1; b <= 4; ++b) scene.messageWindow.SetButton(1, b);
  InfoWindow& info = scene.infoWindow;
  info.DrawDate(IntOf(context, kDateRegister), IntOf(context, kWeekdayRegister));
  info.RollMoney(IntOf(context, kMoneyRegister), 0, scene.sound.System());
  scene.messageWindow.AnimateGauge(IntOf(context, kConditionValueRegister), 0, scene.inputRecord,
                                   scene.sound.System());
  info.SetTranslucent(buttons.infoTranslucent);
  // Later tests override earlier ones. With the config switch on and infoAllowed 0 the window is
  // hidden; with the switch off it is hidden too, unless the menu command is current and
  // infoAllowed is set, when the last line shows it again.
  const int32_t on = records.config->infoWindowOn;
  if (on && info.shown) info.Show(buttons.infoAllowed ? 1 : 0);
  if (!on || !buttons.infoAllowed) info.Show(0);
  if (message.commandId == kMenuCommand && buttons.infoAllowed) info.Show(1);
}

// The greeting, then the cover fades by 5 a frame from the frame after the
// voice ended or was cut short. 0 when the player quit or the pump failed.
int GreetAndFade(ScriptContext& context, Scene& scene, _FILELAYER& cover) {
  _AUDIOCHANNEL& voice = scene.sound.System();
  uint32_t random = 0;
  Framework().timer->GetRandom(&random);
  voice.Load(WelcomeVoice(TopHeroineOf(context), context, random));
  voice.Command(kAudioPlay);
  Framework().audioLayer->Update(0);
  _INPUTSTATE& input = scene.inputRecord;
  int32_t alpha = 255;
  bool fading = false, done = false;
  // done is set during a frame and copied to fading after the pump, which delays the fade by one
  // frame. From 255 the cover takes 51 steps of 5 to reach 0, and the next step goes negative and
  // ends the loop.
  for (;;) {
    if (Framework().signal->PollClose() == 0 || input.WasReleased(kInputF12)) {
      // A close request during the fade uncovers the scene before the question; if the player
      // stays, the next subtraction gives -5 and the loop ends.
      if (fading) {
        cover.SetAlpha(0);
        alpha = 0;
      } else if (voice.GetState() == kAudioStopped) {
        voice.Command(kAudioStop);
        fading = done = true;
      }
      if (ConfirmQuit(scene, context)) return 0;
    }
    if (fading) {
      alpha -= kCoverStep;
      if (alpha < 0) break;
      cover.SetAlpha(alpha);
    } else {
      // Input is polled only until the fade begins, so a right click or Esc can cut the voice but
      // not the fade.
      input.Poll();
      if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) {
        voice.Command(kAudioStop);
        done = true;
      }
      if (voice.GetState() == kAudioStopped) done = true;
    }
    if (!PumpFrame(0)) return 0;
    fading = done;
  }
  return 1;
}

void RestoreLoops(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  const ConfigRecord& config = *records.config;
  const int32_t switches[3] = {config.musicOn, config.effectsOn, config.ambientOn};
  for (int32_t n = 1; n <= 3; ++n) {
    LoopSoundSlot& slot = records.loopSounds->channel[n - 1];
    slot.volumeStep = IntOf(context, kFirstLoopStepRegister + uint32_t(n - 1));
    char file[kNameField];
    // Channel 2 gets no name and is therefore cleared; just its volume step comes back.
    const char* name = n == 2 ? nullptr : StringOf(context, kFirstLoopSoundString + uint32_t(n - 1));
    if (!CopyName(name, file) || !file[0]) {
      ClearLoopSlot(slot);
      continue;
    }
    if (switches[n - 1]) scene.sound.Play(n, scene, file, 0);
    scene.sound.SetVolume(scene, n, 1);
    // Marked as playing even when its switch is off, so the record still names the loop that
    // belongs to the scene.
    slot.playing = 1;
    std::memcpy(slot.name, file, sizeof slot.name);
  }
  LoopSoundSlot& loop = records.loopSounds->channel[kLoopChannel - 1];
  ClearLoopSlot(loop);
  loop.volumeStep = 0;
}

}  // namespace

int RestoreAfterLoad(SaveLoadScreen& screen, ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  // The previous scene's sounds end here, well before RestoreLoops fills the same slots again.
  for (int32_t n = 1; n <= 3; ++n) {
    scene.sound.Stop(n);
    records.loopSounds->channel[n - 1].playing = 0;
  }
  if (scene.sound.GetState(kLoopChannel) != kAudioStopped) scene.sound.Stop(kLoopChannel);
  if (message.waitKind == 2) {
    for (int32_t row = 1; row <= kChoiceRows; ++row) scene.choiceWindow.ClearRow(row);
  } else if (message.waitKind == 3) {
    scene.chipSelect.Clear();
  }
  RestoreMessage(context, scene);
  RestorePictures(context, scene);
  RestoreWindows(context, scene);
  // Without a current command, or on the title, loadChosen stays set for the caller.
  if (message.commandId != 0 && records.state->mainState != kMainStateTitle) records.state->loadChosen = 0;
  message.waitKind = message.skipState = message.autoMode = message.autoFrames = message.autoResume = 0;
  if (!GreetAndFade(context, scene, screen.cover)) return 0;
  screen.cover.Show(0);
  // Drops the click or key that cut the greeting, so the scene does not act on it.
  scene.inputRecord.Reset();
  scene.inputRecord.Poll();
  RestoreLoops(context, scene);
  return 1;
}
