/*
 * Lists the non-directory entries that match a pattern below the program folder; the names carry
 * no path, and a failed search gives an empty list.
 */
#include "host/module_folder.h"

#include <windows.h>

#include "host/plugin_loader.h"

std::vector<std::string> FindModuleFiles(const char* pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(ProgramFolder()) + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}
