#pragma once
// The host services the framework classes call through. The module's entry
// fills them from the service table once, before Main runs; tests that run
// framework classes without a host fill them with their own objects.
#include "plugin/script.h"
#include "plugin/host_services.h"

struct FrameworkHost {
  _ISearch* search = nullptr;
  _IWindow* window = nullptr;
  _IScript* script = nullptr;
  _IScriptRegister* scriptRegister = nullptr;
  _IScriptLog* scriptLog = nullptr;
  _IScriptExtendedMemory* scriptMemory = nullptr;
};

FrameworkHost& Framework();

