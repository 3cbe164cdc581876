#pragma once
// The main context's variables at the start of a fresh playthrough.
#include "game/screens/game_records.h"

class ScriptContext;

// Wipes the game's flags, registers and string slots, sets the work
// simulation's starting values and brings the game-wide unlocks back in; 1.
int InitNewGameRegisters(ScriptContext& context, const PersistentFlags& persistent);
