/*
 * Returns 1 at once, reading nothing from the script or scene.
 */
#include "game/scenario/scene_stand_ins.h"

int CmdStandIn(ScriptContext&, Scene&) { return 1; }
