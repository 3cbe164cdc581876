#pragma once
// Directory listings of the program's module folders.
#include <string>
#include <vector>

// File names matching PATTERN (relative to the program folder), in the
// order of the directory search.
std::vector<std::string> FindModuleFiles(const char* pattern);
