/*
 * Answers what a mark of a given kind looks like and where it goes: timing, sheet, sound, frame
 * order, facing, picture name and position. Kinds index one table directly, guarded by
 * ValidEmotionKind. Facing and position also depend on the character letter and costume digit
 * taken from the picture's name. Nothing is stored between calls, so the caller keeps the current
 * frame and passes it in.
 */
#include "game/scenario/emotion_rules.h"

#include <cstdio>
#include <iterator>

#include "game/scenario/bustup_rules.h"

namespace {

struct KindEntry {
  uint32_t frameMs;
  int32_t sheetWidth;
  const char* sound;
};

// Entry 0 is a filler so that a kind is its own index. Keep the widths in step with
// LastEmotionFrame: 256 goes with four frames, 192 with three and 128 with two, except for the
// travelling kind, which moves one drawn cell through four places.
const KindEntry kKinds[kEmotionKinds] = {
    {0, 0, nullptr},          {150, 256, "EM001.wav"}, {150, 256, "EM002.wav"}, {150, 256, "EM003.wav"},
    {150, 256, "EM012.wav"},  {200, 256, "EM007.wav"}, {150, 128, "EM002.wav"}, {200, 256, "EM007.wav"},
    {200, 256, "EM002.wav"},  {150, 128, "EM009.wav"}, {150, 128, "EM002.wav"}, {300, 256, nullptr},
    {150, 128, "EM012.wav"},  {300, 128, "EM005.wav"}, {150, 192, "EM007.wav"},
};

// These kinds flip between frames 0 and 1 for as long as the mark stands; the others run once and
// rest.
bool Alternates(int32_t kind) { return kind == 6 || kind == 9 || kind == 10 || kind == 12; }

// Costume digit as 1..6, 0 for anything else.
int32_t CostumeNumber(const char* name) {
  const char digit = CostumeDigit(name);
  return digit >= '1' && digit <= '6' ? digit - '0' : 0;
}

// Characters whose marks face the other way from their kind's usual side.
bool FacesOpposite(char letter, int32_t costume) {
  switch (letter) {
    case 'S':
    case 'V':
    case 'X':
      return true;
    case 'D':
      return costume != 4;
    case 'E':
      return costume == 1 || costume == 4;
    case 'H':
      return costume != 1;
    case 'I':
      return costume == 1;
    case 'L':
      return costume == 3;
    case 'M':
      return costume == 1;
    default:
      return false;
  }
}

// A placement table: the kind's default and the entries known for letters
// and costumes (costume 0: every costume of that letter).
struct PlaceEntry {
  // A costume that is not 1..6 reads as 0 and so matches just the entries written with costume 0.
  char letter;
  int32_t costume;
  EmotionPlace place;
};
struct PlaceTable {
  EmotionPlace fallback;
  const PlaceEntry* entries;
  size_t count;
};

const PlaceEntry kKind8Places[] = {{'A', 1, {205, 185}}, {'Q', 0, {185, 90}}};
const PlaceEntry kKind14Places[] = {{'D', 1, {210, 160}}};
const PlaceEntry kOtherKindPlaces[] = {{'C', 2, {295, 95}}, {'D', 1, {195, 75}}};

const PlaceTable kKind8{{205, 200}, kKind8Places, std::size(kKind8Places)};
const PlaceTable kKind10{{330, 50}, nullptr, 0};
const PlaceTable kKind13{{175, 0}, nullptr, 0};
const PlaceTable kKind14{{340, 100}, kKind14Places, std::size(kKind14Places)};
const PlaceTable kOtherKinds{{335, 45}, kOtherKindPlaces, std::size(kOtherKindPlaces)};

const PlaceTable& TableFor(int32_t kind) {
  switch (kind) {
    case 8:
      return kKind8;
    case 10:
      return kKind10;
    case kTravellingKind:
      return kKind13;
    case 14:
      return kKind14;
    default:
      return kOtherKinds;
  }
}

}  // namespace

// Kind 0 is refused although the table has an entry for it.
bool ValidEmotionKind(int32_t kind) { return kind >= 1 && kind < kEmotionKinds; }

uint32_t EmotionFrameMs(int32_t kind) { return ValidEmotionKind(kind) ? kKinds[kind].frameMs : 0; }
int32_t EmotionSheetWidth(int32_t kind) { return ValidEmotionKind(kind) ? kKinds[kind].sheetWidth : 0; }
const char* EmotionSound(int32_t kind) { return ValidEmotionKind(kind) ? kKinds[kind].sound : nullptr; }

int32_t LastEmotionFrame(int32_t kind) {
  if (Alternates(kind)) return 1;
  return kind == 14 ? 2 : 3;
}

int32_t NextEmotionFrame(int32_t kind, int32_t frame, bool* redraw) {
  if (Alternates(kind)) {
    *redraw = true;
    // An alternating mark never rests, so it asks for a redraw at each step.
    return frame == 0 ? 1 : 0;
  }
  const int32_t last = LastEmotionFrame(kind);
  *redraw = frame < last;
  return frame < last ? frame + 1 : last;
}

int32_t TravellingMarkX(int32_t frame, char facing) {
  const int32_t x = frame * kEmotionCell;
  // Facing 'R' starts in the rightmost cell and moves left as the frame grows; otherwise the mark
  // starts at 0 and moves right.
  return facing == 'R' ? kEmotionLayerWidth - kEmotionCell - x : x;
}

char EmotionFacing(int32_t kind, const char* name, int32_t place) {
  // Comes first because a pair picture has a fixed facing whatever its letter, costume or place.
  if (IsPairPicture(name)) return kind == 8 ? 'R' : 'L';
  if (kind == kTravellingKind && place == kPlaceRight) return 'R';
  if (kind == kTravellingKind && place == kPlaceLeft) return 'L';
  const char letter = CharacterLetter(name);
  const int32_t costume = CostumeNumber(name);
  // Exceptions for kind 8 alone, which would otherwise come out as 'L' below.
  if (kind == 8 && ((letter == 'I' && (costume == 3 || costume == 4)) || (letter == 'N' && costume == 3))) {
    return 'R';
  }
  const bool usuallyLeft = kind == 8 || kind == kTravellingKind;
  // The comparison flips the usual side: kind 8 is usually left, so letter 'S' gives 'R', while
  // kind 1 with 'S' gives 'L'.
  return usuallyLeft != FacesOpposite(letter, costume) ? 'L' : 'R';
}

void EmotionPictureName(int32_t kind, char facing, char out[9]) {
  // Eight characters and the terminator fill the buffer exactly, as in "fr_em08R"; the remainder
  // keeps the number to two digits.
  std::snprintf(out, 9, "fr_em%02d%c", int(kind % 100), facing);
}

EmotionPlace EmotionPlacement(int32_t kind, const char* name) {
  const PlaceTable& table = TableFor(kind);
  const char letter = CharacterLetter(name);
  const int32_t costume = CostumeNumber(name);
  for (size_t i = 0; i < table.count; ++i) {
    const PlaceEntry& entry = table.entries[i];
    // A letter found with another costume does not end the search. For kind 14, 'D' in costume 1
    // gives 210, 160, but in costume 2 it runs through to the fallback 340, 100.
    if (entry.letter != letter) continue;
    // Letters past 'P' do not depend on the costume.
    if (entry.costume == 0 || entry.costume == costume) return entry.place;
  }
  return table.fallback;
}
