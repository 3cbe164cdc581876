#include "game/scenario/scene_stand_ins.h"

#include "game/scenario/emotion_marks.h"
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
int BackgroundView::Show(const char*) { return 1; }

// MessageWindow

void MessageWindow::DrawText(int32_t, const char*, int32_t) {}
void MessageWindow::DrawName(const char*) {}

void MessageWindow::Show(int32_t flag) {
  const MenuButtonState* buttons = Records().buttons;
  baseShown = flag && (!buttons || buttons->windowAllowed) ? 1 : 0;
}

void MessageWindow::ShowCursor(int32_t flag) { cursorShown = flag ? 1 : 0; }
void MessageWindow::BlinkCursor() {}
int MessageWindow::HitButton(int32_t, int32_t) { return 0; }

void MessageWindow::SetButton(int32_t look, int32_t button) {
  MenuButtonState* buttons = Records().buttons;
  if (!buttons || button < 1 || button > 4 || look < 0 || look > 2) return;
  buttons->buttonState[button - 1] = look;
}

void MessageWindow::SetAlpha(int32_t) {}
int MessageWindow::AnimateGauge(int32_t, int32_t, _INPUTSTATE&, _AUDIOCHANNEL&) { return 1; }
int MessageWindow::IsTextComplete() { return 1; }
void MessageWindow::CompleteText() {}

// ChipSelectPanel

void ChipSelectPanel::Show(int32_t) {}
void ChipSelectPanel::Clear() {}
int ChipSelectPanel::HoverAt(int32_t, int32_t) { return 0; }

// InfoWindow

void InfoWindow::Show(int32_t) {}
void InfoWindow::SetTranslucent(int32_t) {}
void InfoWindow::UpdateAlpha(int32_t, int32_t) {}
void InfoWindow::DrawDate(int32_t, int32_t) {}
int InfoWindow::RollMoney(int32_t, int32_t, _AUDIOCHANNEL&) { return 1; }
int InfoWindow::ShowSite() { return 1; }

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

int CmdMessage(ScriptContext& context, Scene& scene) {
  MessageState& message = *Records().message;
  int32_t read = 0;
  context.GetInt(kScriptFlag, kMessageReadFlag, &read);
  message.messageRead = read;
  const char* voice = nullptr;
  const bool voiced = context.GetString(kScriptString, kVoiceFileSlot, &voice) == 1 && voice && voice[0];
  message.voicePlayed = 0;
  message.noVoice = voiced ? 0 : 1;
  context.SetString(kScriptString, kVoiceFileSlot, "");
  const bool skipping = message.skipState == 2 || (message.skipState == 1 && message.messageRead);
  message.waitKind = skipping ? 0 : 1;
  MenuButtonState& buttons = *Records().buttons;
  if (buttons.windowAllowed == 0) {
    buttons.windowAllowed = 1;
    scene.messageWindow.Show(1);
    buttons.windowShown = 1;
  }
  UpdateEmotionRequests(context, scene);
  return 1;
}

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
