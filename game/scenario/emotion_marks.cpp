/*
 * Shows, animates and removes the emotion marks on the character slots. The script's requests
 * reach StartEmotion, which loads the kind's sheet, fills in the slot's record and draws frame 0;
 * UpdateEmotions then steps the frames by the game clock. Kind, mode and picture name live in the
 * shared records, while layer, sheet, frame number and step time live here. A kind of 0 in the
 * record means the slot has no mark, so both sides must be changed together, as Remove does.
 */
#include "game/scenario/emotion_marks.h"

#include <cstring>

#include "game/scenario/emotion_rules.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/audio_channels.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

const char* const kEmotionLayerNames[kBustupSlots] = {"EMOTION_RIGHT", "EMOTION_LEFT", "EMOTION_CENTER"};
constexpr int32_t kEmotionOrder = 35001;
constexpr int32_t kTravellingMarkCell = kEmotionCell;  // the sheet's cell 0 is empty

bool SkippingInEffect(const MessageState& message) {
  return message.skipState == 2 || message.skipState == 3 || (message.skipState == 1 && message.messageRead);
}

// The sounds play only while messages are read at their pace.
bool SoundsAllowed(const MessageState& message) {
  return message.skipState == 0 || (message.skipState == 1 && !message.messageRead);
}

char FacingOf(const BustupSlot& record) {
  // The picture's name ends in its facing letter; the length is bounded by the array, so a full
  // one without a terminator is not read past. An empty name counts as 'R'.
  const size_t length = strnlen(record.emotionPicture, sizeof record.emotionPicture);
  return length ? record.emotionPicture[length - 1] : 'R';
}

int32_t ScriptInt(const ScriptContext& context, int bank, uint32_t index) {
  int32_t value = 0;
  context.GetInt(bank, index, &value);
  return value;
}

}  // namespace

EmotionMarks::Mark::Mark(int32_t slot)
    : layer(kEmotionLayerWidth, kEmotionLayerHeight, kEmotionOrder + slot, kEmotionLayerNames[slot]),
      sheet(kEmotionLayerWidth, kEmotionLayerHeight) {}

EmotionMarks::EmotionMarks(_SURFACELAYER* const (&canvases)[kBustupSlots]) : marks_{Mark(0), Mark(1), Mark(2)} {
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    // The canvases keep pointers to these layers, so the marks must stay where they are in memory.
    canvases[slot]->AddChild(&marks_[slot].layer);
    marks_[slot].layer.Show(0);
    marks_[slot].layer.GetSurface().SetAlphaAll(0);
  }
}

// Draws from the sheet onto the layer. Other kinds show sheet cell `frame` at a fixed spot. The
// travelling kind has one drawn cell that changes its place with the frame, so `previous` is
// needed to blank the old place; -1 means there is none.
void EmotionMarks::DrawFrame(int32_t slot, int32_t previous, int32_t frame) {
  Mark& mark = marks_[slot];
  const BustupSlot& record = Records().bustups->slot[slot];
  _FILESURFACE& surface = mark.layer.GetSurface();
  if (record.emotionKind == kTravellingKind) {
    const char facing = FacingOf(record);
    if (previous >= 0) surface.Blit(TravellingMarkX(previous, facing), 0, kEmotionCell, kEmotionCell, &mark.sheet, 0, 0);
    surface.Blit(TravellingMarkX(frame, facing), 0, kEmotionCell, kEmotionCell, &mark.sheet, kTravellingMarkCell, 0);
    return;
  }
  surface.Blit(0, 0, kEmotionCell, kEmotionCell, &mark.sheet, frame * kEmotionCell, 0);
}

void EmotionMarks::DrawLastFrame(int32_t slot) {
  const int32_t kind = Records().bustups->slot[slot].emotionKind;
  const int32_t last = LastEmotionFrame(kind);
  if (kind == kTravellingKind) {
    // Blanks each earlier place in turn, since the mark may stand at any of them; the last place
    // is redrawn each time.
    for (int32_t frame = 0; frame < last; ++frame) DrawFrame(slot, frame, last);
  } else {
    DrawFrame(slot, -1, last);
  }
  marks_[slot].frame = last;
}

void EmotionMarks::Remove(int32_t slot) {
  BustupSlot& record = Records().bustups->slot[slot];
  // Kind and mode are cleared together: ClearEmotionsOnAdvance looks at the mode alone to decide
  // that a mark existed.
  record.emotionKind = 0;
  record.emotionMode = 0;
  marks_[slot].frame = 0;
  marks_[slot].layer.Show(0);
  // The surface's alpha, not the layer's: the layer shows the next mark at once.
  marks_[slot].layer.GetSurface().SetAlphaAll(0);
}

int EmotionMarks::StartEmotion(int32_t character, int32_t state, int32_t kind, _AUDIOCHANNEL* channel) {
  if (!ValidEmotionKind(kind)) return 0;
  GameRecords& records = Records();
  int32_t slot = -1;
  // The first match wins, from slot 0 up. A character who is not shown gets no mark, and a mark
  // already running stays as it was.
  for (int32_t i = 0; i < kBustupSlots && slot < 0; ++i) {
    const BustupSlot& record = records.bustups->slot[i];
    const bool pair = character == kPairSecondCharacter && IsPairPicture(record.name);
    if (record.shown && (record.character == character || pair)) slot = i;
  }
  if (slot < 0) return 0;
  BustupSlot& record = records.bustups->slot[slot];
  Mark& mark = marks_[slot];

  const char facing = EmotionFacing(kind, record.name, record.place);
  char picture[9];
  EmotionPictureName(kind, facing, picture);
  record.emotionSheetWidth = EmotionSheetWidth(kind);
  mark.sheet.LoadImageRect(0, 0, record.emotionSheetWidth, kEmotionCell, picture, 0, 0);
  // Wipes what an earlier mark left on the layer, as DrawFrame is called below without a previous
  // frame.
  mark.layer.GetSurface().SetAlphaAll(0);
  // Name and kind must be in the record before DrawFrame, which reads both to find the mark's
  // place.
  std::memcpy(record.emotionPicture, picture, sizeof picture);
  record.emotionKind = kind;
  record.emotionMode = state;

  const EmotionPlace place = EmotionPlacement(kind, record.name);
  mark.layer.SetPosition(float(place.x), float(place.y));
  DrawFrame(slot, -1, 0);
  mark.layer.Show(1);
  mark.frame = 0;
  mark.lastStep = GameClockNow();

  const char* sound = EmotionSound(kind);
  // A mark without its sound is still a success: effects switched off, skipping, a null channel or
  // a kind with no sound just pass this by.
  if (records.config->effectsOn && SoundsAllowed(*records.message) && channel && sound) {
    if (channel->GetState() == kAudioPlaying) channel->Command(kAudioStop);
    channel->SetVolume(records.config->effectsVolume);
    channel->Load(sound);
    channel->Command(kAudioPlay);
    Framework().audioLayer->Update(0);
  }
  return 1;
}

int EmotionMarks::StopEmotion(int32_t slot) {
  if (Records().bustups->slot[slot].emotionKind == 0) return 0;
  Remove(slot);
  return 1;
}

void EmotionMarks::StopAll() {
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) StopEmotion(slot);
}

// Steps the marks that are due. While skipping, marks that wait for the advance jump to their last
// frame and go; the function continues only if a mark that lasts through skipping is left.
int EmotionMarks::UpdateEmotions() {
  GameRecords& records = Records();
  BustupSlot* slots = records.bustups->slot;
  if (SkippingInEffect(*records.message)) {
    bool ending = false;
    for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
      if (slots[slot].emotionKind && slots[slot].emotionMode == kEmotionUntilAdvance) {
        DrawLastFrame(slot);
        ending = true;
      }
    }
    if (ending) {
      // Puts the final frames on screen once. Removal is a second pass so that marks ending
      // together are seen in the same update.
      Framework().videoLayer->Update(0);
      for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
        if (slots[slot].emotionKind && slots[slot].emotionMode == kEmotionUntilAdvance) Remove(slot);
      }
    }
    bool kept = false;
    for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
      kept |= slots[slot].emotionKind != 0 && slots[slot].emotionMode == kEmotionThroughSkip;
    }
    if (!kept) return 0;
  }
  const uint32_t now = GameClockNow();
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const int32_t kind = slots[slot].emotionKind;
    Mark& mark = marks_[slot];
    // At most one frame per call: lastStep is set to now, so a long pause does not cause several
    // quick steps afterwards.
    if (kind == 0 || now - mark.lastStep < EmotionFrameMs(kind)) continue;
    bool redraw = false;
    const int32_t next = NextEmotionFrame(kind, mark.frame, &redraw);
    // NextEmotionFrame clears redraw once a mark rests on its last frame, which then simply stays.
    if (redraw) DrawFrame(slot, mark.frame, next);
    mark.frame = next;
    mark.lastStep = now;
  }
  return 1;
}

int EmotionMarks::ClearEmotionsOnAdvance(_AUDIOCHANNEL& systemVoice) {
  bool existed = false;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = Records().bustups->slot[slot];
    // Marks with another mode stay through the advance.
    if (record.emotionMode != kEmotionUntilAdvance) continue;
    existed = true;
    if (record.emotionKind) Remove(slot);
  }
  // The channel also carries the marks' own sounds. With no mark ended here, whatever it plays
  // goes on.
  if (existed && systemVoice.GetState() == kAudioPlaying) systemVoice.Command(kAudioStop);
  return existed ? 1 : 0;
}

int UpdateEmotionRequests(ScriptContext& context, Scene& scene) {
  GameRecords& records = Records();
  // Leaves before the registers are cleared, so the requests in them are kept.
  if (records.state->loadChosen) return 0;
  EmotionMarks& marks = scene.bustups.Emotions();
  const bool silent = ScriptInt(context, kScriptFlag, kEmotionSilentFlag) != 0;
  const int32_t stop = ScriptInt(context, kScriptRegister, kEmotionStopRegister);
  // A stop takes the whole call: start requests set beside it are not carried out, yet are cleared
  // below.
  if (stop != 0) {
    for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
      const BustupSlot& record = records.bustups->slot[slot];
      const bool all = stop == kEmotionStopAll && record.emotionKind != 0;
      const bool character = record.shown && record.character == stop;
      // May pick a slot without a mark; StopEmotion then does nothing.
      const bool pair = stop == kPairSecondCharacter && IsPairPicture(record.name);
      if (all || character || pair) marks.StopEmotion(slot);
    }
  } else {
    for (int32_t c = 1; c <= kEmotionCharacters; ++c) {
      // Request and kind sit at the same distance from their bases: character 2 has its request in
      // register 511 and its kind in 535.
      const int32_t state = ScriptInt(context, kScriptRegister, kEmotionRequestRegister + uint32_t(c));
      if (state == 0) continue;
      const int32_t kind = ScriptInt(context, kScriptRegister, kEmotionKindRegister + uint32_t(c));
      marks.StartEmotion(c, state, kind, silent ? nullptr : &scene.sound.System());
    }
  }
  // The kinds follow directly after the requests, so one fill from 510 to 557 clears both.
  context.FillRange(kScriptRegister, kEmotionRequestRegister + 1, kEmotionKindRegister + kEmotionCharacters);
  context.SetInt(kScriptFlag, kEmotionSilentFlag, 0);
  context.SetInt(kScriptRegister, kEmotionStopRegister, 0);
  return 0;
}
