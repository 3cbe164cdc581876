/*
 * Pure decisions for the two logos: whose voice speaks, how one frame's input ends the wait and
 * how long the pause lasts. Nothing here keeps state, so a result depends on its arguments alone.
 */
#include "game/screens/logo_rules.h"

#include "game/screens/title_rules.h"

namespace {

constexpr const char* kLogoVoices[2][kHeroines] = {
    {"SY03846A.wav", "SY03500B.wav", "SY02146C.wav", "SY03847D.wav", "SY03626E.wav", "SY00673F.wav",
     "SY02326G.wav", "SY01818H.wav", "SY01268I.wav", "SY01639J.wav", "SY01900K.wav", "SY01337L.wav",
     "SY01265M.wav", "SY01820N.wav", "SY01523O.wav"},
    {"SY03847A.wav", "SY03501B.wav", "SY02147C.wav", "SY03848D.wav", "SY03627E.wav", "SY00674F.wav",
     "SY02327G.wav", "SY01819H.wav", "SY01269I.wav", "SY01640J.wav", "SY01901K.wav", "SY01338L.wav",
     "SY01266M.wav", "SY01821N.wav", "SY01524O.wav"}};

constexpr uint32_t kPauseBetweenLogosMs = 500;

}  // namespace

// With no valid last heroine, a draw of 31 gives 31 % 15 + 1 = 2.
int32_t LogoHeroine(int32_t lastHeroine, uint32_t draw) {
  // A heroine out of range (a damaged record) draws one as no heroine does.
  return IsHeroine(lastHeroine) ? lastHeroine : int32_t(draw % uint32_t(kHeroines)) + 1;
}

const char* LogoVoice(int32_t logo, int32_t heroine) {
  // Both numbers count from 1 and the table from 0, so the check must come before the indexing
  // below.
  if ((logo != 1 && logo != 2) || !IsHeroine(heroine)) return nullptr;
  return kLogoVoices[logo - 1][heroine - 1];
}

// The order of the tests is the priority: a close request beats a cut in the same frame, and a cut
// beats a voice that has just stopped.
LogoWaitStep LogoWaitStepFor(const LogoWaitInput& in) {
  if (in.closeRequested) return LogoWaitStep::kAskQuit;
  if (in.rightOrEscReleased) return LogoWaitStep::kCut;
  return in.voicePlaying ? LogoWaitStep::kGoOn : LogoWaitStep::kVoiceEnded;
}

uint32_t LogoPauseMs(bool firstCut) { return firstCut ? 0 : kPauseBetweenLogosMs; }
