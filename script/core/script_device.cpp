/*
 * Forwards the game's calls to script contexts and owns those contexts. CreateContext puts each
 * new SHELL in a list, and CloseContext or Destroy takes it out and releases it. The other calls
 * check for a null context and pass the work on. Value, string and log calls reduce every failure
 * to -1, while stepping, state and extra memory calls hand back the code they receive.
 */
#include "script/core/script_device.h"

#include <algorithm>
#include <new>

#include "script/core/path_names.h"
#include "script/core/shell.h"

namespace {

// Positive error codes become -1 as well, so the caller learns that a call failed but not why.
int Folded(int result) { return result == 0 ? 0 : -1; }

}  // namespace

ScriptDevice::ScriptDevice(ScriptHost& host, ScriptStateStore* states)
    : host_(host), states_(states) {}

ScriptDevice::~ScriptDevice() { Destroy(); }

// Clearing the list lets the destructor run after an explicit Destroy without releasing a context
// twice.
int ScriptDevice::Destroy() {
  for (SHELL* shell : contexts_) shell->Release();
  contexts_.clear();
  return 0;
}

// A start-up script that fails to load is no error: the context is then handed out without having
// run anything. One that loads must reach its end, or the context is closed and out stays
// untouched.
int ScriptDevice::CreateContext(SHELL** out) {
  if (out == nullptr) return -1;
  SHELL* shell = nullptr;
  try {
    shell = new SHELL(host_);
    contexts_.push_front(shell);
  } catch (const std::bad_alloc&) {
    // Reached with a shell only when the list could not grow. The context is in no list then, so
    // it is released directly.
    if (shell != nullptr) shell->Release();
    return -1;
  }
  if (LoadFile(shell, "startup") == 0) {
    // The start-up script runs to its end; its game commands are skipped.
    StepResult result{};
    // Repeats until Step gives a non-zero value, so the start-up script has to stop by itself for
    // this call to return.
    while (Step(shell, &result) == 0) {
    }
    shell->Reset();
    // The result is a local copy, so it can still be tested after the reset.
    if (result.kind != kStepStopped || result.code != StopEndOfScript) {
      // Also takes the context out of the list; a bare Release would leave Destroy to release it
      // again.
      CloseContext(shell);
      return -1;
    }
  }
  *out = shell;
  return 0;
}

// A name without an extension gets ".mes", so "startup" is loaded as "startup.mes".
int ScriptDevice::LoadFile(SHELL* shell, const char* name) {
  char path[kPathBytes];
  if (shell == nullptr || AppendDefaultExtension(path, ".mes", name) != 0) return -1;
  return Folded(shell->Load(path, 0));
}

int ScriptDevice::Step(SHELL* shell, StepResult* out) {
  if (shell == nullptr || out == nullptr) return -1;
  return shell->Run(out);
}

// Compares pointers only, so null or a context that is not in the list is ignored without being
// touched, and the result is still 0.
int ScriptDevice::CloseContext(SHELL* shell) {
  const auto node = std::find(contexts_.begin(), contexts_.end(), shell);
  if (node != contexts_.end()) {
    contexts_.erase(node);
    shell->Release();
  }
  return 0;
}

// Argument errors give -1 before the store is looked at. Without a store the call reports
// ErrWriteOpenFailed, as if the file could not be opened for writing.
int ScriptDevice::SaveState(SHELL* shell, const char* name, uint32_t chunkMask) {
  char path[kPathBytes];
  if (shell == nullptr || name == nullptr || chunkMask == 0) return -1;
  if (AppendDefaultExtension(path, ".sav", name) != 0) return -1;
  if (states_ == nullptr) return ErrWriteOpenFailed;
  return states_->Save(shell, path, chunkMask);
}

int ScriptDevice::LoadState(SHELL* shell, const char* name, uint32_t chunkMask) {
  char path[kPathBytes];
  if (shell == nullptr || name == nullptr || chunkMask == 0) return -1;
  if (AppendDefaultExtension(path, ".sav", name) != 0) return -1;
  // The same rule as in SaveState, with the code for a file that cannot be opened for reading.
  if (states_ == nullptr) return ErrOpenFailed;
  return states_->Load(shell, path, chunkMask);
}

// Slots from kFirstTempString up are refused here and in SetString, which keeps callers away from
// temporary strings.
int ScriptDevice::GetString(SHELL* shell, int kind, uint32_t slot, const char** out) {
  if (shell == nullptr || kind != kScriptString || slot >= kFirstTempString) return -1;
  return Folded(shell->GetString(slot, out));
}

// Registers and flags are the only kinds with a number; any other kind gives -1.
int ScriptDevice::GetInt(SHELL* shell, int kind, uint32_t index, int32_t* out) {
  if (shell == nullptr || out == nullptr) return -1;
  if (kind == kScriptRegister) return Folded(shell->GetRegister(index, out));
  if (kind == kScriptFlag) return Folded(shell->GetFlag(index, out));
  return -1;
}

int ScriptDevice::SetString(SHELL* shell, int kind, uint32_t slot, const char* text) {
  if (shell == nullptr || kind != kScriptString || slot >= kFirstTempString) return -1;
  return Folded(shell->SetString(slot, text, 0));
}

int ScriptDevice::SetInt(SHELL* shell, int kind, uint32_t index, int32_t value) {
  if (shell == nullptr) return -1;
  if (kind == kScriptRegister) return Folded(shell->SetRegister(index, value));
  if (kind == kScriptFlag) return Folded(shell->SetFlag(index, value));
  return -1;
}

int ScriptDevice::GetLogCount(SHELL* shell, uint32_t* out) {
  return shell == nullptr ? -1 : Folded(shell->log.GetCount(out));
}

int ScriptDevice::GetLogCapacity(SHELL* shell, uint32_t* out) {
  return shell == nullptr ? -1 : Folded(shell->log.GetCapacity(out));
}

// Each context has its own log, and its size can be set once; a second call gives -1.
int ScriptDevice::SetLogCapacity(SHELL* shell, uint32_t capacity) {
  return shell == nullptr ? -1 : Folded(shell->log.SetCapacity(capacity));
}

int ScriptDevice::ClearLog(SHELL* shell) {
  return shell == nullptr ? -1 : Folded(shell->log.Clear());
}

int ScriptDevice::GetLogEntry(SHELL* shell, uint32_t back, char** text, void** extra,
                              uint32_t* extraBytes) {
  return shell == nullptr ? -1 : Folded(shell->log.GetEntry(back, text, extra, extraBytes));
}

int ScriptDevice::AddLogEntry(SHELL* shell, const char* text, const void* extra,
                              uint32_t extraBytes) {
  return shell == nullptr ? -1 : Folded(shell->log.AddEntry(text, extra, extraBytes));
}

// The result is not folded, so the caller sees the context's own code.
int ScriptDevice::AllocateExtMemory(SHELL* shell, uint32_t size) {
  return shell == nullptr ? -1 : shell->AllocateExtMemory(size);
}

int ScriptDevice::GetExtMemorySize(SHELL* shell, uint32_t* out) {
  if (shell == nullptr || out == nullptr) return -1;
  *out = shell->GetExtMemorySize();
  // The size is also the return value, so a non-zero result does not mean failure here.
  return int(*out);
}

int ScriptDevice::ReadExtMemory(SHELL* shell, void* destination, uint32_t offset, uint32_t size) {
  return shell == nullptr ? -1 : shell->ReadExtMemory(destination, offset, size);
}

int ScriptDevice::WriteExtMemory(SHELL* shell, const void* source, uint32_t offset,
                                 uint32_t size) {
  return shell == nullptr ? -1 : shell->WriteExtMemory(source, offset, size);
}

int ScriptDevice::ZeroExtMemory(SHELL* shell) {
  return shell == nullptr ? -1 : shell->ZeroExtMemory();
}
