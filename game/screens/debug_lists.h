#pragma once
// The developer menu's name lists: a column of text entries, the hovered one
// red, chosen by a click (left button or Enter) and cancelled by Esc or the
// right button.
#include <cstdint>

class Scene;
class ScriptContext;
class _INPUTSTATE;

// 1-24 the chosen character, -1 cancelled, 0 when the program is to end.
int DebugCharacterList(ScriptContext& context, Scene& scene);
// 1 with GameStateRecord `replayHeroine` the chosen heroine (0 when
// cancelled); 0 when the program is to end (`replayHeroine` then holds the
// hovered heroine or 0).
int DebugHeroineList(ScriptContext& context, Scene& scene);

// A close request (the close box or F12) asks whether to quit; true when the
// player quit.
bool DebugQuitConfirmed(Scene& scene, ScriptContext& context, _INPUTSTATE& input);
