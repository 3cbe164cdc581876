#include "game/scenario/day_checkpoint.h"

#include <cstring>
#include <string>

#include "game/screens/game_records.h"
#include "game/screens/save_slots.h"
#include "game/screens/script_variables.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

// The scene values' places in the copy.
constexpr uint32_t kMarker = 306;
constexpr uint32_t kFirstMessage = 2715;  // effect colour, shown, bust-up effect, tint, command
constexpr uint32_t kFirstButton = 2702;   // four
constexpr uint32_t kWindowShown = 2706;
constexpr uint32_t kWindowAllowed = 2707;
constexpr uint32_t kInfoTranslucent = 2710;
constexpr uint32_t kInfoAllowed = 2711;
constexpr uint32_t kPlaceName = 312;
constexpr uint32_t kBackground = 302;
constexpr uint32_t kFirstBustupName = 303;
constexpr uint32_t kFirstBustupPlace = 2712;
constexpr uint32_t kFirstLoopName = 308;
constexpr uint32_t kFirstLoopStep = 2720;
constexpr uint32_t kScript = 311;

void CopyBank(ScriptContext& context, int32_t bank, uint32_t offset, uint32_t count) {
  ScriptRange range{};
  range.bank = bank;
  range.firstDestination = int32_t(offset);
  range.count = count;
  range.source.context = &context;
  range.firstSource = 0;
  context.CopyRange(range);
}

void WriteSceneValues(ScriptContext& context, const GameRecords& records, const char* script) {
  context.SetString(kScriptString, kMarker, kSaveMarker);
  const MessageState& message = *records.message;
  const int32_t messageValues[] = {message.effectColour, message.effectShown, message.bustupEffect,
                                   message.bustupTint, message.commandId};
  for (uint32_t i = 0; i < 5; ++i) context.SetInt(kScriptRegister, kFirstMessage + i, messageValues[i]);
  const MenuButtonState& buttons = *records.buttons;
  for (uint32_t i = 0; i < 4; ++i) context.SetInt(kScriptRegister, kFirstButton + i, buttons.buttonState[i]);
  context.SetInt(kScriptRegister, kWindowShown, buttons.windowShown);
  context.SetInt(kScriptRegister, kWindowAllowed, buttons.windowAllowed);
  context.SetInt(kScriptRegister, kInfoTranslucent, buttons.infoTranslucent);
  context.SetInt(kScriptRegister, kInfoAllowed, buttons.infoAllowed);
  context.SetString(kScriptString, kPlaceName, buttons.placeName);
  context.SetString(kScriptString, kBackground, records.background->shown ? records.background->name : "");
  for (uint32_t k = 0; k < 3; ++k) {
    const BustupSlot& bustup = records.bustups->slot[k];
    context.SetString(kScriptString, kFirstBustupName + k, bustup.name);
    context.SetInt(kScriptRegister, kFirstBustupPlace + k, bustup.place);
  }
  for (uint32_t k = 0; k < 3; ++k) {
    const LoopSoundSlot& loop = records.loopSounds->channel[k];
    context.SetString(kScriptString, kFirstLoopName + k, loop.playing ? loop.name : "");
    context.SetInt(kScriptRegister, kFirstLoopStep + k, loop.volumeStep);
  }
  context.SetString(kScriptString, kScript, script);
}

}  // namespace

bool KeepsDayCheckpoint(const char* script) {
  if (!script) return false;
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
    const std::string value = context.GetString(kScriptString, i, &text) == 1 && text ? text : "";
    context.SetString(kScriptString, kCheckpointStringOffset + i, value.c_str());
  }
  WriteSceneValues(context, Records(), script.c_str());
  return 1;
}
