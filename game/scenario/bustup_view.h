#pragma once
// The standing characters: up to three pictures at the right, left and
// centre places, with fades and slides as they come, go and move, the mouth
// animation that follows the voice, the display effects, and their emotion
// marks. A slot stands at a place by its record's `place`, not by its index:
// moving characters exchanges place and image order between slots.
#include <cstdint>

#include "game/scenario/bustup_layer.h"
#include "game/scenario/bustup_rules.h"
#include "game/scenario/emotion_marks.h"

class _AUDIOCHANNEL;
class Scene;
class ScriptContext;

class BustupView {
 public:
  // `systemVoice` plays the marks' sounds and is stopped on advance.
  explicit BustupView(_AUDIOCHANNEL& systemVoice);
  BustupView(const BustupView&) = delete;
  BustupView& operator=(const BustupView&) = delete;

  // Positions a slot's canvas at a place; a kind outside 1..3 does nothing.
  void PlaceX(int32_t kind, int32_t slot);
  // 0 when the slot is empty; else the picture decoded again, filters gone.
  int ReloadPicture(int32_t slot);
  void ClearSlot(int32_t slot);
  void ShowInSlot(int32_t slot, const char* name);
  // Exchanges place and image order with the slot standing at `kind`.
  void SwapPositions(int32_t slot, int32_t kind);
  // The canvas slides to the place one step a frame (at once while skipping
  // or without a scene), then takes the place.
  void Slide(int32_t slot, int32_t kind, Scene* scene);
  // The shown slots of `mask` (bit i slot i) fade in or out together; at
  // once without a scene, while skipping or while a scene is being rebuilt.
  void Fade(uint32_t mask, bool in, Scene* scene);
  // 0 every character; kHidePlace + kind the one at that place; else a
  // character index, after which a single remaining character moves to the
  // centre.
  void Hide(int32_t what, Scene* scene);
  void HideAll() { Hide(0, nullptr); }
  // 0 when the picture is missing; 1 otherwise.
  int Show(const char* name, int32_t kind, Scene* scene);
  // The left and right pictures together; 0 when one is missing.
  int Swap(const char* left, const char* right, Scene* scene);
  // Every slot showing the character under another picture takes this one; 0.
  int ChangeCostume(const char* name);
  void ApplyEffect(uint32_t tint, int32_t type, int32_t slot);
  void ApplyEffectAll(int32_t on, int32_t type, uint32_t tint);
  void SelectForCapture();

  // The picture's mouth animation; 0 (and no mouth) without its file or a
  // mouth place.
  int LoadMouth(int32_t slot, const char* name);
  void StopLipSync();
  // Lip sync on for the slots of the speaking character, off for the others.
  void UpdateLipSync(int32_t character);
  void StartLipSync(bool alternate, int32_t slot);

  EmotionMarks& Emotions() { return emotions_; }
  void UpdateEmotions() { emotions_.UpdateEmotions(); }
  void ClearEmotionsOnAdvance() { emotions_.ClearEmotionsOnAdvance(systemVoice_); }

  BustupLayer& Pair(int32_t slot) { return pairs_[slot]; }

 private:
  int32_t SlotAt(int32_t kind) const;
  // Binds the mouth frames starting at `first` to the voice.
  void BindMouth(int32_t slot, int32_t first, int32_t count);
  void ApplyCurrentEffect(int32_t slot);

  BustupLayer pairs_[kBustupSlots];
  float x_[kBustupSlots] = {};
  _SURFACELAYER* const canvases_[kBustupSlots];
  EmotionMarks emotions_;
  _AUDIOCHANNEL& systemVoice_;
};

// The costume the date calls for and the seen flag, for pictures shown by
// the scenario's own scripts; the name (64 bytes) is changed in place.
void VoiceRegisterFor(ScriptContext& context, char* name);

// Game command 11: hides, shows, changes or swaps standing characters.
int CmdBustup(ScriptContext& context, Scene& scene);
// Game command 12: a background with a character or a pair.
int CmdBackgroundBustup(ScriptContext& context, Scene& scene);
