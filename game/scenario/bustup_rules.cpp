/*
 * Computes places, steps and table lookups from the arguments and constants alone, keeping no
 * state. Picture names are read by position: the 4th character gives the letter and the 6th the
 * costume, and the mouth, date and seen-flag rules work from these two. Lookups by letter and
 * costume check their ranges first, while PlaceX relies on its caller to have asked ValidPlace.
 */
#include "game/scenario/bustup_rules.h"

#include <cstring>

namespace {

// Screen centres indexed by position kind; kinds start at 1, so entry 0 is only filler.
constexpr int32_t kPlaceCentreX[4] = {0, 575, 225, 400};
constexpr int32_t kHalfWidth = kBustupWidth / 2;

constexpr MouthPlace kNone = kNoMouthPlace;
// Letters 'A'..'P' by costume '1'..'6'.
constexpr MouthPlace kMouthByCostume[16][6] = {
    {{267, 180}, {261, 180}, {286, 179}, {285, 179}, {268, 177}, {286, 176}},  // A
    {{275, 190}, {284, 188}, {269, 188}, {270, 186}, {263, 188}, kNone},       // B
    {{271, 157}, {241, 234}, {271, 156}, {287, 156}, {275, 155}, kNone},       // C
    {{293, 232}, {267, 180}, {264, 180}, {247, 182}, {267, 181}, kNone},       // D
    {{268, 201}, {254, 203}, {241, 199}, {244, 201}, {243, 237}, kNone},       // E
    {{274, 191}, {268, 192}, kNone, kNone, kNone, kNone},                      // F
    {{283, 160}, {282, 161}, {285, 229}, kNone, kNone, kNone},                 // G
    {{266, 183}, {275, 184}, {258, 180}, {275, 184}, kNone, kNone},            // H
    {{265, 143}, {266, 142}, {271, 145}, {260, 140}, kNone, kNone},            // I
    {{281, 183}, {281, 186}, {287, 183}, {243, 189}, kNone, kNone},            // J
    {{270, 163}, {275, 164}, {268, 162}, kNone, kNone, kNone},                 // K
    {{256, 187}, {272, 189}, {290, 204}, kNone, kNone, kNone},                 // L
    {{328, 218}, {285, 211}, kNone, kNone, kNone, kNone},                      // M
    {{273, 155}, {285, 155}, {269, 151}, kNone, kNone, kNone},                 // N
    {{272, 164}, {213, 166}, kNone, kNone, kNone, kNone},                      // O
    {{252, 104}, {258, 104}, kNone, kNone, kNone, kNone},                      // P
};
// Letters 'Q'..'X', whatever the costume.
constexpr MouthPlace kMouthByLetter[8] = {{246, 82},  {265, 154}, {261, 137}, {240, 118},
                                          {269, 410}, {277, 102}, {270, 252}, {280, 100}};

// The first entry equals the table's value for letter O, costume 2, which is the shared picture's
// own name.
constexpr MouthPlace kPairMouth[2] = {{213, 166}, {303, 207}};

// Flags of costume 1 by letter 'A'..'E'; costumes 2 and 3 follow 5 apart.
constexpr uint32_t kSeenFlagBase[5] = {4641, 4671, 4696, 4721, 4746};

// Walks up to the index so that nothing past the terminator is read: "BU_O" asked for index 5
// stops at index 4 and gives 0.
char CharacterAt(const char* name, size_t index) {
  if (!name) return 0;
  for (size_t i = 0; i < index; ++i) {
    if (name[i] == '\0') return 0;
  }
  return name[index];
}

}  // namespace

bool ValidPlace(int32_t kind) { return kind >= kPlaceRight && kind <= kPlaceCentre; }

// Half the canvas width, 275, is taken off the centre: right gives 300, left -50 and centre 125.
int32_t PlaceX(int32_t kind) { return kPlaceCentreX[kind] - kHalfWidth; }

char CharacterLetter(const char* name) { return CharacterAt(name, 3); }
char CostumeDigit(const char* name) { return CharacterAt(name, 5); }

int32_t CharacterIndexOf(const char* name) {
  const char letter = CharacterLetter(name);
  return letter >= 'A' && letter <= 'X' ? letter - 'A' + 1 : 0;
}

bool SameCharacter(const char* a, const char* b) { return a && b && std::strncmp(a, b, 4) == 0; }

bool BustupNameFits(const char* name) { return name && std::strlen(name) < size_t(kBustupNameSize); }

bool IsPairPicture(const char* name) { return name && std::strcmp(name, kPairPicture) == 0; }

// Letters Q to X are answered before the costume is looked at. For the others "BU_B03" picks row
// 1, column 2: {269, 188}.
MouthPlace MouthOffset(const char* name) {
  const char letter = CharacterLetter(name);
  if (letter >= 'Q' && letter <= 'X') return kMouthByLetter[letter - 'Q'];
  const char costume = CostumeDigit(name);
  if (letter < 'A' || letter > 'P' || costume < '1' || costume > '6') return kNoMouthPlace;
  return kMouthByCostume[letter - 'A'][costume - '1'];
}

MouthPlace PairMouthPlace(bool second) { return kPairMouth[second ? 1 : 0]; }
int32_t PairFirstFrame(bool second) { return second ? kMouthFrameCount : 0; }

// Slide loops until x equals the target exactly, so the last step is clamped. From 125 to 300,
// thirteen steps reach about 289.45 and the fourteenth would pass 300, so it returns 300.
float NextSlideX(float x, float target) {
  if (x < target) return x + kSlideStep >= target ? target : x + kSlideStep;
  if (x > target) return x - kSlideStep <= target ? target : x - kSlideStep;
  return target;
}

// 255 is 17 steps of 15, so a full fade takes 17 frames.
int32_t NextFadeAlpha(int32_t alpha, bool in) {
  if (in) return alpha + kFadeStep >= 255 ? 255 : alpha + kFadeStep;
  return alpha - kFadeStep <= 0 ? 0 : alpha - kFadeStep;
}

bool ScriptMarksPictures(const char* scriptName) {
  if (!scriptName) return false;
  if (std::strncmp(scriptName, "OVER", 4) == 0) return true;
  return CharacterAt(scriptName, 1) == 'P' && !std::strstr(scriptName, "OPENING");
}

// Both ends of each range count: 807 gives '2', 808 gives '3', and 822 keeps the costume passed
// in.
char CostumeForDate(char letter, char costume, int32_t date) {
  if (letter < 'A' || letter > 'E' || costume < '1' || costume > '3') return costume;
  if (date >= 725 && date <= 807) return '2';
  if (date >= 808 && date <= 821) return '3';
  return costume;
}

// Letter B in costume 3 gives 4671 + 5 * 2 = 4681.
uint32_t SeenFlagFor(char letter, char costume) {
  if (letter < 'A' || letter > 'E' || costume < '1' || costume > '3') return 0;
  return kSeenFlagBase[letter - 'A'] + 5 * uint32_t(costume - '1');
}

