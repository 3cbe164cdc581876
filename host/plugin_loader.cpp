/*
 * Loads a plug-in DLL and collects the root pointer from the shared block. LoadPlugin returns a
 * ModuleHolder that owns the module; its Destroy unloads the module and forgets the root, and a
 * second call does nothing.
 */
#include "host/plugin_loader.h"

#include <cstdio>
#include <string>

int ModuleHolder::Destroy() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  root_ = nullptr;
  return 0;
}

int ModuleHolder::GetRootObject(void** out) {
  if (!out) return -1;
  *out = root_;
  return 0;
}

const char* ProgramFolder() {
  static const std::string folder = [] {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text = path;
    // Without a backslash find_last_of gives npos, and adding 1 makes the length 0, so the folder
    // is empty.
    return text.substr(0, text.find_last_of('\\') + 1);
  }();
  return folder.c_str();
}

std::unique_ptr<ModuleHolder> LoadPlugin(const char* name) {
  std::string base = name;
  base = base.substr(0, base.find('.'));

  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kSharedBlockName);
  // Without the shared block no root could be taken, so no module is loaded either.
  if (!mapping) return std::make_unique<ModuleHolder>();

  const std::string folder = ProgramFolder();
  HMODULE module = LoadLibraryA((folder + "device\\" + base + ".dll").c_str());
  if (!module) module = LoadLibraryA((folder + base + ".dll").c_str());

  void* root = nullptr;
  if (module) {
    if (auto* block = static_cast<SharedSystemBlock*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {
      root = reinterpret_cast<void*>(uintptr_t(block->handOver));
      // Cleared so that a later load cannot pick up this root.
      block->handOver = 0;
      UnmapViewOfFile(block);
    }
  }
  CloseHandle(mapping);
  return std::make_unique<ModuleHolder>(module, root);
}
