// A game module that drives the script engine through the host's service
// table and answers the number of the first check that failed (0: none).
#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "plugin/module_entry.h"
#include "plugin/script.h"

namespace {

int Probe(ServiceTable* services) {
  _IScript* script = services->Script();
  _IScriptRegister* variables = services->ScriptRegister();
  _IScriptLog* log = services->ScriptLog();
  _IScriptExtendedMemory* memory = services->ScriptExtendedMemory();
  int check = 0;
#define CHECK(condition) \
  do {                   \
    ++check;             \
    if (!(condition)) return check; \
  } while (0)

  SHELL* shell = nullptr;
  CHECK(script->CreateContext(&shell) == 0 && shell != nullptr);
  StepResult result{};
  CHECK(script->Step(shell, &result) == -1);
  CHECK(result.kind == -1 && result.code == ErrNoScript && result.scriptName != nullptr);
  CHECK(script->Step(nullptr, &result) == -1);

  int32_t value = 0;
  CHECK(variables->SetInt(shell, kScriptRegister, 10, 42) == 0);
  CHECK(variables->GetInt(shell, kScriptRegister, 10, &value) == 0 && value == 42);
  CHECK(variables->SetInt(shell, kScriptFlag, 1023, 7) == 0);
  CHECK(variables->GetInt(shell, kScriptFlag, 1023, &value) == 0 && value == 1);
  CHECK(variables->SetInt(shell, kScriptFlag, 1024, 1) == -1);
  const char* text = nullptr;
  CHECK(variables->SetString(shell, kScriptString, 3, "abc") == 0);
  CHECK(variables->GetString(shell, kScriptString, 3, &text) == 0 && std::strcmp(text, "abc") == 0);
  CHECK(variables->SetString(shell, kScriptString, 512, "t") == -1);

  uint32_t count = 0;
  CHECK(log->AddLogEntry(shell, "x", nullptr, 0) == -1);
  CHECK(log->SetLogCapacity(shell, 3) == 0);
  for (const char* entry : {"one", "two", "three", "four"}) CHECK(log->AddLogEntry(shell, entry, nullptr, 0) == 0);
  CHECK(log->GetLogCount(shell, &count) == 0 && count == 3);
  char* newest = nullptr;
  CHECK(log->GetLogEntry(shell, 0, &newest, nullptr, nullptr) == 0 && std::strcmp(newest, "four") == 0);
  CHECK(log->GetLogEntry(shell, 3, &newest, nullptr, nullptr) == -1);

  uint8_t bytes[4] = {1, 2, 3, 4}, back[4] = {};
  CHECK(memory->ReadExtMemory(shell, back, 0, 4) == ErrNoExtMemory);
  CHECK(memory->AllocateExtMemory(shell, 16) == 0);
  CHECK(memory->GetExtMemorySize(shell, &count) == 16 && count == 16);
  CHECK(memory->WriteExtMemory(shell, bytes, 12, 4) == 0);
  CHECK(memory->ReadExtMemory(shell, back, 12, 4) == 0 && back[3] == 4);
  CHECK(memory->WriteExtMemory(shell, bytes, 13, 4) == ErrBufferArgument);

  CHECK(script->SaveState(shell, "probe", 0) == -1);
  CHECK(script->CloseContext(shell) == 0);
#undef CHECK
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  ServiceTable* services = Host().services;
  return services ? Probe(services) : 99;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
