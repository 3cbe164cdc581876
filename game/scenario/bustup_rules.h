#pragma once
// The standing characters' pure rules: places, character letters, mouth
// offsets, slide and fade steps, the costume a date calls for and the flag
// that marks a picture as seen.
#include <cstdint>

inline constexpr int32_t kBustupSlots = 3;
inline constexpr int32_t kBustupWidth = 550;
inline constexpr int32_t kBustupHeight = 600;
inline constexpr int32_t kBustupNameSize = 64;  // the record's and the buffers' name fields

// Position kinds.
inline constexpr int32_t kPlaceRight = 1;
inline constexpr int32_t kPlaceLeft = 2;
inline constexpr int32_t kPlaceCentre = 3;
// Hide's argument for the slot at a place: kHidePlace + position kind.
inline constexpr int32_t kHidePlace = 0x1000;

inline constexpr float kSlideStep = 12.65f;  // pixels per frame
inline constexpr int32_t kFadeStep = 15;          // alpha per frame

// The two speakers of the one shared picture.
inline constexpr char kPairPicture[] = "BU_O02";
inline constexpr int32_t kPairFirstCharacter = 15;   // 'O'
inline constexpr int32_t kPairSecondCharacter = 21;  // 'U'

inline constexpr int32_t kMouthFrameCount = 3;

struct MouthPlace {
  int32_t x, y;
  bool operator==(const MouthPlace&) const = default;
};
// Where no mouth offset is listed.
inline constexpr MouthPlace kNoMouthPlace{-125, 0};

bool ValidPlace(int32_t kind);
// The canvas x of a place (1 right, 2 left, 3 centre); kind must be valid.
int32_t PlaceX(int32_t kind);
// The name's 4th letter 'A'..'X' as 1..24, else 0 (also for short names).
int32_t CharacterIndexOf(const char* name);
// The 4th and 6th characters, 0 when the name is shorter.
char CharacterLetter(const char* name);
char CostumeDigit(const char* name);
// Whether the names have the same first four characters (the same character).
bool SameCharacter(const char* a, const char* b);
// Whether a name fits the 64-byte name fields with its terminator.
bool BustupNameFits(const char* name);
bool IsPairPicture(const char* name);

// The mouth animation's place inside the picture by letter and costume;
// kNoMouthPlace where none is listed.
MouthPlace MouthOffset(const char* name);
// The mouth place and first frame of a speaker of the shared picture: the
// first speaker's frames 0..2, the second's 3..5.
MouthPlace PairMouthPlace(bool second);
int32_t PairFirstFrame(bool second);

// The canvas x one slide frame further from `x` towards `target`, landing
// exactly on it.
float NextSlideX(float x, float target);
// The alpha one fade frame further towards 255 (in) or 0 (out).
int32_t NextFadeAlpha(int32_t alpha, bool in);

// Whether the issuing script lets a picture mark itself seen (and take the
// date's costume).
bool ScriptMarksPictures(const char* scriptName);
// The costume digit the date (MMDD) calls for in place of `costume` for
// letters 'A'..'E' with costumes '1'..'3'; `costume` itself otherwise.
char CostumeForDate(char letter, char costume, int32_t date);
// The flag that marks letter 'A'..'E' in costume '1'..'3' as seen, 0 for others.
uint32_t SeenFlagFor(char letter, char costume);

