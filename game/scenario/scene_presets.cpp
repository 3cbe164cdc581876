#include "game/scenario/scene_presets.h"

#include <cstdio>
#include <cstring>

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/audio_channels.h"
#include "game/system/dialogs.h"
#include "game/system/script_context.h"
#include "game/work/shift_records.h"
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
  if (shown.shown && std::strcmp(shown.name, background) == 0) {
    scene.bustups.Hide(0, &scene);
    FrameUpdateInfo(scene, 1);
    return 1;
  }
  MessageState& message = *records.message;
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
  if (!ConfirmPendingQuit(context, scene)) return 0;
  message.sceneBusy = 0;
  return 1;
}

int GoToPlaceSettingFlag(ScriptContext& context, Scene& scene, const char* background, const char* mask,
                         uint32_t flag) {
  const int answer = GoToPlace(context, scene, background, mask);
  context.SetInt(kScriptFlag, flag, 1);
  return answer;
}

}  // namespace

int ConfirmPendingQuit(ScriptContext& context, Scene& scene) {
  GameStateRecord& state = *Records().state;
  if (!state.closePending) return 1;
  state.closePending = 0;
  return ConfirmQuit(scene, context) ? 0 : 1;
}

int32_t PeriodOf(int32_t date) {
  if (date >= 725 && date <= 807) return 1;
  if (date >= 808 && date <= 821) return 2;
  return 0;
}

const char* PeriodMusic(int32_t date) {
  static const char* const kMusic[] = {"BGM_04.mp2", "BGM_05.mp2", "BGM_06.mp2"};
  return kMusic[PeriodOf(date)];
}

int GoToPlace(ScriptContext& context, Scene& scene, const char* background, const char* mask) {
  return GoToPlaceFrom(context, scene, background, mask, false);
}

int GoToWorkplace(ScriptContext& context, Scene& scene, const char* background, const char* mask) {
  return GoToPlaceFrom(context, scene, background, mask, true);
}

int32_t WorkplaceIndex(int32_t jobCode, int32_t date) {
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
  if (std::strcmp(slot.name, file) != 0) {
    if (musicOn) {
      scene.sound.Stop(kMusicChannel);
      scene.sound.Play(kMusicChannel, scene, file, 0);
    } else {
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
