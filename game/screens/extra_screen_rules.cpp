/*
 * Lays out the extras screen's buttons and chooses its greeting without keeping any state. Buttons
 * count from 0 but heroines from 1, so voice lookups subtract one. The caller supplies the unlocks
 * and the draw, and acts on the pick.
 */
#include "game/screens/extra_screen_rules.h"

namespace {

constexpr const char* kExtraVoiceTable[kExtraHeroines] = {
    "SY03857A.wav", "SY03513B.wav", "SY02157C.wav", "SY03858D.wav", "SY03638E.wav",
    "SY00684F.wav", "SY02337G.wav", "SY01838H.wav", "SY01280I.wav", "SY01654J.wav",
    "SY01911K.wav", "SY01352L.wav", "SY01276M.wav", "SY01831N.wav", "SY01534O.wav"};

// The looks' columns: pressed stands at the fourth place.
int32_t Column(ExtraLook look, int32_t width) { return int32_t(look) * width; }

}  // namespace

// Four to a row: i = 5 is column 1, row 1, at 217, 201.
ExtraPoint ExtraButtonPlace(int32_t i) { return {33 + 184 * (i % 4), 81 + 120 * (i / 4)}; }
ExtraPoint ExtraButtonCell(int32_t i, ExtraLook look) {
  return {Column(look, kExtraButtonWidth), kExtraButtonHeight * i};
}
ExtraPoint ExtraBackCell(ExtraLook look) { return {Column(look, kExtraBackWidth), 0}; }

const char* ExtraVoice(int32_t heroine) {
  return heroine >= 1 && heroine <= kExtraHeroines ? kExtraVoiceTable[heroine - 1] : nullptr;
}

ExtraVoicePick PickExtraVoice(const int32_t unlocks[kExtraHeroines], int32_t lastHeroine, uint32_t draw,
                              int32_t completeWord) {
  int32_t unlocked[kExtraHeroines];
  uint32_t count = 0;
  for (int32_t h = 0; h < kExtraHeroines; ++h)
    if (unlocks[h] != 0) unlocked[count++] = h + 1;
  // Tested before the last heroine, whose greeting would otherwise win.
  if (count == uint32_t(kExtraHeroines) && completeWord == 0) return {kExtraCompleteVoice, true};
  if (ExtraVoice(lastHeroine)) return {ExtraVoice(lastHeroine), false};
  // Must come before the modulo below, which would divide by zero.
  if (count == 0) return {nullptr, false};
  return {kExtraVoiceTable[unlocked[draw % count] - 1], false};
}
