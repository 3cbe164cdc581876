#pragma once
// The greeting after a load: the voice of the heroine the loaded game
// favours, some heroines choosing among their lines by flags of the game or
// by a draw of the timer.
#include <cstdint>

class ScriptContext;

// The greeting of heroine 1-15 (anything else greets as heroine 1); random
// is a draw of the timer (its low bit picks between two lines).
const char* WelcomeVoice(int heroine, const ScriptContext& context, uint32_t random);
