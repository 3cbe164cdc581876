#pragma once
// Names the file device is given, read as Windows reads them in the system
// code page (932): '\' and '/' separate components, a double-byte character
// is never split, ASCII letters match without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/double_byte.h"

// True when the name holds neither a backslash nor a colon outside
// double-byte characters: it is searched for below the program folder.
bool IsBareName(std::string_view name);

// True when the name holds a colon outside double-byte characters.
bool HasColon(std::string_view name);

// The components between separators; empty components are dropped.
std::vector<std::string> SplitPath(std::string_view path);

// Equal under Windows' rules for names: ASCII letters folded, other bytes
// (double-byte characters whole) compared as they are.
bool SameComponent(std::string_view a, std::string_view b);

// The path of a file inside folder (absolute, "X:\..." without trailing
// backslash) that name denotes, normalised ("." and ".." resolved), or
// nothing when name lies outside the folder or cannot be judged safely.
// A relative name is taken below folder and may not climb above it; an
// absolute name ("X:\...") must begin with every component of folder and
// name something below it. Other colons, drive-relative names, components
// of only dots and spaces (other than "." and "..") and the names Windows
// takes for devices ("con", "nul.txt", "com1", ...) are refused.
std::optional<std::string> PathInsideFolder(std::string_view folder, std::string_view name);

// As PathInsideFolder, for relative names only: a name with a colon is
// refused.
std::optional<std::string> RelativePathInsideFolder(std::string_view folder, std::string_view name);
