#pragma once
// The developer start menu: a list of text items that starts the game in one
// of its test modes (GameStateRecord `startMode`), jumps to a day's start
// file, loads a saved game, opens the configuration or plays the ending
// credits. No phase of the shipped game opens it.
class Scene;
class ScriptContext;

// 1 when the game is to begin with the chosen `startMode` and registers (or a
// loaded game goes on, `loadChosen` set), 0 when the program is to end.
int RunDebugMenu(ScriptContext& context, Scene& scene);
