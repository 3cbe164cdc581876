#include "game/scenario/scene_stand_ins.h"

int RunCgGallery(Scene&, ScriptContext&, _FILELAYER&) { return 1; }
int RunExtraScreen(Scene&, ScriptContext&, _FILELAYER&) { return 1; }

int CmdStandIn(ScriptContext&, Scene&) { return 1; }
