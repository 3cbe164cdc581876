#pragma once
// The configuration screen: edits the settings and the dramatic-mode switch
// in place and applies each change at once to the channels, the windows and
// the host window.
class Scene;
class ScriptContext;

// 1 when closed (mainState 1 when the player chose to return to the title),
// 0 when the program is to end.
int RunConfigScreen(Scene& scene, ScriptContext& context);
