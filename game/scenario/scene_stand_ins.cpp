#include "game/scenario/scene_stand_ins.h"

#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/dialogs.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

// SoundChannels

SoundChannels::SoundChannels() : voice_(400, "MMEDIA_VOICE"), system_(1000, "MM_SYSTEMSE") {}

void SoundChannels::Stop(int32_t n) {
  if (n == 4 && voice_.GetState() > 0) voice_.Command(kAudioStop);
}

int SoundChannels::GetState(int32_t n) {
  if (n != 4) return kAudioStopped;
  const int state = voice_.GetState();
  return state < 0 ? kAudioStopped : state;
}

int SoundChannels::UpdateFade(Scene&) { return 0; }

// BackgroundView

void BackgroundView::Hide() {}

// BustupView

void BustupView::StopLipSync() {}
void BustupView::UpdateLipSync(int32_t) {}
void BustupView::HideAll() {}
void BustupView::UpdateEmotions() {}
void BustupView::ClearEmotionsOnAdvance() {}

// ChipSelectPanel

void ChipSelectPanel::Show(int32_t) {}
void ChipSelectPanel::Clear() {}
int ChipSelectPanel::HoverAt(int32_t, int32_t) { return 0; }

// ScreenEffect

void ScreenEffect::Show(int32_t) {}
void ScreenEffect::SetOrder(int32_t, int32_t) {}
int ScreenEffect::FadeIn(_INPUTSTATE&, int32_t, int32_t) { return 1; }
void ScreenEffect::Fill(uint32_t) {}
void ScreenEffect::SetAlpha(int32_t) {}

// TempLayer

void TempLayer::Reset() {}
int TempLayer::Load(int32_t, const char*) { return 1; }
int TempLayer::SetOrder(int32_t) { return 1; }
void TempLayer::Show(int32_t) {}

int UpdateEmotionRequests(ScriptContext&, Scene&) { return 1; }

int RunLogoSequence(Scene&, ScriptContext&) { return 1; }

int RunTitleScreen(ScriptContext& context, Scene& scene) {
  static bool visited = false;
  GameStateRecord& state = *Records().state;
  if (state.closePending) {
    state.closePending = 0;
    if (ConfirmQuit(scene, context)) return 0;
  }
  state.mainState = visited ? kMainStateLeave : kMainStateScenario;
  visited = true;
  return 1;
}

int RunHistoryScreen(Scene&, ScriptContext&) { return 1; }
int RunConfigScreen(Scene&, ScriptContext&) { return 1; }
int RunSaveLoadList(SaveLoadScreen&, ScriptContext&, Scene&, int32_t) { return 1; }
int RestoreAfterLoad(SaveLoadScreen&, ScriptContext&, Scene&) { return 1; }

int ChipSelectMade(Scene&, ScriptContext&) {
  Records().message->waitKind = 0;
  return 1;
}

int CmdStandIn(ScriptContext&, Scene&) { return 1; }
