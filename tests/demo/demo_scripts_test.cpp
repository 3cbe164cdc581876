// The demo's story scripts (demo/scripts/*.txt) against the manifest: every
// script the manifest builds names only files the demo data holds, names
// itself as the running script, jumps only to scripts the manifest builds,
// and together they use every game command.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/demo_manifest.h"

namespace {

constexpr int kGameCommands = 31;

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The quoted texts of a line (outside its comment).
std::vector<std::string> Quoted(const std::string& line) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < line.size();) {
    if (line[at] == '#') break;
    if (line[at] != '"') {
      ++at;
      continue;
    }
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    texts.push_back(line.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return texts;
}

// A text that reads as a file name: ASCII letters, digits, '_' and one
// optional extension, with a digit in it (so no plain word counts).
bool LooksLikeFileName(const std::string& text) {
  bool digit = false;
  int dots = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (c == '.') ++dots;
    else if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return digit && dots <= 1 && !text.empty();
}

struct StoryScript {
  std::string name;    // as the game loads it
  std::string source;  // the text
};

class DemoScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const demodata::ManifestEntry& entry : demodata::ReadManifest(DEMO_MANIFEST)) {
      names_.insert(Lower(entry.name));
      if (entry.kind != "script") continue;
      std::ifstream in(std::filesystem::path(DEMO_SCRIPTS_DIR) / entry.layout, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      ASSERT_TRUE(in.good() || in.eof()) << entry.layout;
      scripts_.push_back({entry.name, text.str()});
    }
    ASSERT_FALSE(scripts_.empty());
  }

  // A name the game completes with the extension its command gives
  // (pictures .MCG, music .mp2, sounds .wav) is found with any of them.
  bool Holds(const std::string& name) const {
    for (const char* extension : {"", ".mcg", ".mp2", ".wav"})
      if (names_.count(Lower(name) + extension)) return true;
    return false;
  }

  std::set<std::string> names_;
  std::vector<StoryScript> scripts_;
};

template <typename Visit>
void ForEachLine(const std::string& source, Visit visit) {
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) visit(line);
}

TEST_F(DemoScripts, NameOnlyFilesTheDemoDataHolds) {
  for (const StoryScript& script : scripts_) {
    ForEachLine(script.source, [&](const std::string& line) {
      for (const std::string& text : Quoted(line)) {
        if (!LooksLikeFileName(text)) continue;
        EXPECT_TRUE(Holds(text)) << script.name << ": " << text;
        // A standing character also needs its grey companion.
        if (text.rfind("BU_", 0) == 0) {
          EXPECT_TRUE(Holds(text.substr(0, 6) + "_.ACD")) << script.name << ": " << text;
        }
      }
    });
  }
}

TEST_F(DemoScripts, JumpOnlyToScriptsOfTheManifest) {
  std::set<std::string> built;
  for (const StoryScript& script : scripts_) built.insert(script.name);
  int jumps = 0;
  for (const StoryScript& script : scripts_) {
    ForEachLine(script.source, [&](const std::string& line) {
      if (line.rfind("statement jump ", 0) != 0) return;
      const std::vector<std::string> target = Quoted(line);
      ASSERT_EQ(target.size(), 1u) << line;
      EXPECT_TRUE(built.count(target[0])) << script.name << " jumps to " << target[0];
      ++jumps;
    });
  }
  EXPECT_GT(jumps, 0);
}

// The day checkpoint and a load resume by the running script's name in
// string slot 11: a story script must set its own name there.
TEST_F(DemoScripts, StoryScriptsNameThemselvesAsTheRunningScript) {
  for (const StoryScript& script : scripts_) {
    std::string named;
    ForEachLine(script.source, [&](const std::string& line) {
      if (line.rfind("expr s11 ", 0) == 0 && named.empty()) named = Quoted(line).empty() ? "?" : Quoted(line)[0];
    });
    const bool story = script.source.find("command ") != std::string::npos && script.name != "SYSINIT.MES";
    if (story) EXPECT_EQ(named, script.name);
    else EXPECT_EQ(named, "") << script.name;
  }
}

TEST_F(DemoScripts, UseEveryGameCommand) {
  std::map<int, int> uses;
  for (const StoryScript& script : scripts_) {
    ForEachLine(script.source, [&](const std::string& line) {
      if (line.rfind("command ", 0) == 0) ++uses[std::stoi(line.substr(8))];
    });
  }
  for (int id = 0; id < kGameCommands; ++id) EXPECT_GT(uses[id], 0) << "command " << id;
  EXPECT_LT(uses.rbegin()->first, kGameCommands);
}

}  // namespace
