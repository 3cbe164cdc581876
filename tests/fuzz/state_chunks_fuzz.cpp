// Save-state payloads loaded into a context in the middle of a scenario: byte
// 0 holds the chunk mask, the rest is the chunks. A refused load must leave
// the context as it was; a state that loads must save and load again the
// same (unless the fresh context's read-text index is too small for it), and
// the context then runs within a budget.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "plugin/script.h"
#include "script/core/shell.h"
#include "script/state/load_chunks.h"
#include "script/state/save_chunks.h"
#include "tests/fuzz/script_scenario.h"

namespace {

constexpr uint32_t kAllChunks = (1u << kChunkCount) - 1;
constexpr uint32_t kStatementBudget = 5000;
constexpr int kStepBudget = 50;

using Context = std::unique_ptr<SHELL, void (*)(SHELL*)>;

Context NewContext(ScriptHost& host) {
  return Context(new SHELL(host), [](SHELL* shell) { shell->Release(); });
}

// Everything a load can change.
fuzzscript::Bytes Fingerprint(const SHELL& shell) {
  fuzzscript::Bytes print = WriteChunks(shell, kAllChunks);
  print.push_back(uint8_t(shell.resume));
  print.push_back(uint8_t(shell.codeBase != nullptr));
  return print;
}

void Fail(const char* what) {
  std::fprintf(stderr, "state_chunks_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t mask = data[0] & kAllChunks;
  const fuzzscript::Bytes payload(data + 1, data + size);

  fuzzscript::BudgetHost host(kStatementBudget);
  static const std::map<std::string, fuzzscript::Bytes> files = fuzzscript::ScenarioFiles();
  host.files = files;
  Context shell = NewContext(host);
  shell->Load("main.mes", 0);
  fuzzscript::RunBounded(*shell, 1);  // inside the loop, the sub-script loaded
  const fuzzscript::Bytes before = Fingerprint(*shell);

  const int result = LoadChunks(*shell, payload, mask);
  if (result != 0) {
    if (result != ErrBadFile && result != ErrUnknownChunk && result != ErrLimit) Fail("unexpected code");
    if (Fingerprint(*shell) != before) Fail("a refused load changed the context");
    return 0;
  }

  const fuzzscript::Bytes saved = WriteChunks(*shell, kAllChunks);
  Context again = NewContext(host);
  // Only the read-text index may be too full: the file's scripts register in
  // the fresh context's index before its history replaces it.
  const int reloaded = LoadChunks(*again, saved, kAllChunks);
  if (reloaded != 0 && reloaded != ErrLimit) Fail("a loaded state does not load again");
  if (reloaded == 0 && WriteChunks(*again, kAllChunks) != saved) Fail("a loaded state loads again as another");
  fuzzscript::RunBounded(*shell, kStepBudget);
  return 0;
}
