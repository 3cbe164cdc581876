#pragma once
// The voice lines the work scenes' figures speak: a random opening line and
// a line for the outcome, by voice station and speaker.
#include <cstdint>

#include "game/work/work_random.h"

inline constexpr int32_t kChipVoiceNameSize = 64;

// Voice stations 1 waiter, 2 cashier, 3 kitchen, 4 storeroom, 5 cleaning;
// speakers 0-13 are the letters A-N (stations 4 and 5 have speaker 0 only).
// Draws r = random mod 3 and writes first-table entry r to firstLine and
// second-table entry `entry` (an outcome 0-2) to outcomeLine, each with
// ".wav" appended. An empty cell (or one outside the tables) gives ".wav".
// Returns 1.
int32_t PickChipVoices(char firstLine[kChipVoiceNameSize], int32_t station, int32_t speaker, int32_t entry,
                       char outcomeLine[kChipVoiceNameSize], WorkRandom& random);
