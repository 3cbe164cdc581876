/*
 * Wraps one script-engine context and passes its operations to the framework's services, turning
 * their answers into 1 or 0. A script runs by LoadFile and then repeated StepToCommand calls; each
 * step refills step_, from which the argument getters read until the next one. Close writes the
 * history whatever the role, while the destructor alone does not, so a temporary context is simply
 * destroyed.
 */
#include "game/system/script_context.h"

#include <string>

#include "game/system/framework_host.h"

namespace {

constexpr char kHistoryFile[] = "history.dat";

int Succeeded(int answer) { return answer == 0 ? 1 : 0; }

bool Found(const char* name) { return Framework().search->FindFile(name, nullptr, kSearchEverywhere) == 0; }

// The save-file chunk that holds a bank.
uint32_t BankChunk(int bank) {
  switch (bank) {
    case kScriptRegister: return kChunkMaskRegisters;
    case kScriptFlag: return kChunkMaskFlags;
    default: return kChunkMaskStrings;
  }
}

}  // namespace

ScriptContext::ScriptContext(ContextRole role) {
  Framework().script->CreateContext(&handle_);
  // A missing history file leaves the history empty.
  if (role == ContextRole::Main) Framework().script->LoadState(handle_, kHistoryFile, kChunkMaskHistory);
}

ScriptContext::~ScriptContext() {
  // Close has already handed the context back; closing it again would
  // release the engine's context twice.
  if (handle_) Framework().script->CloseContext(handle_);
}

void ScriptContext::Close() {
  if (!handle_) return;
  // The history must be saved while the handle is still open. Clearing the handle afterwards makes
  // a second Close do nothing.
  Framework().script->SaveState(handle_, kHistoryFile, kChunkMaskHistory);
  Framework().script->CloseContext(handle_);
  handle_ = nullptr;
}

int ScriptContext::GetString(int bank, uint32_t index, const char** out) const {
  return Succeeded(Framework().scriptRegister->GetString(handle_, bank, index, out));
}

int ScriptContext::GetInt(int bank, uint32_t index, int32_t* out) const {
  return Succeeded(Framework().scriptRegister->GetInt(handle_, bank, index, out));
}

int ScriptContext::SetString(int bank, uint32_t index, const char* text) {
  return Succeeded(Framework().scriptRegister->SetString(handle_, bank, index, text));
}

int ScriptContext::SetInt(int bank, uint32_t index, int32_t value) {
  return Succeeded(Framework().scriptRegister->SetInt(handle_, bank, index, value));
}

int ScriptContext::FillRange(int bank, uint32_t first, uint32_t last) {
  // With last 0, first is the upper end: (9, 0) clears 0 to 9, while (3, 7) clears 3 to 7.
  const uint32_t from = last == 0 ? 0 : first;
  const uint32_t to = last == 0 ? first : last;
  for (uint32_t i = from; i <= to; ++i) {
    if (bank == kScriptString) SetString(bank, i, "");
    else SetInt(bank, i, 0);
    // Without this stop, a range ending at the largest index would wrap to 0 and never finish.
    if (i == UINT32_MAX) break;
  }
  return 1;
}

int ScriptContext::CopyRange(const ScriptRange& range) {
  if (!range.source.context) return 0;
  const ScriptContext& source = *range.source.context;
  for (uint32_t i = 0; i < range.count; ++i) {
    const uint32_t from = uint32_t(range.firstSource) + i;
    const uint32_t to = uint32_t(range.firstDestination) + i;
    if (range.bank == kScriptString) {
      const char* text = "";
      // An entry that cannot be read is written as empty text, or as 0 in the integer banks, so
      // the destination does not keep its old value.
      if (!source.GetString(kScriptString, from, &text)) text = "";
      SetString(kScriptString, to, text);
    } else {
      int32_t value = 0;
      source.GetInt(range.bank, from, &value);
      SetInt(range.bank, to, value);
    }
  }
  return 1;
}

int ScriptContext::LoadFromFile(const ScriptRange& range) {
  const std::string given = range.source.fileName ? range.source.fileName : "";
  std::string chosen;
  if (given.find(".dat") != std::string::npos) {
    chosen = given;
  } else {
    // For "slot1" the four endings are tried in order and the first file found wins. A name
    // already holding one is taken as it stands when the loop reaches that ending, so "slot1.sav"
    // is tried with ".dat" and ".DAT" added first.
    for (const char* extension : {".dat", ".DAT", ".sav", ".SAV"}) {
      if (given.find(extension) != std::string::npos) {
        chosen = given;
        break;
      }
      if (Found((given + extension).c_str())) {
        chosen = given + extension;
        break;
      }
    }
    if (chosen.empty()) return 0;
  }
  if (!Found(chosen.c_str())) return 0;

  // The chunk is loaded into a temporary context, so this one changes only within the requested
  // range.
  ScriptContext file;
  Framework().script->LoadState(file.handle_, chosen.c_str(), BankChunk(range.bank));
  ScriptRange copy = range;
  // The source is a union, so setting the context replaces the file name; this is done on a copy,
  // leaving the caller's range intact.
  copy.source.context = &file;
  return CopyRange(copy);
}

int ScriptContext::GetExtMemorySize(uint32_t* out) const {
  // The engine answers the size itself, or -1 when refused.
  return Framework().scriptMemory->GetExtMemorySize(handle_, out) == -1 ? 0 : 1;
}

int ScriptContext::ReadExtMemory(void* destination, uint32_t offset, uint32_t size) const {
  return Succeeded(Framework().scriptMemory->ReadExtMemory(handle_, destination, offset, size));
}

int ScriptContext::WriteExtMemory(const void* source, uint32_t offset, uint32_t size) {
  return Succeeded(Framework().scriptMemory->WriteExtMemory(handle_, source, offset, size));
}

int ScriptContext::ZeroExtMemory() { return Succeeded(Framework().scriptMemory->ZeroExtMemory(handle_)); }

int ScriptContext::SaveState(const char* name, uint32_t chunkMask) const {
  return Succeeded(Framework().script->SaveState(handle_, name, chunkMask));
}

int ScriptContext::LoadState(const char* name, uint32_t chunkMask) {
  return Succeeded(Framework().script->LoadState(handle_, name, chunkMask));
}

int ScriptContext::StepToCommand(int32_t* command) {
  // Cleared first so that arguments of the previous command cannot be read after a stop.
  step_ = StepResult{};
  if (Framework().script->Step(handle_, &step_) == -1) return 0;
  // Argument 1 is the command's id. Other kinds of step also answer 1 but leave *command alone, so
  // callers should zero it before each step, as RunMainContext does.
  if (step_.kind == kStepCommand && step_.code == 1) GetArgInt(1, command);
  return 1;
}

const CommandArg* ScriptContext::Argument(uint32_t index) const {
  if (index == 0) index = 1;
  // With an argument count of 3, indexes 1 to 3 are valid and 4 gives null; index 1 is the id, so
  // the command's own values begin at 2.
  if (index > step_.argumentCount || !step_.arguments) return nullptr;
  return &step_.arguments[index - 1];
}

int ScriptContext::GetArgString(uint32_t index, const char** out) const {
  const CommandArg* argument = Argument(index);
  if (!argument) return 0;
  // A string argument holds a slot number to look up, a text argument the pointer itself.
  if (argument->kind == kCommandArgString)
    Framework().scriptRegister->GetString(handle_, kScriptString, uint32_t(argument->value), out);
  else if (argument->kind == kCommandArgText)
    *out = reinterpret_cast<const char*>(argument->value);
  // 1 means that the argument exists, not that out was written; callers should set out beforehand.
  return 1;
}

int ScriptContext::ArgumentIsText(uint32_t index) const {
  const CommandArg* argument = Argument(index);
  return argument && (argument->kind == kCommandArgString || argument->kind == kCommandArgText) ? 1 : 0;
}

int ScriptContext::GetArgInt(uint32_t index, int32_t* out) const {
  const CommandArg* argument = Argument(index);
  if (!argument) return 0;
  // Flag and register arguments hold an index whose value is read at the time of this call; an
  // integer argument holds the value itself.
  switch (argument->kind) {
    case kCommandArgFlag:
      Framework().scriptRegister->GetInt(handle_, kScriptFlag, uint32_t(argument->value), out);
      break;
    case kCommandArgInteger:
      *out = int32_t(argument->value);
      break;
    case kCommandArgRegister:
      Framework().scriptRegister->GetInt(handle_, kScriptRegister, uint32_t(argument->value), out);
      break;
    default:
      break;
  }
  return 1;
}

int ScriptContext::LoadFile(const char* name) {
  if (!name || !Found(name)) return 0;
  Framework().script->LoadFile(handle_, name);
  // 1 tells that the file was found; the engine's own answer to the load is not passed on.
  return 1;
}
