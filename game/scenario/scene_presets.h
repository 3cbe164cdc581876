#pragma once
// Scene presets: fixed pieces of staging a script asks for by number (game
// command 3): a change of place through a wipe, the music of the period.
#include <cstdint>

class Scene;
class ScriptContext;

// Period of a date (MMDD): 1 from 725 to 807, 2 from 808 to 821, else 0.
int32_t PeriodOf(int32_t date);
// The music of the period of DATE.
const char* PeriodMusic(int32_t date);

// Background B through mask M; the characters only leave when B is already
// shown. 0 when the player confirmed a quit.
int GoToPlace(ScriptContext& context, Scene& scene, const char* background, const char* mask);
// A pending close request asks whether to quit: 0 when the player confirmed.
int ConfirmPendingQuit(ScriptContext& context, Scene& scene);
// Music F on script channel 1, or only recorded in its slot while music is off.
void PlayMusic(Scene& scene, const char* file);

int ScenePreset2(ScriptContext& context, Scene& scene);
int ScenePreset3(ScriptContext& context, Scene& scene);
int ScenePreset6(ScriptContext& context, Scene& scene);
int ScenePreset7(ScriptContext& context, Scene& scene);
int ScenePreset10(ScriptContext& context, Scene& scene);
int ScenePreset12(ScriptContext& context, Scene& scene);
int ScenePreset17(ScriptContext& context, Scene& scene);
int ScenePresetNone(ScriptContext& context, Scene& scene);
