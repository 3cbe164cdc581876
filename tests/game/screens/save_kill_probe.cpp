// A game module that saves without end, for the test that kills it while it
// saves. SAVE_PROBE "save": from version SAVE_PROBE_FIRST up, each round
// writes the slot files through a context's SaveState and "save00.sav"
// through SaveSystemData, SAVE_PROBE_ROUNDS rounds (0: until killed); it
// sets the event kSavingEvent before the first save. "check": every file
// loads through the script engine and the game's system data reader; the exit
// code is the number of the first failed check.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/screens/system_data.h"
#include "game/system/framework_entry.h"
#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "tests/game/screens/save_kill_contents.h"
#include "tests/support/probe_check.h"

namespace {

std::string Variable(const char* name) {
  char value[64] = {};
  GetEnvironmentVariableA(name, value, sizeof value);
  return value;
}

uint32_t Number(const char* name) { return uint32_t(std::strtoul(Variable(name).c_str(), nullptr, 10)); }

int SaveSlot(ScriptContext& context, std::vector<uint8_t>& memory, const char* name, uint32_t version) {
  for (uint32_t i = 0; i < savekill::kSlotRegisters; ++i)
    context.SetInt(kScriptRegister, i, savekill::Word(version, i));
  for (uint32_t i = 0; i < savekill::kSlotFlags; ++i) context.SetInt(kScriptFlag, i, savekill::Bit(version, i));
  char text[16];
  std::snprintf(text, sizeof text, "%u", version);
  context.SetString(kScriptString, 7, text);
  savekill::FillPattern(version, memory.data(), uint32_t(memory.size()));
  if (context.WriteExtMemory(memory.data(), 0, uint32_t(memory.size())) != 1) return 0;
  return context.SaveState(name, savekill::kSlotChunks);
}

void SaveSystem(uint32_t version) {
  ConfigRecord& config = *Records().config;
  config.windowDensity = int32_t(version);
  config.skipMode = savekill::Word(version, 1);
  config.musicVolume = savekill::Word(version, 4);
  config.voiceVolume = savekill::Word(version, 7);
  config.autoSpeed = savekill::Word(version, 9);
  SaveSystemData();  // frees the records
  AllocateGameRecords();
}

int Save() {
  const uint32_t first = Number("SAVE_PROBE_FIRST");
  const uint32_t rounds = Number("SAVE_PROBE_ROUNDS");
  int check = 0;
  AllocateGameRecords();
  ScriptContext slots;
  PROBE_CHECK(slots.GetHandle() != nullptr);
  PROBE_CHECK(Framework().scriptMemory->AllocateExtMemory(slots.GetHandle(), savekill::kSlotMemoryBytes) == 0);
  std::vector<uint8_t> memory(savekill::kSlotMemoryBytes);
  if (HANDLE saving = OpenEventA(EVENT_MODIFY_STATE, FALSE, savekill::kSavingEvent)) {
    SetEvent(saving);
    CloseHandle(saving);
  }
  for (uint32_t round = 0; rounds == 0 || round < rounds; ++round) {
    for (const char* name : savekill::kSlotNames) PROBE_CHECK(SaveSlot(slots, memory, name, first + round) == 1);
    SaveSystem(first + round);
  }
  FreeGameRecords();
  return 0;
}

int Check() {
  int check = 0;
  ScriptContext context;
  for (const char* name : savekill::kSlotNames) PROBE_CHECK(context.LoadState(name, savekill::kSlotChunks) == 1);
  PROBE_CHECK(context.LoadState(kSystemDataFile, kSystemDataChunks) == 1);
  int32_t version = 0;
  PROBE_CHECK(context.GetInt(kScriptRegister, 0, &version) == 1);
  LoadSystemData();
  PROBE_CHECK(Records().config->windowDensity == version);
  FreeGameRecords();
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  const std::string mode = Variable("SAVE_PROBE");
  if (mode == "save") return Save();
  if (mode == "check") return Check();
  return 100;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return FrameworkEntry(module, reason); }
