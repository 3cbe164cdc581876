#pragma once
// The end of a playthrough: a fade to the title, or the heroine's ending
// recorded, the ending credits and the final grade.
class Scene;
class ScriptContext;

// Game command 15: 1 to go on to the title phase, 0 when the program is to
// end. `mainState` is left at the title phase either way.
int CmdGameEnding(ScriptContext& context, Scene& scene);
