/*
 * Manages three character slots, each pairing a BustupLayer (pixels, alpha, position) with a
 * BustupSlot record (name, place, order, shown flag). Show, Swap, ChangeCostume and Hide choose
 * slots from the records, then work through ShowInSlot, ClearSlot, Fade and Slide. A slot is not
 * tied to a place: SwapPositions trades places between records, so a place is looked up with
 * SlotAt. Fades and slides run scene frames themselves and return when finished or cut short.
 * ShowInSlot also loads the mouth animation, which UpdateLipSync later switches on for the
 * speaking character.
 */
#include "game/scenario/bustup_view.h"

#include <algorithm>
#include <cstring>

#include "game/scenario/display_effect.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"
#include "plugin/audio.h"
#include "plugin/media.h"

namespace {

const char* const kCanvasNames[kBustupSlots] = {"BASEBU_RIGHT", "BASEBU_LEFT", "BASEBU_CENTER"};
const char* const kImageNames[kBustupSlots] = {"BUSTUP_RIGHT", "BUSTUP_LEFT", "BUSTUP_CENTER"};
constexpr int32_t kCanvasOrder = 1001;
constexpr int32_t kImageOrder = 2001;
constexpr int32_t kVoiceLayer = 400;
constexpr uint32_t kCaptureFlags = 2;
constexpr int32_t kMaskNameLength = 6;
constexpr char kMaskSuffix = '_';

// Frames 0..5: the first three speak for one character, the last three for
// the second speaker of the shared picture.
constexpr int32_t kMouthFrames[2 * kMouthFrameCount] = {0, 1, 2, 3, 4, 5};

BustupSlot& RecordOf(int32_t slot) { return Records().bustups->slot[slot]; }

bool PictureExists(const char* name) {
  if (!BustupNameFits(name)) return false;
  // Room for the longest accepted name, 63 characters, plus the four of ".MCG" and the terminator.
  char file[kBustupNameSize + 4];
  std::strcpy(file, name);
  std::strcat(file, ".MCG");
  return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0;
}

// Does not check the length itself: the caller must have passed NAME through BustupNameFits, and
// the extension may have at most four characters.
bool FileWithExtensionExists(const char* name, const char* extension) {
  char file[kBustupNameSize + 4];
  std::strcpy(file, name);
  std::strcat(file, extension);
  return Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0;
}

_MEDIARESOURCE* VoiceResource() {
  AudioStatus status{};
  return Framework().audioLayer->GetStatus(kVoiceLayer, &status) == 0 ? status.resource : nullptr;
}

// Skip state 2 skips regardless, state 1 only while the current message has been read before;
// holding Ctrl skips in any state.
bool Skipping(Scene& scene) {
  const MessageState& message = *Records().message;
  return message.skipState == 2 || (message.skipState == 1 && message.messageRead) ||
         scene.inputRecord.IsDown(kInputCtrl) != 0;
}

}  // namespace

// Each of pairs_, canvases_ and emotions_ is built from the one before it, so the class must
// declare them in that order.
BustupView::BustupView(_AUDIOCHANNEL& systemVoice)
    : pairs_{BustupLayer(kBustupWidth, kBustupHeight, kCanvasOrder, kCanvasNames[0], kImageOrder, kImageNames[0]),
             BustupLayer(kBustupWidth, kBustupHeight, kCanvasOrder + 1, kCanvasNames[1], kImageOrder + 1,
                         kImageNames[1]),
             BustupLayer(kBustupWidth, kBustupHeight, kCanvasOrder + 2, kCanvasNames[2], kImageOrder + 2,
                         kImageNames[2])},
      canvases_{&pairs_[0].canvas, &pairs_[1].canvas, &pairs_[2].canvas},
      emotions_(canvases_),
      systemVoice_(systemVoice) {
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    BustupLayer& pair = pairs_[slot];
    BustupSlot& record = RecordOf(slot);
    pair.canvas.Show(0);
    // The image stays switched on from here; the slot is shown and hidden through its canvas.
    pair.image.Show(1);
    record.name[0] = '\0';
    record.shown = 0;
    record.character = 0;
    pair.Picture().SetMcaLipSync(0);
    pair.Picture().ReleaseMca();
    // Slots start at right, left and centre, each place held once. SwapPositions keeps it so by
    // trading places instead of assigning them.
    record.place = slot + 1;
    record.order = kImageOrder + slot;
  }
}

int32_t BustupView::SlotAt(int32_t kind) const {
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (RecordOf(slot).place == kind) return slot;
  }
  return -1;
}

// Moves the canvas and x_, from which the next Slide starts, but leaves the record's place alone;
// callers that change places also call SwapPositions.
void BustupView::PlaceX(int32_t kind, int32_t slot) {
  if (!ValidPlace(kind)) return;
  x_[slot] = float(::PlaceX(kind));
  pairs_[slot].canvas.SetPosition(x_[slot], 0);
}

// Leaves plain pixels with no effect, so a caller that wants the current effect has to apply it
// afterwards. A slot without a name returns 0 and is not touched.
int BustupView::ReloadPicture(int32_t slot) {
  const BustupSlot& record = RecordOf(slot);
  if (record.name[0] == '\0') return 0;
  BustupLayer& pair = pairs_[slot];
  // The mask is named by the character and costume: the first six letters and '_'.
  char mask[kMaskNameLength + 2] = {};
  // strncpy adds no terminator when the name is longer than six; the zeroed buffer supplies it, so
  // strlen finds the spot for the suffix. "BU_A01X" gives "BU_A01_".
  std::strncpy(mask, record.name, kMaskNameLength);
  mask[std::strlen(mask)] = kMaskSuffix;
  pair.Picture().LoadInto(record.name);
  pair.Picture().LoadAlphaMask(0, 0, kBustupWidth, kBustupHeight, mask, 0, 0);
  pair.appliedEffect = 0;
  return 1;
}

// Place and order are kept: an empty slot still holds its place, and SlotAt can find it for the
// next character.
void BustupView::ClearSlot(int32_t slot) {
  BustupLayer& pair = pairs_[slot];
  BustupSlot& record = RecordOf(slot);
  pair.canvas.Show(0);
  pair.appliedEffect = 0;
  record.name[0] = '\0';
  record.shown = 0;
  record.character = 0;
  pair.Picture().SetMcaLipSync(0);
  pair.Picture().ReleaseMca();
}

// The name goes into the record first because ReloadPicture reads it from there, and the effect
// comes last because reloading removes it. The shown flag must be set before a caller fades the
// slot in, since Fade ignores hidden slots.
void BustupView::ShowInSlot(int32_t slot, const char* name) {
  if (!BustupNameFits(name)) return;
  BustupLayer& pair = pairs_[slot];
  BustupSlot& record = RecordOf(slot);
  std::strcpy(record.name, name);
  ReloadPicture(slot);
  LoadMouth(slot, name);
  pair.canvas.SetAlpha(255);
  pair.canvas.Show(1);
  record.character = CharacterIndexOf(name);
  record.shown = 1;
  PlaceX(record.place, slot);
  ApplyCurrentEffect(slot);
}

void BustupView::ApplyCurrentEffect(int32_t slot) {
  const MessageState& message = *Records().message;
  ApplyEffect(uint32_t(message.bustupTint), message.bustupEffect, slot);
}

// Place and drawing order travel together. Nothing happens when the slot already holds the place
// or no slot does.
void BustupView::SwapPositions(int32_t slot, int32_t kind) {
  const int32_t other = SlotAt(kind);
  if (other < 0 || other == slot) return;
  BustupSlot& mine = RecordOf(slot);
  BustupSlot& theirs = RecordOf(other);
  // Needs the other slot's old order, so it precedes the record swap.
  pairs_[slot].image.SwapOrder(theirs.order);
  std::swap(mine.place, theirs.place);
  std::swap(mine.order, theirs.order);
}

void BustupView::Slide(int32_t slot, int32_t kind, Scene* scene) {
  if (!ValidPlace(kind)) return;
  const float target = float(::PlaceX(kind));
  _SURFACELAYER& canvas = pairs_[slot].canvas;
  // Without a scene, when skipping, or when SceneFrame returns 0, the canvas jumps to the target,
  // which also ends the loop.
  while (x_[slot] != target) {
    if (!scene || Skipping(*scene)) {
      x_[slot] = target;
      canvas.SetPosition(x_[slot], 0);
      break;
    }
    x_[slot] = NextSlideX(x_[slot], target);
    canvas.SetPosition(x_[slot], 0);
    if (!SceneFrame(*scene, 0)) {
      x_[slot] = target;
      canvas.SetPosition(x_[slot], 0);
    }
  }
  // The records trade places only after the move. The other slot's canvas is not moved here;
  // ShowInSlot positions it from its new place when it is next used.
  SwapPositions(slot, kind);
}

// Bit n of MASK stands for slot n, so 5 means slots 0 and 2. Hidden slots are dropped, and the
// rest share one alpha so that they change together.
void BustupView::Fade(uint32_t mask, bool in, Scene* scene) {
  uint32_t shown = 0;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (mask & (1u << slot) && RecordOf(slot).shown) shown |= 1u << slot;
  }
  if (!shown) return;
  const int32_t target = in ? 255 : 0;
  auto setAlpha = [&](int32_t alpha) {
    for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
      if (shown & (1u << slot)) pairs_[slot].canvas.SetAlpha(alpha);
    }
  };
  const GameRecords& records = Records();
  // The final alpha is set without running frames when there is no scene, while a load is in
  // progress, or while sceneBusy says a command is changing the scene.
  if (!scene || records.state->loadChosen == 1 || records.message->sceneBusy == 1) {
    setAlpha(target);
    return;
  }
  for (int32_t alpha = in ? 0 : 255; alpha != target;) {
    if (Skipping(*scene)) break;
    alpha = NextFadeAlpha(alpha, in);
    setAlpha(alpha);
    if (!SceneFrame(*scene, 0)) break;
  }
  // Also completes a fade that was broken off by skipping or by SceneFrame.
  setAlpha(target);
}

// WHAT is 0 for all characters, above 0x1000 for a place, and otherwise a character number: 0x1002
// hides the one at the left, 5 the one with letter E.
void BustupView::Hide(int32_t what, Scene* scene) {
  uint32_t mask = 0;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = RecordOf(slot);
    if (!record.shown) continue;
    const bool chosen = what == 0 || (what > kHidePlace ? record.place == what - kHidePlace
                                                        : record.character == what);
    if (chosen) mask |= 1u << slot;
  }
  if (!mask) return;
  // Comes before ClearSlot, which hides the canvas and resets the shown flag that Fade tests.
  Fade(mask, false, scene);
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (mask & (1u << slot)) ClearSlot(slot);
  }
  // Only hiding by character number recentres: if exactly one character remains, it slides to the
  // centre.
  if (what == 0 || what > kHidePlace) return;
  int32_t left = -1, count = 0;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (RecordOf(slot).shown) {
      left = slot;
      ++count;
    }
  }
  if (count == 1) Slide(left, kPlaceCentre, scene);
}

// Returns 0 only for a missing or overlong picture; an invalid place changes nothing and returns
// 1. A character already present is updated or moved within its slot, while a new one takes the
// slot that holds the place.
int BustupView::Show(const char* name, int32_t kind, Scene* scene) {
  if (!PictureExists(name)) return 0;
  if (!ValidPlace(kind)) return 1;
  const GameRecords& records = Records();
  int32_t found = -1, shownCount = 0, shownSlot = -1;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = RecordOf(slot);
    if (found < 0 && record.name[0] && SameCharacter(record.name, name)) found = slot;
    if (record.shown) {
      ++shownCount;
      shownSlot = slot;
    }
  }
  if (found < 0) {
    const bool rebuilding = records.state->loadChosen && records.message->sceneBusy;
    // A lone character at the centre makes room by sliding to the side opposite the newcomer.
    // While a loaded scene is rebuilt this is left out, so that characters stay at the places
    // being restored.
    if (kind != kPlaceCentre && shownCount == 1 && RecordOf(shownSlot).place == kPlaceCentre && !rebuilding) {
      Slide(shownSlot, kind == kPlaceRight ? kPlaceLeft : kPlaceRight, scene);
    }
    // Looked up after the slide, which may have traded places. With slot 2 sliding from centre to
    // left, slot 1 takes over the centre and slot 0 is still found for the right.
    const int32_t slot = SlotAt(kind);
    if (slot < 0) return 1;
    if (RecordOf(slot).shown) {
      Fade(1u << slot, false, scene);
      ClearSlot(slot);
    }
    ShowInSlot(slot, name);
    SwapPositions(slot, kind);
    Fade(1u << slot, true, scene);
    return 1;
  }

  BustupSlot& record = RecordOf(found);
  const bool samePicture = std::strcmp(record.name, name) == 0;
  const bool samePlace = record.place == kind;
  if (samePlace) {
    if (!samePicture) {
      ShowInSlot(found, name);
    } else {
      // Pixels carrying a different effect are loaded afresh first, so that the current effect
      // starts from the plain picture.
      if (pairs_[found].appliedEffect != records.message->bustupEffect) ReloadPicture(found);
      ApplyCurrentEffect(found);
    }
    return 1;
  }
  const int32_t there = SlotAt(kind);
  const bool occupied = there >= 0 && RecordOf(there).shown;
  if (occupied) {
    // One call for both, so the moving character and the one it displaces fade out together.
    Fade(1u << found | 1u << there, false, scene);
    ClearSlot(there);
  } else {
    if (samePicture && pairs_[found].appliedEffect != records.message->bustupEffect) {
      ReloadPicture(found);
      ApplyCurrentEffect(found);
    }
    Fade(1u << found, false, scene);
  }
  if (!samePicture) ShowInSlot(found, name);
  // Follows ShowInSlot, which positions the canvas by the record's old place. No scene frame is
  // run between that call and the fade in, so its alpha of 255 is not drawn early.
  PlaceX(kind, found);
  SwapPositions(found, kind);
  Fade(1u << found, true, scene);
  return 1;
}

// Both files are checked before anything changes. A character already on its requested side keeps
// its slot without fading; the others fade out together, and the newcomers then fade in together.
int BustupView::Swap(const char* left, const char* right, Scene* scene) {
  if (!PictureExists(left) || !PictureExists(right)) return 0;
  uint32_t kept = 0, leaving = 0;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = RecordOf(slot);
    if (!record.shown) continue;
    // The side matters as well as the character: someone at the right who is wanted at the left
    // leaves and comes back.
    const bool stays = (record.place == kPlaceLeft && SameCharacter(record.name, left)) ||
                       (record.place == kPlaceRight && SameCharacter(record.name, right));
    (stays ? kept : leaving) |= 1u << slot;
  }
  Fade(leaving, false, scene);
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (leaving & (1u << slot)) ClearSlot(slot);
  }
  uint32_t coming = 0;
  const struct {
    int32_t kind;
    const char* name;
  } places[2] = {{kPlaceLeft, left}, {kPlaceRight, right}};
  for (const auto& place : places) {
    const int32_t slot = SlotAt(place.kind);
    if (slot < 0) continue;
    // Kept slots are reloaded too, so a character who stays can still change costume.
    ShowInSlot(slot, place.name);
    if (!(kept & (1u << slot))) coming |= 1u << slot;
  }
  Fade(coming, true, scene);
  return 1;
}

// Replaces the picture in place, without a fade, in each shown slot with the same character number
// and a different name.
int BustupView::ChangeCostume(const char* name) {
  if (!PictureExists(name)) return 0;
  const int32_t character = CharacterIndexOf(name);
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = RecordOf(slot);
    if (record.shown && record.character == character && std::strcmp(record.name, name) != 0) {
      ShowInSlot(slot, name);
    }
  }
  return 0;
}

void BustupView::ApplyEffect(uint32_t tint, int32_t type, int32_t slot) {
  BustupLayer& pair = pairs_[slot];
  _FILESURFACE& picture = pair.Picture();
  pair.appliedEffect = type;
  ApplyDisplayEffect(picture, kBustupWidth, kBustupHeight, type);
  const GameRecords& records = Records();
  // The colour depends on the running command and the background name as well as on tint and
  // effect, so it is worked out anew at each call.
  const uint32_t colour = CharacterLayerColour(tint, type, records.message->commandId, records.background->name);
  pair.image.SetColour(colour);
}

// Switching off chooses its way from the message record, which must therefore still hold the
// effect or tint being removed. A set effect is undone by reloading the picture; a tint alone
// needs only the layer colour.
void BustupView::ApplyEffectAll(int32_t on, int32_t type, uint32_t tint) {
  const MessageState& message = *Records().message;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (!RecordOf(slot).shown) continue;
    if (on) {
      if (pairs_[slot].appliedEffect == type) continue;
      ReloadPicture(slot);
      ApplyEffect(tint, type, slot);
    } else if (message.bustupEffect != 0) {
      ReloadPicture(slot);
    } else if (uint32_t(message.bustupTint) != kUntinted) {
      ApplyEffect(kUntinted, 0, slot);
    }
  }
}

void BustupView::SelectForCapture() {
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    if (RecordOf(slot).shown) SelectLayerForCapture(&pairs_[slot].canvas, kCaptureFlags);
  }
}

int BustupView::LoadMouth(int32_t slot, const char* name) {
  _FILESURFACE& picture = pairs_[slot].Picture();
  // MouthOffset accepts null and short names, so it can run ahead of the length check.
  const MouthPlace at = MouthOffset(name);
  // The surface refuses a place outside it: such a picture has no mouth.
  if (!BustupNameFits(name) || !FileWithExtensionExists(name, ".MCA") || at == kNoMouthPlace) {
    picture.SetMcaLipSync(0);
    picture.ReleaseMca();
    return 0;
  }
  if (!picture.LoadMca(name)) return 0;
  picture.SetDrawMcaPosition(at.x, at.y);
  // Starts at 0, for which BindMouth does nothing.
  int32_t count = 0;
  picture.GetMcaFrameCount(&count);
  BindMouth(slot, 0, count);
  return 1;
}

// FIRST is 0 or 3; with the count capped at three, the frames read stay within the six listed.
// Starting at 3 gives frames 3, 4 and 5.
void BustupView::BindMouth(int32_t slot, int32_t first, int32_t count) {
  // The list holds three frames per speaker.
  count = std::min(count, kMouthFrameCount);
  if (count < 1) return;
  LipSyncTable table{};
  // Taken at the moment of binding, and null when the voice layer's status cannot be read.
  table.voice = VoiceResource();
  table.baseFrame = 0;
  table.frameCount = count;
  table.frames = &kMouthFrames[first];
  pairs_[slot].Picture().BindMcaLipSync(&table);
}

void BustupView::StopLipSync() {
  for (BustupLayer& pair : pairs_) pair.Picture().SetMcaLipSync(0);
}

// A set display effect silences all mouths. The shared picture's record carries number 15, from
// its letter O, so speaker 21 is recognised by the picture's name instead and gets frames 3 to 5
// at {303, 207}.
void BustupView::UpdateLipSync(int32_t character) {
  const MessageState& message = *Records().message;
  for (int32_t slot = 0; slot < kBustupSlots; ++slot) {
    const BustupSlot& record = RecordOf(slot);
    _FILESURFACE& picture = pairs_[slot].Picture();
    const bool pair = record.shown && IsPairPicture(record.name);
    if (message.bustupEffect != 0) {
      picture.SetMcaLipSync(0);
    } else if (record.shown && record.character == character) {
      // Rebinds the first speaker's place and frames, since the second speaker may have used this
      // picture last. Other pictures of character 15 keep the mouth LoadMouth gave them.
      if (character == kPairFirstCharacter && pair) StartLipSync(false, slot);
      picture.SetMcaLipSync(1);
    } else if (character == kPairSecondCharacter && pair) {
      StartLipSync(true, slot);
      picture.SetMcaLipSync(1);
    } else {
      picture.SetMcaLipSync(0);
    }
  }
}

void BustupView::StartLipSync(bool alternate, int32_t slot) {
  const MouthPlace at = PairMouthPlace(alternate);
  pairs_[slot].Picture().SetDrawMcaPosition(at.x, at.y);
  BindMouth(slot, PairFirstFrame(alternate), kMouthFrameCount);
}
