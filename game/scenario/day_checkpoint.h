#pragma once
// Game command 30: at the start of a day the main context keeps a copy of
// its variables and of the scene records in its own upper variables, so that
// a slot saved under an older script resumes from the start of that day.
#include <cstdint>

class Scene;
class ScriptContext;

// Where the copy lives: variable v of each bank at v + the offset.
inline constexpr uint32_t kCheckpointFlagOffset = 5001;      // flags 0-4999
inline constexpr uint32_t kCheckpointRegisterOffset = 2001;  // registers 0-999
inline constexpr uint32_t kCheckpointStringOffset = 201;     // string slots 0-199
inline constexpr uint32_t kCheckpointFlags = 5000;
inline constexpr uint32_t kCheckpointRegisters = 1000;
inline constexpr uint32_t kCheckpointStrings = 200;

// Whether the running script keeps a checkpoint: exactly "OPENING1.MES", or
// a name whose second character is 'M' and whose fifth is 'D'.
bool KeepsDayCheckpoint(const char* script);

// 1; writes the checkpoint only for a script that keeps one.
int CmdDayCheckpoint(ScriptContext& context, Scene& scene);
