#pragma once
// The game command table: the handler of each of the 31 commands a script
// yields, by id. A handler answers 0 to leave the game, anything else to go
// on; arguments are read from the context's last step, 1-based, the id first.
#include <cstdint>

class Scene;
class ScriptContext;

using GameCommand = int (*)(ScriptContext& context, Scene& scene);

inline constexpr int32_t kGameCommandCount = 31;
extern const GameCommand GameCommandTable[kGameCommandCount];

// Runs command `id`; an id outside the table does nothing and answers 1.
int RunGameCommand(int32_t id, ScriptContext& context, Scene& scene);

int CmdRegisterMath(ScriptContext& context, Scene& scene);    // 2
int CmdScenePreset(ScriptContext& context, Scene& scene);     // 3
int CmdSubScreen(ScriptContext& context, Scene& scene);       // 5
int CmdWindowSetting(ScriptContext& context, Scene& scene);   // 13
int CmdWait(ScriptContext& context, Scene& scene);            // 22
int CmdReturnToTitle(ScriptContext& context, Scene& scene);   // 23
int CmdClearFlag302(ScriptContext& context, Scene& scene);    // 26
