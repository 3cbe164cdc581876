#pragma once
// The scene's parts that the runtime core drives but that are built
// elsewhere: each keeps only the operations the core calls, with the names
// and arguments of the real part, and does the least that keeps the core's
// rules honest (no pictures, no sound of their own beyond the voice and
// system channels the loop and the dialogs ask about).
#include <cstdint>

#include "game/system/audio_channels.h"
#include "game/system/game_layers.h"

class Scene;
class _INPUTSTATE;

// Channels 1..5 of the script, the voice among them, and the system channel.
class SoundChannels {
 public:
  SoundChannels();

  // Stops script channel n (1..5) when it plays.
  void Stop(int32_t n);
  // File on script channel n, its name recorded in the channel's loop slot
  // unless keepName; 1.
  int Play(int32_t n, Scene& scene, const char* file, int32_t keepName = 0);
  // kAudioStopped, kAudioPlaying or kAudioPaused of script channel n.
  int GetState(int32_t n);
  // One step of an armed fade; 0 when none is armed.
  int UpdateFade(Scene& scene);
  _AUDIOCHANNEL& System() { return system_; }

 private:
  _AUDIOCHANNEL voice_;
  _AUDIOCHANNEL system_;
};

class BustupView {
 public:
  // Lip sync off on every standing character.
  void StopLipSync();
  // Every standing character hidden at once, their emotion marks cleared.
  void HideAll();
  void UpdateEmotions();
  void ClearEmotionsOnAdvance();
  // `what` 0: every shown character leaves (their records cleared).
  void Hide(int32_t what, Scene* scene);
  // The picture's record at place `kind` (1 right, 2 left, 3 centre); 1.
  int Show(const char* name, int32_t kind, Scene& scene);
  // The pair at the left and the right place; 1.
  int Swap(const char* left, const char* right, Scene& scene);
  void SelectForCapture();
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
  // The location of the background named in BackgroundRecord: its picture
  // kept as the location name, the window shown; an event picture ('E')
  // hides it (0); an unknown name changes nothing (0).
  int ShowSite();
  void SelectForCapture();

  int32_t shown = 1;  // the window's own flag
};

// The effect layer "EF_BASE3" over the whole scene; its fades step the alpha
// one frame pump at a time, and its mask wipes end at once.
class ScreenEffect {
 public:
  ScreenEffect();

  void Show(int32_t flag);
  // The effect layer's normal order (value 0), or raised: for captured
  // layers (a -1) or below the windows; `effectOrder` = value.
  void SetOrder(int32_t a, int32_t value);
  // Without a picture: colour -1 captures the screen (the last frame when
  // `raise` is 0, else the selected layers), another colour fills the layer;
  // then SetOrder (colour, raise). 1.
  int PrepareFade(const char* picture, int32_t raise, int32_t colour);
  // The mask loaded, then the colour rules of PrepareFade. 1.
  int PrepareMask(int32_t raise, const char* mask, int32_t colour);
  int LoadMask(const char* mask);
  // The effect layer's alpha rises by `step` a frame to cover the screen; 0
  // when the frame pump failed.
  int FadeIn(_INPUTSTATE& input, int32_t step, int32_t forced);
  // The alpha falls by `step` a frame; then the layer is hidden and filled
  // with `effectColour` again. 0 when the frame pump failed.
  int FadeOut(_INPUTSTATE& input, int32_t step, int32_t forced);
  // The layer wiped away (hidden, filled with `effectColour`), or wiped in
  // (shown, covering the screen).
  int RunMaskTransition(_INPUTSTATE& input, int32_t speed, int32_t forced);
  int RunMaskTransitionReverse(_INPUTSTATE& input, int32_t speed, int32_t forced);
  // The effect layer's own surface filled, and its alpha.
  void Fill(uint32_t colour);
  void SetAlpha(int32_t alpha);

 private:
  void FillWith(int32_t colour);

  _FILELAYER layer_;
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
