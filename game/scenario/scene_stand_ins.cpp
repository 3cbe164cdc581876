#include "game/scenario/scene_stand_ins.h"

#include <cstdio>
#include <cstring>

#include "game/scenario/game_phases.h"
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

int SoundChannels::Play(int32_t n, Scene&, const char* file, int32_t keepName) {
  if (n < 1 || n > 5 || keepName) return 1;
  LoopSoundSlot& slot = Records().loopSounds->channel[n - 1];
  std::snprintf(slot.name, sizeof slot.name, "%s", file);
  return 1;
}

int SoundChannels::GetState(int32_t n) {
  if (n != 4) return kAudioStopped;
  const int state = voice_.GetState();
  return state < 0 ? kAudioStopped : state;
}

int SoundChannels::UpdateFade(Scene&) { return 0; }

// BustupView

void BustupView::StopLipSync() {}
void BustupView::HideAll() {}
void BustupView::UpdateEmotions() {}
void BustupView::ClearEmotionsOnAdvance() {}

void BustupView::Hide(int32_t what, Scene*) {
  if (what != 0) return;
  for (BustupSlot& slot : Records().bustups->slot) {
    slot.name[0] = 0;
    slot.shown = 0;
  }
}

int BustupView::Show(const char* name, int32_t kind, Scene&) {
  for (BustupSlot& slot : Records().bustups->slot) {
    if (slot.place != kind) continue;
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
    slot.shown = 1;
  }
  return 1;
}

int BustupView::Swap(const char* left, const char* right, Scene& scene) {
  Show(left, 2, scene);
  Show(right, 1, scene);
  return 1;
}

void BustupView::SelectForCapture() {}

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

int InfoWindow::ShowSite() {
  GameRecords& records = Records();
  const char* name = records.background->name;
  if (name[0] == 'E') {
    shown = 0;
    Show(0);
    return 0;
  }
  // "BG_01".."BG_30" and "BG_32".."BG_39" in order, "BG_31" last.
  if (std::strncmp(name, "BG_", 3) != 0 || name[3] < '0' || name[3] > '3' || name[4] < '0' || name[4] > '9') {
    return 0;
  }
  const int place = (name[3] - '0') * 10 + (name[4] - '0');
  if (place < 1 || place > 39) return 0;
  const int picture = place <= 30 ? place : place == 31 ? 39 : place - 1;
  std::snprintf(records.buttons->placeName, sizeof records.buttons->placeName, "fr_ad%03d", 600 + picture);
  shown = 1;
  Show(records.config->infoWindowOn);
  if (records.buttons->infoAllowed == 0) Show(0);
  return 1;
}

void InfoWindow::SelectForCapture() {}

// ScreenEffect

namespace {

constexpr int32_t kEffectOrderNormal = 1110001;
constexpr int32_t kEffectOrderCaptured = 40001;
constexpr int32_t kEffectOrderBelowWindows = 10001;

}  // namespace

ScreenEffect::ScreenEffect() : layer_(800, 600, kEffectOrderNormal, "EF_BASE3") {
  layer_.SetAlpha(255);
  layer_.Show(1);
  MessageState& message = *Records().message;
  message.effectColour = 0;
  message.effectOrder = 0;
  message.effectShown = 1;
}

void ScreenEffect::Show(int32_t flag) {
  Records().message->effectShown = flag;
  layer_.Show(flag ? 1 : 0);
}

void ScreenEffect::SetOrder(int32_t a, int32_t value) {
  const int32_t order = value == 0 ? kEffectOrderNormal : a == -1 ? kEffectOrderCaptured : kEffectOrderBelowWindows;
  LayerInfo info{};
  if (layer_.GetInfo(&info) && info.number != order) layer_.SwapOrder(order);
  Records().message->effectOrder = value;
}

void ScreenEffect::FillWith(int32_t colour) {
  MessageState& message = *Records().message;
  if (colour == -1) return;
  if (colour != message.effectColour) Fill(uint32_t(colour));
  message.effectColour = colour;
}

int ScreenEffect::PrepareFade(const char* picture, int32_t raise, int32_t colour) {
  if (picture) return 1;
  if (colour == -1) layer_.GetSurface().CaptureScreen(raise == 0 ? 1 : 0);
  FillWith(colour);
  SetOrder(colour, raise);
  return 1;
}

int ScreenEffect::PrepareMask(int32_t raise, const char* mask, int32_t colour) {
  LoadMask(mask);
  return PrepareFade(nullptr, raise, colour);
}

int ScreenEffect::LoadMask(const char*) { return 1; }

int ScreenEffect::FadeIn(_INPUTSTATE&, int32_t step, int32_t) {
  Records().message->effectShown = 1;
  layer_.Show(1);
  int ok = 1;
  for (int32_t alpha = 0; ok && step > 0 && alpha < 255 + step; alpha += step) {
    layer_.SetAlpha(alpha > 255 ? 255 : alpha);
    ok = PumpFrame(0);
  }
  layer_.SetAlpha(255);
  return ok;
}

int ScreenEffect::FadeOut(_INPUTSTATE&, int32_t step, int32_t) {
  Records().message->effectShown = 1;
  layer_.Show(1);
  int ok = 1;
  for (int32_t alpha = 255; ok && step > 0 && alpha > -step; alpha -= step) {
    layer_.SetAlpha(alpha < 0 ? 0 : alpha);
    ok = PumpFrame(0);
  }
  layer_.SetAlpha(0);
  Show(0);
  Fill(uint32_t(Records().message->effectColour));
  return ok;
}

int ScreenEffect::RunMaskTransition(_INPUTSTATE&, int32_t, int32_t) {
  const int ok = PumpFrame(0);
  Show(0);
  Fill(uint32_t(Records().message->effectColour));
  return ok;
}

int ScreenEffect::RunMaskTransitionReverse(_INPUTSTATE&, int32_t, int32_t) {
  layer_.SetAlpha(255);
  Show(1);
  return PumpFrame(0);
}

void ScreenEffect::Fill(uint32_t colour) {
  layer_.GetSurface().Fill(colour);
  layer_.GetSurface().SetAlphaAll(1);
}

void ScreenEffect::SetAlpha(int32_t alpha) { layer_.SetAlpha(alpha); }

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
