#pragma once
// The logo sequence's rules that need no device: whose voices announce the
// two logos, how the player's input ends a logo's wait, and the pause
// between the logos.
#include <cstdint>

// The heroine of both logos: the last one played, else draw % 15 + 1.
int32_t LogoHeroine(int32_t lastHeroine, uint32_t draw);
// Logo 1 or 2's voice for heroine 1..15.
const char* LogoVoice(int32_t logo, int32_t heroine);

// What one frame of a logo's wait does with the input it polled: a close
// request (or F12) asks whether to quit, a right click or Esc cuts the logo
// short, a stopped voice ends the wait; the left button and Enter do nothing.
enum class LogoWaitStep { kGoOn, kAskQuit, kCut, kVoiceEnded };
struct LogoWaitInput {
  bool closeRequested;
  bool rightOrEscReleased;
  bool voicePlaying;
};
LogoWaitStep LogoWaitStepFor(const LogoWaitInput& in);

// The pause before the second logo fades in; none after a cut first logo.
uint32_t LogoPauseMs(bool firstCut);
