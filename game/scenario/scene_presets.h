#pragma once
// Scene presets: fixed pieces of staging a script asks for by number (game
// command 3): a change of place through a wipe, the music of the period.
#include <cstdint>

#include "game/work/work_day_rules.h"

class Scene;
class ScriptContext;

// The music of the period of DATE.
const char* PeriodMusic(int32_t date);

// Background B through mask M; the characters only leave when B is already
// shown. 0 when the player confirmed a quit.
int GoToPlace(ScriptContext& context, Scene& scene, const char* background, const char* mask);
// GoToPlace for the work presets: a change of place first empties the
// message window and shows one frame.
int GoToWorkplace(ScriptContext& context, Scene& scene, const char* background, const char* mask);

// The workplace of a support-job code on DATE: the index into the
// workplace tables (job code - 1; code 6 by the period of DATE), and the
// place of the morning arrival, the morning work or the afternoon work
// ("" for the office PC, job 4). A code outside 1-6 counts as job 4.
enum WorkplaceColumn : int32_t { kArrivalPlace, kMorningWorkPlace, kAfternoonWorkPlace };
int32_t WorkplaceIndex(int32_t jobCode, int32_t date);
const char* Workplace(WorkplaceColumn column, int32_t jobCode, int32_t date);

// A pending close request asks whether to quit: 0 when the player confirmed.
int ConfirmPendingQuit(ScriptContext& context, Scene& scene);
// Music F on script channel 1, or only recorded in its slot while music is off.
void PlayMusic(Scene& scene, const char* file);

int ScenePreset2(ScriptContext& context, Scene& scene);
int ScenePreset3(ScriptContext& context, Scene& scene);
int ScenePreset6(ScriptContext& context, Scene& scene);
int ScenePreset7(ScriptContext& context, Scene& scene);
int ScenePreset8(ScriptContext& context, Scene& scene);  // the morning workplace
int ScenePreset10(ScriptContext& context, Scene& scene);
int ScenePreset12(ScriptContext& context, Scene& scene);
int ScenePreset17(ScriptContext& context, Scene& scene);
int ScenePresetNone(ScriptContext& context, Scene& scene);
int ScenePreset9(ScriptContext& context, Scene& scene);   // the morning work scene
int ScenePreset11(ScriptContext& context, Scene& scene);  // the afternoon work scene

// Preset 1: the day's shift from the week plan, then the night passes into
// the next morning. 0 when the player quit.
int ApplyWeekShift(ScriptContext& context, Scene& scene);
// The night picture, the page of the info window turning to DATE, the
// morning picture and, unless an event opens the day, the chime, the wipe
// to "BG_13D0" and its music. 0 when the game must end.
int NextDayTransition(Scene& scene, ScriptContext& context, int32_t date, int32_t weekday);
