/*
 * Maps a speaker to voice files and holds the rules that choose the speaker. The choosing
 * functions read nothing but their arguments, so the same inputs give the same heroine. Their
 * result goes to VoicesOf, which turns the 1-based heroine into a 0-based table row and takes one
 * of its two variants.
 */
#include "game/system/dialog_voices.h"

namespace {

struct VoiceRow {
  DialogVoices first, second;
};

// Rows of heroines 1-15; all but the eighth repeat their voices as variant two.
constexpr VoiceRow kVoiceRows[kHeroines] = {
    {{"SY03852A.wav", "SY03853A.wav", "SY03854A.wav"}, {"SY03852A.wav", "SY03853A.wav", "SY03854A.wav"}},
    {{"SY03508B.wav", "SY03509B.wav", "SY03510B.wav"}, {"SY03508B.wav", "SY03509B.wav", "SY03510B.wav"}},
    {{"SY02152C.wav", "SY02153C.wav", "SY02154C.wav"}, {"SY02152C.wav", "SY02153C.wav", "SY02154C.wav"}},
    {{"SY03853D.wav", "SY03854D.wav", "SY03855D.wav"}, {"SY03853D.wav", "SY03854D.wav", "SY03855D.wav"}},
    {{"SY03633E.wav", "SY03634E.wav", "SY03635E.wav"}, {"SY03633E.wav", "SY03634E.wav", "SY03635E.wav"}},
    {{"SY00679F.wav", "SY00680F.wav", "SY00681F.wav"}, {"SY00679F.wav", "SY00680F.wav", "SY00681F.wav"}},
    {{"SY02332G.wav", "SY02333G.wav", "SY02334G.wav"}, {"SY02332G.wav", "SY02333G.wav", "SY02334G.wav"}},
    {{"SY01829H.wav", "SY01831H.wav", "SY01833H.wav"}, {"SY01830H.wav", "SY01832H.wav", "SY01834H.wav"}},
    {{"SY01275I.wav", "SY01276I.wav", "SY01277I.wav"}, {"SY01275I.wav", "SY01276I.wav", "SY01277I.wav"}},
    {{"SY01649J.wav", "SY01650J.wav", "SY01651J.wav"}, {"SY01649J.wav", "SY01650J.wav", "SY01651J.wav"}},
    {{"SY01906K.wav", "SY01907K.wav", "SY01908K.wav"}, {"SY01906K.wav", "SY01907K.wav", "SY01908K.wav"}},
    {{"SY01347L.wav", "SY01348L.wav", "SY01349L.wav"}, {"SY01347L.wav", "SY01348L.wav", "SY01349L.wav"}},
    {{"SY01271M.wav", "SY01272M.wav", "SY01273M.wav"}, {"SY01271M.wav", "SY01272M.wav", "SY01273M.wav"}},
    {{"SY01826N.wav", "SY01827N.wav", "SY01828N.wav"}, {"SY01826N.wav", "SY01827N.wav", "SY01828N.wav"}},
    {{"SY01529O.wav", "SY01530O.wav", "SY01531O.wav"}, {"SY01529O.wav", "SY01530O.wav", "SY01531O.wav"}},
};

// Must stay in step with the table: this is the row whose two variants differ.
constexpr int kTwoVoicedHeroine = 8;

}  // namespace

DialogVoices VoicesOf(const DialogSpeaker& speaker) {
  // The range check comes before the subtraction, so the row index stays within 0-14 for whatever
  // number a caller passes.
  const int heroine = speaker.heroine >= 1 && speaker.heroine <= kHeroines ? speaker.heroine : kFallbackHeroine;
  const VoiceRow& row = kVoiceRows[heroine - 1];
  return speaker.secondVariant ? row.second : row.first;
}

DialogSpeaker TitleSpeaker(int32_t lastHeroine, const bool unlocked[kHeroines], uint32_t random) {
  if (lastHeroine >= 1 && lastHeroine <= kHeroines) return {lastHeroine, false};
  int count = 0;
  for (int i = 0; i < kHeroines; ++i) count += unlocked[i] ? 1 : 0;
  // Leaving here also keeps the remainder below from dividing by zero.
  if (count == 0) return {kFallbackHeroine, false};
  int pick = int(random % uint32_t(count));
  for (int i = 0; i < kHeroines; ++i) {
    // pick counts down only on unlocked heroines, because && skips the decrement for the others.
    // With 3, 5 and 9 unlocked and random 7, pick is 7 % 3 = 1: heroine 3 lowers it to 0 and
    // heroine 5 is returned.
    if (unlocked[i] && pick-- == 0) return {i + 1, false};
  }
  return {kFallbackHeroine, false};
}

int LargestValueHeroine(const int32_t values[kHeroines]) {
  int heroine = 1;
  for (int i = 1; i < kHeroines; ++i) {
    // The strict comparison keeps the earlier heroine on ties, so all zeros give heroine 1.
    // Compared unsigned, -1 counts as 4294967295 and beats every other value.
    if (uint32_t(values[i]) > uint32_t(values[heroine - 1])) heroine = i + 1;
  }
  return heroine;
}

DialogSpeaker ScenarioSpeaker(int32_t replayHeroine, const int32_t values[kHeroines], bool routeFlagA,
                              bool routeFlagB) {
  int heroine = replayHeroine;
  if (heroine < 1 || heroine > kHeroines) {
    heroine = LargestValueHeroine(values);
    // The flags count only on this path; a replayed eighth heroine keeps her first variant
    // whatever they say.
    return {heroine, heroine == kTwoVoicedHeroine && !routeFlagA && !routeFlagB};
  }
  return {heroine, false};
}
