#pragma once
// The game's object around one script-engine context: creates and closes it,
// steps it to the next game command, hands out the command's arguments by
// kind, and gives typed access to variables, extended memory and save files.
// Results follow the framework rule: 1 success, 0 failure.
#include <cstdint>

#include "plugin/script.h"

class ScriptContext;

// Argument of CopyRange (source: a context) and LoadFromFile (source: a save
// file's name).
struct ScriptRange {
  int32_t bank;  // ScriptVariableKind
  int32_t firstDestination;
  uint32_t count;
  union {
    const ScriptContext* context;
    const char* fileName;
  } source;
  int32_t firstSource;
};

enum class ContextRole {
  Plain,  // creates the context only
  Main,   // also keeps the read-text history in "history.dat"
};

class ScriptContext {
 public:
  explicit ScriptContext(ContextRole role = ContextRole::Plain);
  virtual ~ScriptContext();  // closes the context unless Close did
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  // Variables; bank is the ScriptVariableKind.
  int GetString(int bank, uint32_t index, const char** out) const;
  int GetInt(int bank, uint32_t index, int32_t* out) const;
  int SetString(int bank, uint32_t index, const char* text);
  int SetInt(int bank, uint32_t index, int32_t value);
  // last 0: entries 0 to first; else first to last (both included).
  int FillRange(int bank, uint32_t first, uint32_t last);
  int CopyRange(const ScriptRange& range);  // 0 without a source
  // The bank's chunk of a save file copied over the range; the name may omit
  // ".dat" or ".sav".
  int LoadFromFile(const ScriptRange& range);

  int GetExtMemorySize(uint32_t* out) const;
  int ReadExtMemory(void* destination, uint32_t offset, uint32_t size) const;
  int WriteExtMemory(const void* source, uint32_t offset, uint32_t size);
  int ZeroExtMemory();

  int SaveState(const char* name, uint32_t chunkMask) const;
  int LoadState(const char* name, uint32_t chunkMask);

  // Saves the read-text history and closes the context (end of the main
  // context); later calls act on no context.
  void Close();

  // Runs to the next game command: 1 with *command its id, 0 when the script
  // stopped (command unchanged).
  int StepToCommand(int32_t* command);
  // Arguments of the last command, 1-based (0 counts as 1). An argument of
  // another kind than asked leaves out unchanged.
  int GetArgString(uint32_t index, const char** out) const;
  int GetArgInt(uint32_t index, int32_t* out) const;
  // The last command's argument count, its id included.
  uint32_t ArgumentCount() const { return step_.argumentCount; }
  // 1 when argument `index` is a text: a string slot or a literal.
  int ArgumentIsText(uint32_t index) const;

  // Loads a script as the main script (it runs when stepped); 0 when no file
  // of that name is found.
  int LoadFile(const char* name);

  SHELL* GetHandle() const { return handle_; }

 private:
  const CommandArg* Argument(uint32_t index) const;

  SHELL* handle_ = nullptr;
  StepResult step_{};
};
