// Compiled scripts: the loader, then the interpreter stepping the loaded
// script within a budget of steps and statements. Every file the script
// names reads as the input itself, so its calls load it into sub-script
// slots too.
#include <cstddef>
#include <cstdint>

#include "script/core/shell.h"
#include "tests/fuzz/script_scenario.h"

namespace {
constexpr uint32_t kStatementBudget = 20000;
constexpr int kStepBudget = 200;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzscript::Bytes input(data, data + size);
  fuzzscript::BudgetHost host(kStatementBudget);
  host.fallback = &input;
  SHELL* shell = new SHELL(host);
  if (shell->Load("fuzz.mes", 0) == 0) fuzzscript::RunBounded(*shell, kStepBudget);
  shell->Release();
  return 0;
}
