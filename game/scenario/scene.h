#pragma once
// The Scene: everything the player sees and hears during the game, built
// once by Main around the main script context and handed to every phase,
// command and screen. Members are built in the order below and destroyed in
// the reverse order.
#include <cstdint>

#include "game/scenario/background_view.h"
#include "game/scenario/bustup_view.h"
#include "game/scenario/choice_window.h"
#include "game/scenario/info_window.h"
#include "game/scenario/message_window.h"
#include "game/scenario/scene_stand_ins.h"
#include "game/scenario/screen_effect.h"
#include "game/scenario/sound_channels.h"
#include "game/scenario/temp_layer.h"
#include "game/system/dialog_scene.h"
#include "game/system/input_state.h"
#include "game/system/message_log_holder.h"
#include "game/work/chip_panel.h"
#include "game/work/chip_select_panel.h"

class ScriptContext;

inline constexpr uint32_t kBacklogCapacity = 100;

class Scene final : public DialogScene {
 public:
  explicit Scene(ScriptContext& context);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  _INPUTSTATE& Input() override { return inputRecord; }
  _AUDIOCHANNEL& SystemVoice() override { return sound.System(); }
  void StepSoundFades() override;
  int PlayFarewell(ScriptContext& context, const char* voice) override;

  SoundChannels sound;
  BackgroundView background;
  BustupView bustups;
  MessageWindow messageWindow;
  ChoiceWindow choiceWindow;
  ChipSelectPanel chipSelect;
  InfoWindow infoWindow;
  ScreenEffect effect;
  TempLayer tempLayer;
  ChipPanel chipPanel;
  _BACKLOG backlog;
  _INPUTSTATE inputRecord;
};

// The per-frame tail of the scenario loop and of the timed scene routines:
// 1 to go on, 0 when the program must end.
int SceneFrame(Scene& scene, int32_t value);
// The configuration applied to the scene's windows; 1.
int ApplyConfigToScene(Scene& scene);
// The info window as its switch, its own flag, `infoAllowed` and the running
// command ask.
void ApplyInfoWindow(Scene& scene, int32_t switchValue);
// `infoTranslucent` from the standing characters, with `apply` also on the
// info window; 1.
int FrameUpdateInfo(Scene& scene, int32_t apply);
// Whether a background or a standing character is shown.
int AnyPictureShown();
