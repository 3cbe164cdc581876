#pragma once
// The scene's parts that the runtime core drives but that are built
// elsewhere: each keeps only the operations the core calls, with the names
// and arguments of the real part, and does the least that keeps the core's
// rules honest (no pictures, no sound of their own beyond the voice and
// system channels the loop and the dialogs ask about).
#include <cstdint>

#include "game/system/audio_channels.h"

class Scene;
class _INPUTSTATE;

// Channels 1..5 of the script, the voice among them, and the system channel.
class SoundChannels {
 public:
  SoundChannels();

  // Stops script channel n (1..5) when it plays.
  void Stop(int32_t n);
  // kAudioStopped, kAudioPlaying or kAudioPaused of script channel n.
  int GetState(int32_t n);
  // One step of an armed fade; 0 when none is armed.
  int UpdateFade(Scene& scene);
  _AUDIOCHANNEL& System() { return system_; }
  _AUDIOCHANNEL& Voice() { return voice_; }

 private:
  _AUDIOCHANNEL voice_;
  _AUDIOCHANNEL system_;
};

class BackgroundView {
 public:
  // The background layer hidden.
  void Hide();
};

class BustupView {
 public:
  // Lip sync off on every standing character.
  void StopLipSync();
  // Every standing character hidden at once, their emotion marks cleared.
  void HideAll();
  void UpdateEmotions();
  void ClearEmotionsOnAdvance();
};

class MessageWindow {
 public:
  void DrawText(int32_t fontSize, const char* text, int32_t centre);
  void DrawName(const char* name);
  void Show(int32_t flag);
  void ShowCursor(int32_t flag);
  void BlinkCursor();
  // The "mes_clm" region under the point, 0 when none.
  int HitButton(int32_t x, int32_t y);
  // look 0 disabled, 1 normal, 2 pressed; records the button's state.
  void SetButton(int32_t look, int32_t button);
  void SetAlpha(int32_t alpha);
  int AnimateGauge(int32_t value, int32_t animate, _INPUTSTATE& input, _AUDIOCHANNEL& channel);
  // The typewriter text: complete, and completing it at once.
  int IsTextComplete();
  void CompleteText();

  int32_t cursorShown = 0;
  int32_t baseShown = 0;
};

class ChipSelectPanel {
 public:
  void Show(int32_t flag);
  void Clear();
  // The chip under the point, 0 when none.
  int HoverAt(int32_t x, int32_t y);
};

class InfoWindow {
 public:
  // The visibility rule with `flag` for "shown".
  void Show(int32_t flag);
  // Base alpha 128 with flag 1, else 255.
  void SetTranslucent(int32_t flag);
  // Base alpha by the point over the panel and `infoTranslucent`.
  void UpdateAlpha(int32_t x, int32_t y);
  void DrawDate(int32_t date, int32_t weekday);
  int RollMoney(int32_t money, int32_t animate, _AUDIOCHANNEL& channel);

  int32_t shown = 1;  // the window's own flag
};

class ScreenEffect {
 public:
  void Show(int32_t flag);
  // The effect layer's normal order (a 0), or raised below the windows;
  // `effectOrder` = value.
  void SetOrder(int32_t a, int32_t value);
  // The effect layer's alpha rises by `step` a frame to cover the screen; 0
  // when the frame pump failed.
  int FadeIn(_INPUTSTATE& input, int32_t step, int32_t forced);
  // The effect layer's own surface filled, and its alpha.
  void Fill(uint32_t colour);
  void SetAlpha(int32_t alpha);
};

class TempLayer {
 public:
  void Reset();
  // Colour -1 captures the screen into the layer's surface.
  int Load(int32_t colour, const char* picture);
  // Moves the layer to the order of `index`; 0 when it is there already.
  int SetOrder(int32_t index);
  // Shows the layer at `alpha`.
  void Show(int32_t alpha);
};

class ChipPanel {};

// The title phase until the logos and the title screen are built: the first
// visit enters the scenario, the next one leaves the game.
int RunLogoSequence(Scene& scene, class ScriptContext& context);
int RunTitleScreen(class ScriptContext& context, Scene& scene);

// The screens the loop opens and the chip pick, until they are built: each
// answers 1 (go on) and changes nothing.
int RunHistoryScreen(Scene& scene, class ScriptContext& context);
int RunConfigScreen(Scene& scene, class ScriptContext& context);
class SaveLoadScreen {};
int RunSaveLoadList(SaveLoadScreen& screen, class ScriptContext& context, Scene& scene, int32_t mode);
int RestoreAfterLoad(SaveLoadScreen& screen, class ScriptContext& context, Scene& scene);
int ChipSelectMade(Scene& scene, class ScriptContext& context);

// The game commands, scene presets and sub-screens of later parts: 1.
int CmdStandIn(class ScriptContext& context, Scene& scene);

// Game command 0 until the message window is built: the wait fields of a
// message whose text is complete at once.
int CmdMessage(class ScriptContext& context, Scene& scene);
