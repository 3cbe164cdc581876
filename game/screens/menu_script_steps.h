#pragma once
// The menu's pages ask the main script for a scene's text: the script is
// stepped to its next game command 4 without carrying out the commands on
// the way.
#include <cstddef>

class ScriptContext;

// Steps CONTEXT until it yields game command 4; 0 when the script stopped
// first. When PICTURE is given, argument 2 of the last command 11 on the way
// is copied into it (at most SIZE - 1 bytes, always terminated; left empty
// when none came).
int StepToMenuCommand(ScriptContext& context, char* picture = nullptr, size_t size = 0);
