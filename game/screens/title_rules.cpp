/*
 * Answers the title's questions about layout, availability and voices from the arguments alone.
 * Random draws, clock values and unlock words are passed in, so the same input gives the same
 * answer. The voice picks return pointers to constant strings, which the caller must not free.
 */
#include "game/screens/title_rules.h"

namespace {

constexpr int32_t kLeftColumnX = 176;
constexpr int32_t kRightColumnX = 416;
constexpr int32_t kTopRowY = 368;
constexpr int32_t kRowStep = 50;

// Words 315-614 unlock the pictures, words 0-14 the heroines.
constexpr uint32_t kFirstPictureWord = 315;
constexpr uint32_t kLastPictureWord = 614;

constexpr const char* kTitleVoices[kHeroines] = {
    "SY03848A.wav", "SY03502B.wav", "SY02148C.wav", "SY03849D.wav", "SY03628E.wav",
    "SY00675F.wav", "SY02328G.wav", "SY01820H.wav", "SY01270I.wav", "SY01641J.wav",
    "SY01902K.wav", "SY01339L.wav", "SY01267M.wav", "SY01822N.wav", "SY01525O.wav"};
constexpr char kHeroineTenSecondVoice[] = "SY01642J.wav";
constexpr int32_t kHeroineTen = 10;

constexpr const char* kFarewellVoices[kHeroines] = {
    "SY03853A.wav", "SY03509B.wav", "SY02153C.wav", "SY03854D.wav", "SY03634E.wav",
    "SY00680F.wav", "SY02333G.wav", "SY01831H.wav", "SY01276I.wav", "SY01650J.wav",
    "SY01907K.wav", "SY01348L.wav", "SY01272M.wav", "SY01827N.wav", "SY01530O.wav"};
constexpr int32_t kFarewellWithoutUnlocks = 2;

// Both ends are included, so `last` must be a valid index.
bool AnyWordSet(const PersistentFlags& persistent, uint32_t first, uint32_t last) {
  for (uint32_t w = first; w <= last; ++w)
    if (persistent.word[w] != 0) return true;
  return false;
}

// The remainder is taken unsigned, so the result stays in 1-15: a draw of 24 gives 9 + 1 = 10.
int32_t DrawnHeroine(uint32_t draw) { return int32_t(draw % uint32_t(kHeroines)) + 1; }

}  // namespace

bool IsHeroine(int32_t heroine) { return heroine >= 1 && heroine <= kHeroines; }

TitlePoint TitleButtonPlace(int32_t button) {
  // Buttons 1-3 fill the left column and 4-6 the right. Button 5 has index 4, so row 1: x 416, y
  // 368 + 50 = 418.
  const int32_t index = button - 1;
  return {button <= 3 ? kLeftColumnX : kRightColumnX, kTopRowY + kRowStep * (index % 3)};
}

TitlePoint TitleSheetCell(int32_t button, TitleLook look) {
  // Looks are columns and buttons are rows: button 4 pressed is at 3 * 212 = 636, 3 * 44 = 132.
  return {int32_t(look) * kTitleButtonWidth, (button - 1) * kTitleButtonHeight};
}

bool TitleButtonAvailable(int32_t button, const GameStateRecord& state, const PersistentFlags& persistent) {
  switch (button) {
    case kTitleLoad:
      return state.lastSaveSlot != 0 && state.lastSaveSlot != kNoSaveFound;
    case kTitleGallery:
      return AnyWordSet(persistent, kFirstPictureWord, kLastPictureWord);
    case kTitleExtras:
      return AnyWordSet(persistent, 0, kHeroineUnlockWords - 1);
    case kTitleStart:
    case kTitleConfig:
    case kTitleExit:
      return true;
    default:
      return false;
  }
}

TitleVoicePick PickTitleVoice(const TitleVoiceInputs& in) {
  if (in.systemDataMissing && in.titleVoicePlayed == 0) return {kFirstRunTitleVoice, true};
  // A heroine out of range (a damaged record) draws one as no heroine does.
  if (IsHeroine(in.lastHeroine)) {
    return {in.lastHeroine == kHeroineTen ? kHeroineTenSecondVoice : kTitleVoices[in.lastHeroine - 1], false};
  }
  const int32_t heroine = DrawnHeroine(in.draw);
  // Here the second voice needs her word to be 1, while as last heroine she gets it regardless.
  if (heroine == kHeroineTen && in.heroineTenWord == 1) return {kHeroineTenSecondVoice, false};
  return {kTitleVoices[heroine - 1], false};
}

const char* PickFarewellVoice(int32_t lastHeroine, const int32_t unlocks[kHeroines], uint32_t draw) {
  if (IsHeroine(lastHeroine)) return kFarewellVoices[lastHeroine - 1];
  int32_t unlocked[kHeroines];
  uint32_t count = 0;
  for (int32_t h = 0; h < kHeroines; ++h)
    if (unlocks[h] != 0) unlocked[count++] = h + 1;
  // This return also keeps the remainder below from dividing by zero. With heroines 3, 7 and 12
  // unlocked, a draw of 5 picks index 2, heroine 12.
  if (count == 0) return kFarewellVoices[kFarewellWithoutUnlocks - 1];
  return kFarewellVoices[unlocked[draw % count] - 1];
}

// A start of 0xFFFFFF00 and a now of 0x100 give 0x200, or 512 ms.
bool TitleIdleExpired(uint32_t idleStart, uint32_t now, uint32_t limitMs) { return now - idleStart > limitMs; }
