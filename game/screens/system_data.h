#pragma once
// The system data file "save00.sav": the player's settings, the unlocks kept
// across games and a few words of the game's state, carried in the registers,
// flags and string slot 0 of a short-lived script context.
#include <cstdint>

#include "game/screens/game_records.h"
#include "plugin/script.h"

class ScriptContext;

inline constexpr char kSystemDataFile[] = "save00.sav";
inline constexpr char kSystemDataPath[] = "savedata\\save00.sav";
inline constexpr uint32_t kSystemDataChunks = kChunkMaskRegisters | kChunkMaskFlags | kChunkMaskStrings;

// Every variable of the file's register map from its record field; register
// 14 holds the display mode (1 full screen).
void WriteSystemVariables(ScriptContext& context, const GameRecords& records, int32_t fullScreen);
// Every field of the map from its variable (register 15 is not read back);
// a variable that cannot be read leaves its field as it is.
void ReadSystemVariables(const ScriptContext& context, GameRecords& records, int32_t* fullScreen);

// Called once at the start of Main: allocates the records, reads the file or
// takes the defaults, sets the start state, the cursor and the display mode.
int LoadSystemData();
// Called once at the end of Main: writes the file and frees the records.
int SaveSystemData();
