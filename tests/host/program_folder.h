#pragma once
// Program folders of the host with the tests' own modules, and the log the
// modules write.
#include <string>
#include <vector>

namespace hosttest {

struct Folder {
  std::string path;  // with a trailing backslash
  std::string log;
};

struct Modules {
  bool driver = true;
  bool extend = true;
  bool realFileDevice = false;  // the program's own file device instead of the spy
  std::vector<std::string> codecs = {"alpha", "beta"};
};

// The host, the stub driver, the spy devices, codecs and extend, and the game
// module GAME (none when empty) as "game.dll"; a fresh log in SPY_LOG.
Folder Stage(const std::string& name, const std::string& game, const Modules& modules = {});
inline Folder Stage(const std::string& name, const std::string& game, bool driver) {
  Modules modules;
  modules.driver = driver;
  return Stage(name, game, modules);
}

// Writes TEXT into the file NAME of the folder.
void WriteFile(const Folder& folder, const std::string& name, const std::string& text);

std::vector<std::string> ReadLog(const Folder& folder);

// Index of the first line equal to TEXT at or after FROM, or -1.
int Find(const std::vector<std::string>& log, const std::string& text, int from = 0);
std::string Joined(const std::vector<std::string>& log);
// Each line appears after the one before it.
void ExpectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected);

// Makes LINK a symbolic link to the folder TARGET (both Windows paths) with
// the system's own ln: this Wine makes no links itself but shows Unix links
// as reparse points. False when it cannot.
bool MakeFolderLink(const std::string& link, const std::string& target);
// Removes the folder PATH with everything in it, links included, without
// following them (the tests' own folder clean-up cannot remove links).
void RemoveTree(const std::string& path);

// File names of PATTERN (a Windows pattern) in the directory search's order.
std::vector<std::string> DirectoryOrder(const std::string& pattern);

}  // namespace hosttest
