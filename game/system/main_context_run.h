#pragma once
// What Main runs until the scenario runtime stands: the main context (with
// the player's read-text history) steps "SYSINIT.MES", when it is found, to
// its end, then saves the history and closes.
#include <cstdint>

class ScriptContext;

// Called with every game command the script yields.
using CommandHandler = void (*)(ScriptContext& context, int32_t command);

// Answers Main's result, 0.
int RunMainContext(CommandHandler onCommand);
