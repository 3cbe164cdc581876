#pragma once
// The scene's parts that the runtime core drives but that are built
// elsewhere: each keeps only the operations the core calls, with the names
// and arguments of the real part, and does the least that keeps the core's
// rules honest (no pictures and no sound of their own).
#include <cstdint>

class Scene;

// The game commands, scene presets and sub-screens of later parts: 1.
int CmdStandIn(class ScriptContext& context, Scene& scene);

