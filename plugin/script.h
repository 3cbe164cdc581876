#pragma once
// The script engine's interfaces (service table 0x7C-0x88) and the records it
// shares with the game. Every slot ignores the interface object it is called
// on and acts on the context passed as its first argument.
#include <cstdint>

#include "plugin/device_slots.h"

// A script context, owned by the script engine; opaque to every other module.
class SHELL;

// What Step hands back. Valid until the next Step of the same context.
struct CommandArg {
  int32_t kind;    // CommandArgKind
  intptr_t value;  // an index, a slot number, an integer or a text pointer
};

enum CommandArgKind : int32_t {
  kCommandArgRegister = 0,  // value: register index
  kCommandArgFlag = 1,      // value: flag index
  kCommandArgString = 2,    // value: string slot number (0-511)
  kCommandArgInteger = 3,   // value: the number
  kCommandArgText = 4,      // value: pointer to NUL-terminated text
};

struct StepResult {
  int32_t kind;            // 1 a game command is pending, -1 the script stopped
  int32_t code;            // 1 for a game command, else the stop code
  uint32_t argumentCount;  // 0 to 255; the first argument is the command id
  CommandArg* arguments;
  const char* scriptName;  // the script that issued the command (64-byte buffer)
};

enum StepResultKind : int32_t {
  kStepCommand = 1,
  kStepStopped = -1,
};

// The 32-bit layouts the game module reads; a native build only widens the
// pointer-sized members.
static_assert(sizeof(void*) != 4 || sizeof(CommandArg) == 8);
static_assert(sizeof(void*) != 4 || sizeof(StepResult) == 20);

// Stop and error codes (16-bit values answered as int).
enum ScriptCode : int32_t {
  ErrNoExtMemory = 0xFFFF,
  ErrBadArgument = 0xFFFE,
  ErrRegisterIndex = 0xFFFB,
  ErrFlagIndex = 0xFFFA,
  ErrStringSlot = 0xFFF9,
  ErrStringEmpty = 0xFFF8,
  ErrStackFull = 0xFFF2,
  ErrScriptSlotEmpty = 0xFFF1,
  ErrNestTooDeep = 0xFFF0,
  ErrOpenFailed = 0xFFEF,
  StopEndOfScript = 0xFFED,
  ErrWriteOpenFailed = 0xFFDE,
  ErrMacroSlotEmpty = 0xFFD2,
  ErrSlotNumber = 0xFFD1,
  ErrBadFile = 0xFFD0,
  ErrUnknownChunk = 0xFFCF,
  ErrNoScript = 0xFFCE,
  ErrBufferArgument = 0xFFCD,
  ErrNoLog = 0xFFCC,
  ErrLimit = 0xFFCB,
};

// Save-state chunks: bit i of a chunk mask selects chunk i, and a save file
// holds its chunks in this order.
enum ScriptChunk : uint32_t {
  kChunkRegisters = 0,  // ".reg"
  kChunkFlags,          // ".flg"
  kChunkStrings,        // ".nrg": string slots 0-511
  kChunkExecution,      // ".mes": scripts, macros, pc, arguments, temporaries, frames
  kChunkHistory,        // ".his": read-text index and read-message bitmap
  kChunkLog,            // ".log": message backlog
  kChunkExtMemory,      // ".exm"
  kChunkCount
};

inline constexpr uint32_t kChunkMaskRegisters = 1u << kChunkRegisters;
inline constexpr uint32_t kChunkMaskFlags = 1u << kChunkFlags;
inline constexpr uint32_t kChunkMaskStrings = 1u << kChunkStrings;
inline constexpr uint32_t kChunkMaskExecution = 1u << kChunkExecution;
inline constexpr uint32_t kChunkMaskHistory = 1u << kChunkHistory;
inline constexpr uint32_t kChunkMaskLog = 1u << kChunkLog;
inline constexpr uint32_t kChunkMaskExtMemory = 1u << kChunkExtMemory;

// Variable kinds of _IScriptRegister.
enum ScriptVariableKind : int {
  kScriptRegister = 0,
  kScriptFlag = 1,
  kScriptString = 2,
};

// Service table 0x7C. Slots answer 0 or -1 unless told otherwise.
class _IScript {
 public:
  virtual int Destroy() = 0;                                   // 0 releases every context
  virtual int CreateContext(SHELL** out) = 0;                  // 1 runs "startup"
  virtual int LoadFile(SHELL* shell, const char* name) = 0;    // 2 ".mes" added without '.'
  virtual int Step(SHELL* shell, StepResult* out) = 0;         // 3 0 command pending, -1 stopped
  virtual int CloseContext(SHELL* shell) = 0;                  // 4
  // 5, 6: ".sav" added without '.'; answer 0, -1 for a refused argument, or
  // the engine's ScriptCode.
  virtual int SaveState(SHELL* shell, const char* name, uint32_t chunkMask) = 0;
  virtual int LoadState(SHELL* shell, const char* name, uint32_t chunkMask) = 0;
};

// Service table 0x80. Strings: kind 2, slots 0-511; integers: kind 0
// registers, kind 1 flags.
class _IScriptRegister {
 public:
  virtual int GetString(SHELL* shell, int kind, uint32_t slot, const char** out) = 0;  // 0
  virtual int GetInt(SHELL* shell, int kind, uint32_t index, int32_t* out) = 0;       // 1
  virtual int SetString(SHELL* shell, int kind, uint32_t slot, const char* text) = 0;  // 2
  virtual int SetInt(SHELL* shell, int kind, uint32_t index, int32_t value) = 0;      // 3
};

// Service table 0x84: the message backlog, a ring of the newest entries.
class _IScriptLog {
 public:
  virtual int GetLogCount(SHELL* shell, uint32_t* out) = 0;                    // 0
  virtual int GetLogCapacity(SHELL* shell, uint32_t* out) = 0;                 // 1
  virtual int SetLogCapacity(SHELL* shell, uint32_t capacity) = 0;             // 2 once
  virtual int ClearLog(SHELL* shell) = 0;                                      // 3
  // 4: back 0 is the newest entry; extra and extraBytes may be null.
  virtual int GetLogEntry(SHELL* shell, uint32_t back, char** text, void** extra,
                          uint32_t* extraBytes) = 0;
  virtual int AddLogEntry(SHELL* shell, const char* text, const void* extra,
                          uint32_t extraBytes) = 0;                            // 5
};

// Service table 0x88. Slots pass the engine's ScriptCode through; -1 only for
// a null context (and a null out of GetExtMemorySize).
class _IScriptExtendedMemory {
 public:
  virtual int AllocateExtMemory(SHELL* shell, uint32_t size) = 0;                  // 0
  virtual int GetExtMemorySize(SHELL* shell, uint32_t* out) = 0;                   // 1 answers the size
  virtual int ReadExtMemory(SHELL* shell, void* destination, uint32_t offset,
                            uint32_t size) = 0;                                    // 2
  virtual int WriteExtMemory(SHELL* shell, const void* source, uint32_t offset,
                             uint32_t size) = 0;                                   // 3
  virtual int ZeroExtMemory(SHELL* shell) = 0;                                     // 4
};

static_assert(SlotWordsMatch<&_IScript::Destroy, &_IScript::CreateContext, &_IScript::LoadFile, &_IScript::Step,
                             &_IScript::CloseContext, &_IScript::SaveState, &_IScript::LoadState>(
    device_slots::kScript));
static_assert(SlotWordsMatch<&_IScriptRegister::GetString, &_IScriptRegister::GetInt, &_IScriptRegister::SetString,
                             &_IScriptRegister::SetInt>(device_slots::kScriptRegister));
static_assert(SlotWordsMatch<&_IScriptLog::GetLogCount, &_IScriptLog::GetLogCapacity, &_IScriptLog::SetLogCapacity,
                             &_IScriptLog::ClearLog, &_IScriptLog::GetLogEntry, &_IScriptLog::AddLogEntry>(
    device_slots::kScriptLog));
static_assert(SlotWordsMatch<&_IScriptExtendedMemory::AllocateExtMemory, &_IScriptExtendedMemory::GetExtMemorySize,
                             &_IScriptExtendedMemory::ReadExtMemory, &_IScriptExtendedMemory::WriteExtMemory,
                             &_IScriptExtendedMemory::ZeroExtMemory>(device_slots::kScriptExtendedMemory));
