#pragma once
// The script engine's root object: hands contexts out and takes them back
// through the four interfaces the service table forwards to, in hub order.
// The contexts it created stay in its list until closed.
#include <list>

#include "plugin/script.h"
#include "script/core/script_host.h"

// Save and load of a context's state. The device checks the arguments and
// gives the name with its extension; the file lies under the context's
// save-path prefix. Answer 0 or a ScriptCode.
class ScriptStateStore {
 public:
  virtual int Save(SHELL* shell, const char* name, uint32_t chunkMask) = 0;
  virtual int Load(SHELL* shell, const char* name, uint32_t chunkMask) = 0;

 protected:
  ~ScriptStateStore() = default;
};

class ScriptDevice : public _IScript,
                     public _IScriptRegister,
                     public _IScriptLog,
                     public _IScriptExtendedMemory {
 public:
  // Without a state store, SaveState and LoadState answer the open failures.
  explicit ScriptDevice(ScriptHost& host, ScriptStateStore* states = nullptr);
  ~ScriptDevice();

  // _IScript
  int Destroy() override;
  int CreateContext(SHELL** out) override;
  int LoadFile(SHELL* shell, const char* name) override;
  int Step(SHELL* shell, StepResult* out) override;
  int CloseContext(SHELL* shell) override;
  int SaveState(SHELL* shell, const char* name, uint32_t chunkMask) override;
  int LoadState(SHELL* shell, const char* name, uint32_t chunkMask) override;

  // _IScriptRegister
  int GetString(SHELL* shell, int kind, uint32_t slot, const char** out) override;
  int GetInt(SHELL* shell, int kind, uint32_t index, int32_t* out) override;
  int SetString(SHELL* shell, int kind, uint32_t slot, const char* text) override;
  int SetInt(SHELL* shell, int kind, uint32_t index, int32_t value) override;

  // _IScriptLog
  int GetLogCount(SHELL* shell, uint32_t* out) override;
  int GetLogCapacity(SHELL* shell, uint32_t* out) override;
  int SetLogCapacity(SHELL* shell, uint32_t capacity) override;
  int ClearLog(SHELL* shell) override;
  int GetLogEntry(SHELL* shell, uint32_t back, char** text, void** extra,
                  uint32_t* extraBytes) override;
  int AddLogEntry(SHELL* shell, const char* text, const void* extra,
                  uint32_t extraBytes) override;

  // _IScriptExtendedMemory
  int AllocateExtMemory(SHELL* shell, uint32_t size) override;
  int GetExtMemorySize(SHELL* shell, uint32_t* out) override;
  int ReadExtMemory(SHELL* shell, void* destination, uint32_t offset, uint32_t size) override;
  int WriteExtMemory(SHELL* shell, const void* source, uint32_t offset, uint32_t size) override;
  int ZeroExtMemory(SHELL* shell) override;

 private:
  ScriptHost& host_;
  ScriptStateStore* states_;
  std::list<SHELL*> contexts_;  // newest first
};
