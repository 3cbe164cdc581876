// A game module that drives the script engine through the host's service
// table and answers the number of the first check that failed (0: none).
#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "plugin/module_entry.h"
#include "plugin/script.h"
#include "tests/support/probe_check.h"

namespace {

// The checks build on one another: values set, log entries added and memory allocated by one are
// read by the next, so they cannot be reordered freely.
int Probe(ServiceTable* services) {
  _IScript* script = services->Script();
  _IScriptRegister* variables = services->ScriptRegister();
  _IScriptLog* log = services->ScriptLog();
  _IScriptExtendedMemory* memory = services->ScriptExtendedMemory();
  int check = 0;

  SHELL* shell = nullptr;
  PROBE_CHECK(script->CreateContext(&shell) == 0 && shell != nullptr);
  StepResult result{};
  // With no script loaded the step fails, yet the result is still filled in, including a script
  // name that is not null and can be printed.
  PROBE_CHECK(script->Step(shell, &result) == -1);
  PROBE_CHECK(result.kind == -1 && result.code == ErrNoScript && result.scriptName != nullptr);
  PROBE_CHECK(script->Step(nullptr, &result) == -1);

  int32_t value = 0;
  PROBE_CHECK(variables->SetInt(shell, kScriptRegister, 10, 42) == 0);
  PROBE_CHECK(variables->GetInt(shell, kScriptRegister, 10, &value) == 0 && value == 42);
  PROBE_CHECK(variables->SetInt(shell, kScriptFlag, 1023, 7) == 0);
  PROBE_CHECK(variables->GetInt(shell, kScriptFlag, 1023, &value) == 0 && value == 1);
  // Through this table a bad index answers a plain -1, not the engine's own error code.
  PROBE_CHECK(variables->SetInt(shell, kScriptFlag, 1024, 1) == -1);
  const char* text = nullptr;
  PROBE_CHECK(variables->SetString(shell, kScriptString, 3, "abc") == 0);
  PROBE_CHECK(variables->GetString(shell, kScriptString, 3, &text) == 0 && std::strcmp(text, "abc") == 0);
  PROBE_CHECK(variables->SetString(shell, kScriptString, 512, "t") == -1);

  uint32_t count = 0;
  // A new context takes no log entries until it has been given a capacity.
  PROBE_CHECK(log->AddLogEntry(shell, "x", nullptr, 0) == -1);
  PROBE_CHECK(log->SetLogCapacity(shell, 3) == 0);
  // The fourth entry exceeds the capacity of 3 and pushes out the oldest, "one". Index 0 is the
  // newest, so "four", "three" and "two" are at 0 to 2 and index 3 is refused.
  for (const char* entry : {"one", "two", "three", "four"}) PROBE_CHECK(log->AddLogEntry(shell, entry, nullptr, 0) == 0);
  PROBE_CHECK(log->GetLogCount(shell, &count) == 0 && count == 3);
  char* newest = nullptr;
  PROBE_CHECK(log->GetLogEntry(shell, 0, &newest, nullptr, nullptr) == 0 && std::strcmp(newest, "four") == 0);
  PROBE_CHECK(log->GetLogEntry(shell, 3, &newest, nullptr, nullptr) == -1);

  uint8_t bytes[4] = {1, 2, 3, 4}, back[4] = {};
  PROBE_CHECK(memory->ReadExtMemory(shell, back, 0, 4) == ErrNoExtMemory);
  PROBE_CHECK(memory->AllocateExtMemory(shell, 16) == 0);
  // The size comes back twice, as the return value and through the pointer, and both have to
  // agree.
  PROBE_CHECK(memory->GetExtMemorySize(shell, &count) == 16 && count == 16);
  // Offset 12 plus 4 ends exactly at 16 and fits. The same write at 13 would end at 17 and is
  // refused below.
  PROBE_CHECK(memory->WriteExtMemory(shell, bytes, 12, 4) == 0);
  PROBE_CHECK(memory->ReadExtMemory(shell, back, 12, 4) == 0 && back[3] == 4);
  PROBE_CHECK(memory->WriteExtMemory(shell, bytes, 13, 4) == ErrBufferArgument);

  // Saving is refused in this context, which has never loaded a script.
  PROBE_CHECK(script->SaveState(shell, "probe", 0) == -1);
  PROBE_CHECK(script->CloseContext(shell) == 0);
  return 0;
}

}  // namespace

// The answer becomes the program's exit code, which the host test expects to be 0. The value 99
// stands for a host that offers no service table.
extern "C" __declspec(dllexport) int Main() {
  ServiceTable* services = Host().services;
  return services ? Probe(services) : 99;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
