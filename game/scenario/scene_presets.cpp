/*
 * Moves the scene between places and plays the day's work and the turn of the day. The presets
 * draw on GoToPlaceFrom for a wiped change of background, PlayMusic for the track and PlayDayWork
 * for a chip scene, and answer 1 to go on or 0 when the program must end. Presets 8, 9 and 11
 * first build a ShiftRecord from the script variables. A close request raised during an effect
 * waits in closePending until ConfirmPendingQuit asks about it. NextDayTransition runs a longer
 * sequence: night, calendar page, morning, then the next place.
 */
#include "game/scenario/scene_presets.h"

#include <cstdio>
#include <cstring>

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/audio_channels.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "game/work/shift_records.h"
#include "game/work/week_plans.h"
#include "game/work/work_scenes.h"
#include "plugin/audio.h"
#include "plugin/host_services.h"
#include "plugin/script.h"

namespace {

constexpr int32_t kMusicChannel = 1;
constexpr int32_t kWipeSpeed = 24;
constexpr int32_t kPresetFadeStep = 10;
constexpr int32_t kEmptyTextSize = 24;

int32_t Date(const ScriptContext& context) {
  int32_t date = 0;
  context.GetInt(kScriptRegister, kDateRegister, &date);
  return date;
}

void EmptyMessage(Scene& scene) {
  scene.messageWindow.DrawText(kEmptyTextSize, "", 0);
  scene.messageWindow.DrawName("");
}

constexpr int32_t kWorkplaces = 8;
constexpr int32_t kOfficePcIndex = 3;
// Rows follow WorkplaceIndex and columns WorkplaceColumn. kArrivalFlags uses the same rows, so
// both tables must change together.
const char* const kWorkplaceNames[kWorkplaces][3] = {
    {"BG_02D0", "BG_02D1", "BG_02N1"},    {"BG_02D0", "BG_02D1", "BG_02N1"},
    {"BG_04D0", "BG_04D0", "BG_04D0"},    {"", "", ""},
    {"BG_05D0", "BG_05D0", "BG_05D0"},    {"BG_01D0", "BG_01D0", "BG_01N0"},
    {"BG_01D0a", "BG_01D0a", "BG_01N0a"}, {"BG_01D0b", "BG_01D0b", "BG_01N0b"},
};
// The flag preset 8 sets for each workplace, 0 none.
constexpr uint32_t kArrivalFlags[kWorkplaces] = {4446, 4446, 4456, 0, 4461, 4441, 4441, 4441};

int GoToPlaceFrom(ScriptContext& context, Scene& scene, const char* background, const char* mask, bool work) {
  GameRecords& records = Records();
  const BackgroundRecord& shown = *records.background;
  // Already there: only the characters leave, with no wipe, and sceneBusy is not touched.
  if (shown.shown && std::strcmp(shown.name, background) == 0) {
    scene.bustups.Hide(0, &scene);
    FrameUpdateInfo(scene, 1);
    return 1;
  }
  MessageState& message = *records.message;
  // While this is set, SceneFrame's rule for waiting messages doesn't bring the cursor back. A
  // confirmed quit returns with it still set.
  message.sceneBusy = 1;
  if (work) {
    EmptyMessage(scene);
    // A failing pump ends the loop at its next frame.
    PumpFrame(0);
  }
  scene.messageWindow.ShowCursor(0);
  // The last frame captured into the effect layer at its normal order.
  scene.effect.PrepareMask(0, mask, -1);
  if (!message.effectShown) {
    scene.background.Hide();
    scene.bustups.Hide(0, &scene);
    FrameUpdateInfo(scene, 1);
  }
  EmptyMessage(scene);
  scene.background.Show(background);
  scene.infoWindow.ShowSite();
  scene.effect.RunMaskTransition(scene.inputRecord, kWipeSpeed, 0);
  // Asked only after the wipe, so the dialog doesn't open in the middle of it.
  if (!ConfirmPendingQuit(context, scene)) return 0;
  message.sceneBusy = 0;
  return 1;
}

int GoToPlaceSettingFlag(ScriptContext& context, Scene& scene, const char* background, const char* mask,
                         uint32_t flag) {
  const int answer = GoToPlace(context, scene, background, mask);
  // The flag is set whatever the move answered, so a visit counts even when the place was already
  // shown.
  context.SetInt(kScriptFlag, flag, 1);
  return answer;
}

// The chip scene of the day's job; 1 when none plays.
int PlayJobScene(ScriptContext& context, Scene& scene, const WorkSceneCall& call) {
  ChipPanel& panel = scene.chipPanel;
  // The players take their arguments in different orders, with the score first for dishes and the
  // storeroom; each call has to match its own function.
  switch (call.job) {
    case kSupportWaiter:
      return PlayWaiterChips(panel, context, scene, call.variant, call.chipIndex, call.row0Variant, call.score);
    case kSupportCashier:
      return PlayCashierChips(panel, context, scene, call.variant, call.chipIndex, call.row0Variant, call.score);
    case kSupportKitchen:
      return PlayDishChips(call.score, panel, context, scene, call.chipIndex);
    case kSupportStoreroom:
      return PlayStoreroomChips(call.score, panel, context, scene, call.storeroomPartner);
    case kSupportCleaning:
      return PlayCleaningChips(panel, context, scene, call.variant, call.row0Variant, call.score);
    default:
      return 1;
  }
}

int PlayDayWork(ScriptContext& context, Scene& scene, const ShiftRecord& record, WorkDayPart part) {
  ContextWorkVariables vars(context);
  WorkSceneInputs in;
  in.part = part;
  in.job = part == WorkDayPart::kMorning ? record.todayMorning : record.todayAfternoon;
  in.partnerRow = FindPartnerRow(record, part, {vars.Get(1154), vars.Get(1241)});
  in.row0Works = vars.Get(ShiftFlags::WorksToday(0));
  // The partner's parameter is read only for the jobs from waiter to kitchen, at index job - 1,
  // and partner row 0 is passed over. Otherwise partnerParam keeps the value it was built with.
  if (in.job >= kSupportWaiter && in.job <= kSupportKitchen && in.partnerRow != 0) {
    vars.GetRegister(ShiftRegisters::StaffParam(in.partnerRow, in.job - 1), &in.partnerParam);
  }
  vars.GetRegister(ShiftRegisters::kStoreValue, &in.storeValue);
  in.date = record.date;
  in.weekday = record.weekday;
  return PlayJobScene(context, scene, PlanWorkScene(in));
}

}  // namespace

int ConfirmPendingQuit(ScriptContext& context, Scene& scene) {
  GameStateRecord& state = *Records().state;
  if (!state.closePending) return 1;
  // Cleared before the dialog so that a refused quit isn't asked about again.
  state.closePending = 0;
  return ConfirmQuit(scene, context) ? 0 : 1;
}

const char* PeriodMusic(int32_t date) {
  static const char* const kMusic[] = {"BGM_04.mp2", "BGM_05.mp2", "BGM_06.mp2"};
  // PeriodOf must stay within 0 to 2, since it indexes the three tracks directly.
  return kMusic[PeriodOf(date)];
}

int GoToPlace(ScriptContext& context, Scene& scene, const char* background, const char* mask) {
  return GoToPlaceFrom(context, scene, background, mask, false);
}

int GoToWorkplace(ScriptContext& context, Scene& scene, const char* background, const char* mask) {
  return GoToPlaceFrom(context, scene, background, mask, true);
}

int32_t WorkplaceIndex(int32_t jobCode, int32_t date) {
  // Cleaning has one row per period: period 1 gives 5 + 1 = row 6, the row that starts with
  // BG_01D0a.
  if (jobCode == kSupportCleaning) return 5 + PeriodOf(date);
  // Codes outside the table would index past it: the office PC's, no place.
  if (jobCode < kSupportWaiter || jobCode > kSupportCleaning) return kOfficePcIndex;
  return jobCode - 1;
}

const char* Workplace(WorkplaceColumn column, int32_t jobCode, int32_t date) {
  return kWorkplaceNames[WorkplaceIndex(jobCode, date)][column];
}

void PlayMusic(Scene& scene, const char* file) {
  GameRecords& records = Records();
  LoopSoundSlot& slot = records.loopSounds->channel[kMusicChannel - 1];
  const bool musicOn = records.config->musicOn != 0;
  // A track already sounding is left to run, so moving between places with the same music doesn't
  // restart it. A different track replaces it.
  if (std::strcmp(slot.name, file) != 0) {
    if (musicOn) {
      scene.sound.Stop(kMusicChannel);
      scene.sound.Play(kMusicChannel, scene, file, 0);
    } else {
      // With music off only the name is recorded. A later call for the same track with music on
      // then finds the channel stopped and plays it.
      std::snprintf(slot.name, sizeof slot.name, "%s", file);
    }
  } else if (musicOn && scene.sound.GetState(kMusicChannel) == kAudioStopped) {
    scene.sound.Play(kMusicChannel, scene, file, 0);
  }
  slot.playing = 1;
}

int ScenePreset2(ScriptContext& context, Scene& scene) {
  return GoToPlaceSettingFlag(context, scene, "BG_13D0", "APM027O.ACD", 4501);
}

int ScenePreset3(ScriptContext& context, Scene& scene) {
  if (!ScenePreset2(context, scene)) return 0;
  PlayMusic(scene, "BGM_01.mp2");
  return 1;
}

int ScenePreset6(ScriptContext& context, Scene& scene) {
  return GoToPlaceSettingFlag(context, scene, "BG_03D0", "APM031O.ACD", 4451);
}

int ScenePreset7(ScriptContext& context, Scene& scene) {
  PlayMusic(scene, PeriodMusic(Date(context)));
  return 1;
}

int ScenePreset8(ScriptContext& context, Scene& scene) {
  ContextWorkVariables vars(context);
  ShiftRecord record;
  InitShiftRecord(vars, &record);
  ReadTodayJobs(vars, &record);
  const int32_t index = WorkplaceIndex(record.todayMorning, record.date);
  if (kArrivalFlags[index] != 0) context.SetInt(kScriptFlag, kArrivalFlags[index], 1);
  return GoToWorkplace(context, scene, kWorkplaceNames[index][kArrivalPlace], "APM024O.ACD");
}

int ScenePreset9(ScriptContext& context, Scene& scene) {
  ContextWorkVariables vars(context);
  ShiftRecord record;
  InitShiftRecord(vars, &record);
  // Today's jobs have to be read before Workplace and PlayDayWork use them.
  ReadTodayJobs(vars, &record);
  const char* place = Workplace(kMorningWorkPlace, record.todayMorning, record.date);
  if (!GoToWorkplace(context, scene, place, "APM020O.ACD")) return 0;
  PlayMusic(scene, PeriodMusic(record.date));
  EmptyMessage(scene);
  scene.messageWindow.ShowCursor(0);
  return PlayDayWork(context, scene, record, WorkDayPart::kMorning);
}

int ScenePreset10(ScriptContext& context, Scene& scene) {
  MessageState& message = *Records().message;
  message.sceneBusy = 1;
  scene.messageWindow.ShowCursor(0);
  EmptyMessage(scene);
  if (message.effectColour != 0) {
    scene.effect.Fill(0);
    message.effectColour = 0;
  }
  scene.effect.SetOrder(0, 0);
  scene.effect.FadeIn(scene.inputRecord, kPresetFadeStep, 0);
  if (!ConfirmPendingQuit(context, scene)) return 0;
  // The pictures are swapped between the two fades, while the effect layer covers the old ones.
  // Unlike in GoToPlace, the fades run even when BG_03D0 is already shown.
  scene.background.Hide();
  scene.bustups.Hide(0, &scene);
  FrameUpdateInfo(scene, 1);
  scene.background.Show("BG_03D0");
  scene.infoWindow.ShowSite();
  scene.effect.FadeOut(scene.inputRecord, kPresetFadeStep, 0);
  if (!ConfirmPendingQuit(context, scene)) return 0;
  message.sceneBusy = 0;
  PlayMusic(scene, PeriodMusic(Date(context)));
  return 1;
}

int ScenePreset11(ScriptContext& context, Scene& scene) {
  ContextWorkVariables vars(context);
  ShiftRecord record;
  InitShiftRecord(vars, &record);
  ReadStaffParams(vars, &record);
  ReadTodayJobs(vars, &record);
  int32_t works[kStaffRows];
  for (int32_t row = 0; row < kStaffRows; ++row) works[row] = vars.Get(ShiftFlags::WorksToday(row));
  // Growth is worked out and written back before the returns below, so staff also grow on days
  // with no afternoon scene.
  GrowStaffParams(&record, works);
  WriteStaffParams(vars, &record);
  // Weekday 4 has no afternoon work except on date 721, and date 826 has none when flag 1031 is
  // set. Either case still answers 1, and the music stays as it was.
  if ((record.weekday == 4 && record.date != 721) || (record.date == 826 && vars.Get(1031))) return 1;
  PlayMusic(scene, PeriodMusic(record.date));
  const int32_t job = record.todayAfternoon;
  // On date 801 these two jobs get BG_02N0 and no chip scene.
  if (record.date == 801 && (job == kSupportWaiter || job == kSupportCashier)) {
    return GoToWorkplace(context, scene, "BG_02N0", "APM009O.ACD");
  }
  if (!GoToWorkplace(context, scene, Workplace(kAfternoonWorkPlace, job, record.date), "APM009O.ACD")) return 0;
  EmptyMessage(scene);
  return PlayDayWork(context, scene, record, WorkDayPart::kAfternoon);
}

int ScenePreset12(ScriptContext& context, Scene& scene) {
  if (!GoToPlace(context, scene, "BG_03D0", "APM017O.ACD")) return 0;
  PlayMusic(scene, PeriodMusic(Date(context)));
  return 1;
}

int ScenePreset17(ScriptContext& context, Scene& scene) {
  if (!GoToPlace(context, scene, "BG_13N0", "APM025O.ACD")) return 0;
  PlayMusic(scene, "BGM_02.mp2");
  return 1;
}

int ScenePresetNone(ScriptContext&, Scene&) { return 1; }

namespace {

using FrameEnd = ScreenEffect::FrameEnd;

// A full fade takes 255 / 5 = 51 frames at the night step and 128 at the morning step, where alpha
// runs 255, 253 and so on down to 1.
constexpr int32_t kNightStep = 5;
constexpr int32_t kMorningStep = 2;
constexpr uint32_t kVolumeRiseMs = 50;
constexpr int32_t kLoopedChannels = 4;
constexpr int32_t kCapturedOrderIndex = 1;
constexpr int32_t kLookNormal = 1;
// NextDayScene's result indexes the night pictures, the morning pictures and the night flags
// alike, so the three lists must keep the same order.
const char* const kNightPictures[] = {"BG_07N0", "BG_27N0", "BG_31N0"};
const char* const kMorningPictures[] = {"BG_07D0", "BG_27D0", "BG_31D0"};
constexpr uint32_t kNightFlags[] = {4471, 4571, 4591};
const char* const kChime = "SE056.wav";

// The temp layer's alpha from FROM to TO by STEP a frame; skipping, a right
// click or Esc, the close request and F12 end it there. 0 when the frame
// pump failed.
int RampTempLayer(Scene& scene, int32_t from, int32_t to, int32_t step) {
  _FILELAYER& layer = scene.tempLayer.Layer();
  // The sign lets one loop test serve both ways: 0 to 255 by 5 presents 0, 5 and so on up to 250,
  // and 255 to 0 presents 255 down to 5.
  const int32_t direction = to > from ? 1 : -1;
  for (int32_t alpha = from; direction * (to - alpha) > 0; alpha += direction * step) {
    layer.SetAlpha(alpha);
    const FrameEnd end = scene.effect.TransitionFrame(scene.inputRecord, 0);
    if (end == FrameEnd::kPumpFailed) return 0;
    if (end != FrameEnd::kNone) break;
  }
  // Reached after a full ramp and after an early end alike, so the caller can rely on the target
  // alpha.
  layer.SetAlpha(to);
  return 1;
}

// The morning uncovers slowly while the chime's channel comes up to the
// effects volume; only a right click or Esc ends it early.
int UncoverMorning(Scene& scene, _AUDIOCHANNEL& system, int32_t effectsVolume) {
  _INPUTSTATE& input = scene.inputRecord;
  _FILELAYER& layer = scene.tempLayer.Layer();
  int32_t volume = 0;
  uint32_t last = GameClockNow();
  for (int32_t alpha = 255; alpha > 0; alpha -= kMorningStep) {
    layer.SetAlpha(alpha);
    const uint32_t now = GameClockNow();
    // The volume rises by at most 1 every 50 ms, and the unsigned subtraction gives the right
    // interval even when the clock wraps. A short fade can end below effectsVolume, so the caller
    // sets it afterwards.
    if (now - last >= kVolumeRiseMs && volume < effectsVolume) {
      system.SetVolume(++volume);
      last = now;
    }
    input.Poll();
    if (input.WasReleased(kInputRightButton) || input.WasReleased(kInputEsc)) break;
    // Only noted here; the fade runs on, and the caller asks about quitting once it is over.
    if (Framework().signal->PollClose() == 0) Records().state->closePending = 1;
    if (!PumpFrame(0)) return 0;
  }
  return 1;
}

void QuietLoops(Scene& scene) {
  GameRecords& records = Records();
  const ConfigRecord& config = *records.config;
  const int32_t switches[kLoopedChannels] = {config.musicOn, config.effectsOn, config.ambientOn, config.voiceOn};
  for (int32_t n = 1; n <= kLoopedChannels; ++n) {
    LoopSoundSlot& slot = records.loopSounds->channel[n - 1];
    slot.playing = 0;
    slot.volumeStep = 0;
    if (switches[n - 1]) scene.sound.Stop(n);
  }
}

}  // namespace

int NextDayTransition(Scene& scene, ScriptContext& context, int32_t date, int32_t weekday) {
  GameRecords& records = Records();
  MessageState& message = *records.message;
  ContextFlags flags(context);
  // Both answers are settled before this function sets flags of its own, since they are worked out
  // from the flags.
  const int32_t x = NextDayScene(date, flags);
  const bool eventDay = NextDayIsEventDay(date, flags);

  QuietLoops(scene);
  scene.messageWindow.ShowCursor(0);
  EmptyMessage(scene);
  for (int32_t button = 2; button <= 4; ++button) scene.messageWindow.SetButton(kLookNormal, button);
  // The skip button keeps its look when skip state 1 or 2 goes on through the night.
  if (message.skipState == 0 || message.skipState == 3) scene.messageWindow.SetButton(kLookNormal, 1);

  // Night falls over the scene.
  TempLayer& temp = scene.tempLayer;
  temp.SetOrder(0);
  temp.Load(0, nullptr);
  // With a background there is something to darken step by step; without one the cover goes up at
  // full alpha at once.
  if (records.background->shown) {
    temp.Show(0);
    if (!RampTempLayer(scene, 0, 255, kNightStep)) return 0;
  } else {
    scene.effect.Show(0);
    temp.Show(255);
  }
  if (!ConfirmPendingQuit(context, scene)) return 0;
  scene.background.Hide();
  scene.bustups.HideAll();
  FrameUpdateInfo(scene, 1);
  scene.background.Show(kNightPictures[x]);
  scene.infoWindow.ShowSite();
  context.SetInt(kScriptFlag, kNightFlags[x], 1);
  // Decided once, because the order changed here has to be put back after the ramp by the same
  // answer.
  const bool moved = message.effectShown && !message.effectOrder;
  if (moved) {
    temp.SetOrder(kCapturedOrderIndex);
    scene.effect.Show(0);
  }
  if (!RampTempLayer(scene, 255, 0, kNightStep)) return 0;
  temp.Layer().Show(0);
  if (moved) temp.SetOrder(0);
  if (!ConfirmPendingQuit(context, scene)) return 0;

  // The page turns; the morning comes up under the captured night.
  if (!scene.infoWindow.TurnPage(date, weekday)) return 0;
  // The night has to be captured before the morning pictures replace it; the copy then covers them
  // at alpha 255.
  scene.background.SelectForCapture();
  scene.infoWindow.SelectForCapture();
  temp.SetOrder(kCapturedOrderIndex);
  temp.Load(-1, nullptr);
  temp.Show(255);
  scene.background.Show(kMorningPictures[x]);
  scene.infoWindow.ShowSite();
  _AUDIOCHANNEL& system = scene.sound.System();
  const ConfigRecord& config = *records.config;
  // Silent before the chime starts; UncoverMorning then raises it from 0.
  system.SetVolume(0);
  // FindFile answers 0 when the file is found. The chime is left out on event days and with
  // effects off.
  if (!eventDay && config.effectsOn && Framework().search->FindFile(kChime, nullptr, kSearchEverywhere) == 0) {
    system.Load(kChime);
    system.Command(kAudioPlay);
  }
  if (!UncoverMorning(scene, system, config.effectsVolume)) return 0;
  temp.Layer().Show(0);
  // A right click can end the fade before the volume has arrived.
  system.SetVolume(config.effectsVolume);
  if (!ConfirmPendingQuit(context, scene)) return 0;

  // Event days skip this part and keep the morning picture with no new music. Date 818 keeps that
  // picture too but starts its own track.
  if (!eventDay) {
    if (date != 818) {
      scene.background.SelectForCapture();
      scene.infoWindow.SelectForCapture();
      scene.effect.PrepareMask(1, "APM014C.ACD", -1);
      // An x of 0 leads to the place and flag that preset 2 uses; 1 and 2 share BG_27D0.
      scene.background.Show(x == 0 ? "BG_13D0" : "BG_27D0");
      scene.infoWindow.ShowSite();
      context.SetInt(kScriptFlag, x == 0 ? 4501 : 4571, 1);
      scene.effect.RunMaskTransition(scene.inputRecord, kWipeSpeed, 0);
      if (!ConfirmPendingQuit(context, scene)) return 0;
    }
    PlayMusic(scene, date == 818 ? "BGM_08.mp2" : "BGM_01.mp2");
    if (message.skipState == 0) {
      // An effects volume of 3 gives one frame at 2 and one at 1, then the loop ends. The fade is
      // left out while skipping.
      for (int32_t volume = config.effectsVolume; volume > 1;) {
        system.SetVolume(--volume);
        if (!PumpFrame(0)) return 0;
      }
    }
  }
  temp.Reset();
  system.Command(kAudioStop);
  return 1;
}

int ApplyWeekShift(ScriptContext& context, Scene& scene) {
  ContextWorkVariables vars(context);
  ShiftRecord record;
  // The daily step fills the record first; its date and weekday then drive the transition.
  RunDailyShiftStep(vars, &record);
  return NextDayTransition(scene, context, record.date, record.weekday) ? 1 : 0;
}
