/*
 * Carries the settings, unlocks and a few state words between the game records and the save file
 * by way of a script context. ForEachSystemVariable pairs variables with record fields, and both
 * directions walk that one map, so an entry added there is saved and, unless write-only, loaded.
 * LoadSystemData has to run first because it allocates the records, and SaveSystemData frees them,
 * so it has to run last.
 */
#include "game/screens/system_data.h"

#include <cstring>

#include "game/system/framework_host.h"
#include "game/system/script_context.h"
#include "plugin/host_services.h"
#include "plugin/script.h"

namespace {

// `field` points into the records or at the caller's display mode, so a Variable is good only
// while those live. A `writeOnly` entry is saved but skipped on loading.
struct Variable {
  int kind;        // ScriptVariableKind
  uint32_t index;
  int32_t* field;
  bool writeOnly;
};

// The file's register map, in its order.
template <typename Visit>
void ForEachSystemVariable(GameRecords& r, int32_t& fullScreen, Visit visit) {
  ConfigRecord& c = *r.config;
  int32_t* words = r.persistent->word;
  auto reg = [&](uint32_t index, int32_t& field, bool writeOnly = false) {
    visit(Variable{kScriptRegister, index, &field, writeOnly});
  };
  auto flag = [&](uint32_t index, int32_t& field) { visit(Variable{kScriptFlag, index, &field, false}); };

  reg(0, c.windowDensity);
  reg(1, c.skipMode);
  reg(2, c.infoWindowOn);
  reg(4, c.musicVolume);
  reg(5, c.effectsVolume);
  reg(6, c.ambientVolume);
  reg(7, c.voiceVolume);
  reg(8, c.animationSpeed);
  reg(9, c.autoSpeed);
  reg(10, c.cursorChoice);
  reg(11, r.message->lastHeroine);
  reg(12, r.state->lastSaveSlot);
  reg(13, reinterpret_cast<int32_t&>(r.state->lastSaveKey));  // the key's bits in a register word
  reg(14, fullScreen);
  reg(15, r.state->titleVoicePlayed, true);
  // Flag 15 is taken by musicOn, so kHeroineUnlockWords must not exceed 15.
  for (uint32_t i = 0; i < kHeroineUnlockWords; ++i) {
    flag(i, words[i]);
  }
  flag(15, c.musicOn);
  flag(16, c.effectsOn);
  flag(17, c.ambientOn);
  flag(18, c.voiceOn);
  flag(19, c.animationOn);
  for (uint32_t i = 0; i < 17; ++i) {
    flag(20 + i, c.characterVoiceOn[i]);
  }
  flag(40, c.customCursor);
  flag(41, words[630]);
  flag(42, words[631]);
  // Each group owns 20 flags from 51 on: entry 3 of group 1 is flag 51 + 20 + 3 = 74. A group of
  // more than 20 entries would run into the next one, and a sixteenth group would reach flag 351.
  for (uint32_t g = 0; g < kFlagGroups; ++g) {
    for (uint32_t j = 0; j < kFlagGroupCounts[g]; ++j) {
      flag(51 + 20 * g + j, words[FlagGroupWord(g, j)]);
    }
  }
  flag(351, r.state->openingSeen);
  // Words 315-614 become flags 400-699; the next loop puts words 615-629 in flags 1001-1015.
  for (uint32_t i = 0; i < 300; ++i) {
    flag(400 + i, words[315 + i]);
  }
  for (uint32_t i = 0; i < 15; ++i) {
    flag(1001 + i, words[615 + i]);
  }
}

}  // namespace

void WriteSystemVariables(ScriptContext& context, const GameRecords& records, int32_t fullScreen) {
  GameRecords& r = const_cast<GameRecords&>(records);  // visited, not changed
  ForEachSystemVariable(r, fullScreen, [&](const Variable& v) {
    context.SetInt(v.kind, v.index, *v.field);
  });
  context.SetString(kScriptString, 0, records.state->lastSaveName);
}

namespace {

int32_t Clamped(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// "save01.sav" to "save75.sav", the names slot saves get.
bool IsSlotFileName(const char* name) {
  // The length test comes first, so the fixed offsets below stay inside the string. "save07.sav"
  // gives 7 and passes; "save00.sav" gives 0 and "save76.sav" gives 76, and both fail.
  return std::strlen(name) == 10 && std::strncmp(name, "save", 4) == 0 &&
         std::strcmp(name + 6, ".sav") == 0 && name[4] >= '0' && name[4] <= '7' &&
         name[5] >= '0' && name[5] <= '9' && (name[4] - '0') * 10 + (name[5] - '0') >= 1 &&
         (name[4] - '0') * 10 + (name[5] - '0') <= 75;
}

// Values a file may hold that index tables later.
void ClampLoadedValues(GameRecords& records) {
  ConfigRecord& c = *records.config;
  c.cursorChoice = Clamped(c.cursorChoice, 0, 4);
  c.animationSpeed = Clamped(c.animationSpeed, 0, 3);
  c.autoSpeed = Clamped(c.autoSpeed, 0, 3);
  records.message->lastHeroine = Clamped(records.message->lastHeroine, 0, 15);
  int32_t& slot = records.state->lastSaveSlot;
  // The marker skips the clamp, so the title's load button test still recognises it.
  if (slot != kNoSaveFound) {
    slot = Clamped(slot, 0, 75);
  }
}

}  // namespace

void ReadSystemVariables(const ScriptContext& context, GameRecords& records, int32_t* fullScreen) {
  ForEachSystemVariable(records, *fullScreen, [&](const Variable& v) {
    int32_t value;
    // The value is read into a local, so a failed read cannot disturb the field.
    if (!v.writeOnly && context.GetInt(v.kind, v.index, &value) == 1) {
      *v.field = value;
    }
  });
  GameStateRecord& state = *records.state;
  // Cleared first, so a missing or rejected name leaves an empty one.
  std::memset(state.lastSaveName, 0, sizeof state.lastSaveName);
  const char* name = nullptr;
  if (context.GetString(kScriptString, 0, &name) == 1 && name && IsSlotFileName(name)) {
    // An accepted name has exactly 10 characters, so 11 bytes are copied with the terminator.
    std::strcpy(state.lastSaveName, name);
  }
  ClampLoadedValues(records);
}

int LoadSystemData() {
  AllocateGameRecords();
  GameRecords& records = Records();
  ScriptContext context;
  int32_t fullScreen = 0;
  FrameworkHost& host = Framework();
  const bool found = host.search && host.search->FindFile(kSystemDataPath, nullptr, kSearchEverywhere) == 0;
  // A file the engine cannot read counts as none: zeros would mean silence
  // and no skipping.
  *records.config = DefaultConfig();
  // The defaults are already in place, so a setting the file lacks keeps its default.
  if (found && context.LoadState(kSystemDataFile, kSystemDataChunks) == 1) {
    ReadSystemVariables(context, records, &fullScreen);
  }
  SetStartState(records);
  if (host.window) {
    // The cursor file depends on the configuration, so this has to follow the load. Without a file
    // `fullScreen` is still 0.
    host.window->SetCursorFile(CursorFileFor(*records.config));
    host.window->SetFullScreen(fullScreen);
  }
  context.Close();
  return 0;
}

int SaveSystemData() {
  ScriptContext context;
  int32_t fullScreen = 0;
  FrameworkHost& host = Framework();
  int32_t answer = 0;
  // Without a window, or when the query fails, the mode is saved as 0.
  if (!host.window || host.window->GetFullScreen(&answer) != 0) {
    answer = 0;
  }
  fullScreen = answer;
  WriteSystemVariables(context, Records(), fullScreen);
  context.SaveState(kSystemDataFile, kSystemDataChunks);
  // The records are read by WriteSystemVariables above, so they can be freed only after it.
  FreeGameRecords();
  context.Close();
  return 0;
}
