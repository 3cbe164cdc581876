#pragma once
// The script-driven loop of the scenario phase: each frame it reads the
// input, answers the close request, the message window's buttons, clicks,
// keys, skip and auto modes, and when nothing waits steps the main context to
// its next game command and runs that command.
class Scene;
class ScriptContext;

// 1 when the game goes back to the title (`mainState` 1), 0 when the program
// must end or leave.
int RunScenarioLoop(ScriptContext& context, Scene& scene);
