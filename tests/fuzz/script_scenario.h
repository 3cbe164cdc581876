#pragma once
// What the script fuzz targets share with their seeds: the source texts of a
// small scenario, and a script host over memory files whose statement budget
// ends a script that never yields (an endless loop is a valid script).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "script/core/script_host.h"

class SHELL;

namespace fuzzscript {

using Bytes = std::vector<uint8_t>;

// Thrown out of a step once the budget is spent; the context is only
// released afterwards.
struct BudgetSpent {};

class BudgetHost final : public ScriptHost {
 public:
  explicit BudgetHost(uint32_t statementBudget) : budget_(statementBudget) {}
  // Files the scripts name; an unknown name reads as fallback when set.
  std::map<std::string, Bytes> files;
  const Bytes* fallback = nullptr;

  bool ReadFile(const char* name, std::vector<uint8_t>& contents) override;
  void CreateSaveFolder() override {}
  void GiveUpTimeSlice() override;
  int CompareText(const char* a, const char* b) override;

 private:
  uint32_t budget_;
};

// Source texts (the mes_assemble form) that between them use every statement
// kind: blocks, loops, calls of sub-scripts, macros, messages, expressions.
const std::vector<std::string>& SeedSources();

// The scenario "main.mes" and "sub.mes", compiled.
std::map<std::string, Bytes> ScenarioFiles();

// Steps shell up to steps times or until it stops; the budget of its host
// may end it sooner.
void RunBounded(SHELL& shell, int steps);

}  // namespace fuzzscript
