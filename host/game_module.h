#pragma once
// The game module: the first library of the program folder whose export
// table holds "Main".
#include <windows.h>

#include <string>

class GameModule {
 public:
  using Entry = int (*)();

  GameModule();   // searches the program folder
  ~GameModule();  // frees the library
  GameModule(const GameModule&) = delete;
  GameModule& operator=(const GameModule&) = delete;

  Entry GetEntry() const { return entry_; }
  // The file name less its last four characters, or null without an entry.
  const char* GetName() const { return entry_ ? name_.c_str() : nullptr; }

 private:
  HMODULE library_ = nullptr;
  Entry entry_ = nullptr;
  std::string name_;
};
