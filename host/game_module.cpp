/*
 * Tries the libraries of the base folder in search order and keeps the first that exports "Main"
 * and passes CheckModuleImage. Library, entry and name are set together, so a null entry means
 * that none qualified.
 */
#include "host/game_module.h"

#include <psapi.h>

#include <cstdint>

#include "host/host_context.h"
#include "host/module_image.h"
#include "host/window.h"

namespace {

bool QualifiesAsGameModule(HMODULE library) {
  MODULEINFO info{};
  if (!GetModuleInformation(GetCurrentProcess(), library, &info, sizeof info)) return false;
  // The check reads the image as mapped in memory, which is why the library must be loaded first.
  return CheckModuleImage(static_cast<const uint8_t*>(info.lpBaseOfDll), info.SizeOfImage) == 0;
}

}  // namespace

GameModule::GameModule() {
  char folder[MAX_PATH] = {};
  HostServices()->Search()->GetBaseDirectory(folder, sizeof folder);
  const std::string base = folder;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((base + "\\" + "\\*.dll").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Loading already runs the library's start-up code, even for one that is rejected below.
    HMODULE library = LoadLibraryA((base + "\\" + found.cFileName).c_str());
    if (!library) continue;
    auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, "Main")));
    if (entry && QualifiesAsGameModule(library)) {
      library_ = library;
      entry_ = entry;
      const std::string file = found.cFileName;
      // "game.dll" gives "game"; a name of four characters or fewer gives an empty string.
      name_ = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
      break;
    }
    // A plug-in met on the way may have hooked the window while it was loaded.
    RemoveWindowHooksOf(library);
    FreeLibrary(library);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

GameModule::~GameModule() {
  if (!library_) return;
  RemoveWindowHooksOf(library_);  // the window outlives the game module
  FreeLibrary(library_);
}
