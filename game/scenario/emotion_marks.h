#pragma once
// The emotion marks over the three standing characters: a 256x64 layer on
// each slot's canvas with the mark's frame sheet, started from the script's
// requests at each message, stepped each frame and cleared on advance. The
// mark's kind, request value and picture live in the slot's record.
#include <cstdint>

#include "game/scenario/bustup_rules.h"
#include "game/system/game_layers.h"

class _AUDIOCHANNEL;
class Scene;
class ScriptContext;

class EmotionMarks {
 public:
  // Each slot's emotion layer becomes a child of its canvas.
  explicit EmotionMarks(_SURFACELAYER* const (&canvases)[kBustupSlots]);

  // The mark on the first slot showing `character` (21 also the shared
  // picture); 0 when none shows it or the kind is not 1..14. The kind's
  // sound plays on `channel` unless it is null.
  int StartEmotion(int32_t character, int32_t state, int32_t kind, _AUDIOCHANNEL* channel);
  // 0 when the slot has no mark.
  int StopEmotion(int32_t slot);
  void StopAll();
  // The per-frame step; 0 while skipping leaves nothing to animate.
  int UpdateEmotions();
  // Removes the marks that end with the message, stopping `systemVoice`
  // when one existed; 1 then.
  int ClearEmotionsOnAdvance(_AUDIOCHANNEL& systemVoice);

  int32_t Frame(int32_t slot) const { return marks_[slot].frame; }
  _FILELAYER& Layer(int32_t slot) { return marks_[slot].layer; }

 private:
  struct Mark {
    explicit Mark(int32_t slot);
    _FILELAYER layer;
    _FILESURFACE sheet;
    uint32_t lastStep = 0;
    int32_t frame = 0;
  };
  void DrawFrame(int32_t slot, int32_t previous, int32_t frame);
  void DrawLastFrame(int32_t slot);
  void Remove(int32_t slot);

  Mark marks_[kBustupSlots];
};

// The script's requests after a message: registers 510..533 start marks of
// kinds 534..557, register 558 stops them, flag 304 keeps them silent; all
// cleared afterwards. Nothing while a load is being restored. 0.
int UpdateEmotionRequests(ScriptContext& context, Scene& scene);
