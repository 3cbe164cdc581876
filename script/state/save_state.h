#pragma once
// Save-state files of a script context: what the script device's SaveState
// and LoadState slots call, after adding ".sav" to a name without a '.'.
//
// A file is "savedata\<name>" (the context's save-path prefix): a 16-byte
// header and the chunks that the mask selects, range-coded when that pays and
// scrambled. Loading checks the whole file before it changes the context.
#include <cstdint>

#include "script/core/script_device.h"
#include "script/state/save_storage.h"

class SHELL;

// Writes the chunks that mask selects: 0, or ErrWriteOpenFailed; the
// previous file stays when the write fails. The context is not changed.
int SaveState(const SHELL& shell, const char* name, uint32_t mask, SaveStorage& storage);

// Replaces the parts of the context that mask selects with the file's chunks,
// and resumes a game command that was pending when the state was saved: 0, or
// ErrOpenFailed, ErrBadFile, ErrUnknownChunk or ErrLimit with the context
// unchanged.
int LoadState(SHELL& shell, const char* name, uint32_t mask, SaveStorage& storage);

// The script device's state store over a storage: its Save and Load are
// SaveState and LoadState. The plug-in gives it the file device's storage
// (script/state/windows_save_storage.h, library script_state_windows):
//   static WindowsSaveStorage storage(*services->File(), programFolder);
//   static SaveStateStore states(storage);
//   static ScriptDevice device(host, &states);
class SaveStateStore final : public ScriptStateStore {
 public:
  explicit SaveStateStore(SaveStorage& storage) : storage_(storage) {}

  int Save(SHELL* shell, const char* name, uint32_t chunkMask) override {
    return SaveState(*shell, name, chunkMask, storage_);
  }
  int Load(SHELL* shell, const char* name, uint32_t chunkMask) override {
    return LoadState(*shell, name, chunkMask, storage_);
  }

 private:
  SaveStorage& storage_;
};
