#include "game/scenario/scene_stand_ins.h"

#include "game/scenario/game_phases.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

int RunHistoryScreen(Scene&, ScriptContext&) { return 1; }
int RunConfigScreen(Scene&, ScriptContext&) { return 1; }

int RunCgGallery(Scene&, ScriptContext&, _FILELAYER&) { return 1; }
int RunExtraScreen(Scene&, ScriptContext&, _FILELAYER&) { return 1; }

int CmdStandIn(ScriptContext&, Scene&) { return 1; }
