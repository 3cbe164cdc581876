#pragma once
// Main's body and the game phases: start-up, the alternation of the title
// and scenario phases until the game asks to leave, the tear-down that saves
// the history and the system data, and the routines that empty the scene
// between phases.
#include <cstdint>

class Scene;
class ScriptContext;

inline constexpr char kStartupScript[] = "SYSINIT.MES";

// Main: 0 once the game started and ended; -1 when the window or the video
// and audio layers could not be opened (nothing is then saved).
int RunGame();
// 1 when the window and the layers are open, 0 on failure.
int GameStartup();
// The title phase hands over to the scenario phase: a new game starts with
// GameStateRecord `startMode` in register 202 on an emptied screen, or a
// loaded one goes on.
void BeginScenarioPhase(Scene& scene, ScriptContext& context);
// The frame pump: 1 while the program goes on, 0 when it must end.
int PumpFrame(int32_t value);
// Empties what the scenario showed and takes the game's unlocks into the
// persistent flags; 1.
int ResetSceneForTitle(Scene& scene, ScriptContext& context);
void ResetMessageState();
// After a confirmed quit: the captured screen brightens while `voice`
// plays; 1.
int PlayFarewell(Scene& scene, ScriptContext& context, const char* voice);
