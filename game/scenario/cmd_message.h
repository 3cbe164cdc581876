#pragma once
// Game command 0: a message from the script's string slots into the message
// window and the backlog, with its speaker's voice.
#include <cstdint>

class Scene;
class ScriptContext;

// The text buffer of a message holds this many bytes with its terminator.
inline constexpr uint32_t kMessageTextBytes = 200;

// Always 1; the scenario loop then waits unless the message is skipped.
int CmdMessage(ScriptContext& context, Scene& scene);
