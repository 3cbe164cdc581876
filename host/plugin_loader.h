#pragma once
// Loading plug-in modules and taking the root object they hand over.
#include <windows.h>

#include <memory>

#include "plugin/system.h"

class ModuleHolder final : public _IController {
 public:
  ModuleHolder() = default;
  ModuleHolder(HMODULE module, void* root) : module_(module), root_(root) {}
  ~ModuleHolder() { Destroy(); }
  ModuleHolder(const ModuleHolder&) = delete;
  ModuleHolder& operator=(const ModuleHolder&) = delete;

  int Destroy() override;
  int GetRootObject(void** out) override;

  HMODULE Module() const { return module_; }
  void* Root() const { return root_; }

 private:
  HMODULE module_ = nullptr;
  void* root_ = nullptr;
};

// Loads "device\NAME.dll", else "NAME.dll", below the program folder (NAME
// cut at its first dot), and takes the root out of the hand-over slot. The
// holder is empty when neither file loads.
std::unique_ptr<ModuleHolder> LoadPlugin(const char* name);

// The program folder with its trailing backslash.
const char* ProgramFolder();
