/*
 * Copies a script's flags, registers and strings into the upper part of the same banks, provided
 * the running script's name qualifies. Flags and registers go over as whole ranges, strings one
 * slot at a time. The marker, the scene values and the script's name follow the string loop, so
 * that the loop cannot overwrite them.
 */
#include "game/scenario/day_checkpoint.h"

#include <cstring>
#include <string>

#include "game/screens/game_records.h"
#include "game/screens/save_slots.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

// The checkpoint's own places of the marker and the script's name.
constexpr uint32_t kMarker = kMarkerString + kCheckpointStringOffset;
constexpr uint32_t kScript = kSavedScriptString + kCheckpointStringOffset;

void CopyBank(ScriptContext& context, int32_t bank, uint32_t offset, uint32_t count) {
  ScriptRange range{};
  range.bank = bank;
  // Sources start at 0, so flag 0 lands at 5001 and flag 4999 at 10000.
  range.firstDestination = int32_t(offset);
  range.count = count;
  range.source.context = &context;
  range.firstSource = 0;
  context.CopyRange(range);
}

}  // namespace

bool KeepsDayCheckpoint(const char* script) {
  if (!script) return false;
  // Needs its own test: its second character is 'P', so the pattern below would refuse it.
  if (std::strcmp(script, "OPENING1.MES") == 0) return true;
  // The fifth character exists only past four others.
  return std::strlen(script) >= 5 && script[1] == 'M' && script[4] == 'D';
}

int CmdDayCheckpoint(ScriptContext& context, Scene&) {
  const char* running = nullptr;
  if (context.GetString(kScriptString, kScriptNameSlot, &running) != 1) return 1;
  // Copied first: SetString may move the text it was read from.
  const std::string script = running ? running : "";
  if (!KeepsDayCheckpoint(script.c_str())) return 1;
  CopyBank(context, kScriptFlag, kCheckpointFlagOffset, kCheckpointFlags);
  CopyBank(context, kScriptRegister, kCheckpointRegisterOffset, kCheckpointRegisters);
  for (uint32_t i = 0; i < kCheckpointStrings; ++i) {
    const char* text = nullptr;
    // A slot that cannot be read is written as empty text, so nothing of an earlier checkpoint
    // stays in its place.
    const std::string value = context.GetString(kScriptString, i, &text) == 1 && text ? text : "";
    context.SetString(kScriptString, kCheckpointStringOffset + i, value.c_str());
  }
  context.SetString(kScriptString, kMarker, kSaveMarker);
  WriteSceneValues(context, Records(), SceneValueOffsets{kCheckpointRegisterOffset, kCheckpointStringOffset, true});
  context.SetString(kScriptString, kScript, script.c_str());
  return 1;
}
