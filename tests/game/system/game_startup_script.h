#pragma once
// The source of the game's own "startup" script (the demo data's), which
// sizes every context the game makes; a save loads only into a context of
// its own sizes, so tests that write or read slots take these sizes too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

inline std::string GameStartupSource() {
  std::ifstream in(ENGINE_STARTUP_SCRIPT);
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str().empty()) ADD_FAILURE() << "cannot read " << ENGINE_STARTUP_SCRIPT;
  return text.str();
}
