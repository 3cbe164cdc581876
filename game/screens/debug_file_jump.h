#pragma once
// The developer menu's file jump: asks whether to jump to a day's start
// file, lets the main script name the day (register 253), and sets the file
// (string 11), the weekday, the hired part-time staff and, from 725 on, the
// week's plan through the week editor.
#include <cstdint>

class Scene;
class ScriptContext;

// 1 to go on into the game, 0 when the program is to end.
int DebugFileJump(ScriptContext& context, Scene& scene);
// The hire questions of the period of `date`: sets the hire flags of the two
// hired staff and gives their ids; false when the player quit in a dialog
// (`mainState` 0). Dates outside the periods ask nothing (ids 0).
bool AskDebugHires(ScriptContext& context, Scene& scene, int32_t date, int32_t hired[2]);
