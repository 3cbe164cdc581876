/*
 * Holds small script sources, assembles two of them into a scenario of in-memory files, and steps
 * a shell within limits. A BudgetHost serves such images by name through ReadFile, while
 * SeedSources hands out the texts unassembled. GiveUpTimeSlice ends a script that runs too long by
 * throwing BudgetSpent, which RunBounded catches, so a shell on this host is stepped through
 * RunBounded.
 */
#include "tests/fuzz/script_scenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "script/assembler/source_assembler.h"
#include "script/core/shell.h"

namespace fuzzscript {

namespace {

// The name in the call must match the "sub.mes" key in ScenarioFiles. state_chunks_fuzz takes one
// step of this script and counts on stopping inside the loop, so edits near the top move that
// starting state.
constexpr char kMain[] = R"(# a macro, a sub-script called in a loop, messages, commands and a branch
statement definemacro 1
begin
  command 8 "macro" s3
end
expr s3 "named" =
statement call "sub.mes" 0
statement loop 3 r9
begin
  statement call 0
  statement macro 1
end
label again
message 0 1 "line one" "line two"
command 1 ( r5 1 + ) s2 "text" f4
goto again r5 ++ 6 <
statement if 1
begin
  condition r5 6 >=
  command 2
next
  command 3
end
statement ifchain 0
begin
  condition r9 2 ==
  command 4
next
  command 5
end
gosub tail
stop
label tail
expr f4 1 = , r6 r5 r9 * =
statement return
)";

constexpr char kSub[] = R"(# shown, then back to the caller
message 0 1 "sub line"
command 7 ( "a" "b" + ) ( r9 )
statement farreturn
stop
)";

constexpr char kSelect[] = R"(# a pick among blocks, each with its own texts
statement select 2
begin
  message 0 0 "first"
next
  message 0 0 "second"
  command 12 ( s1 "x" + )
next
  command 13
end
statement ifeach 0
begin
  condition f1
  command 14
next
  condition r2 0 ==
  command 15
end
stop
)";

constexpr char kExpressions[] = R"(# every operator once
expr r0 7 = , r1 3 = , r2 r0 r1 * r1 / r0 r1 % + =
expr r3 r0 r1 << r1 >> r0 r1 < + r0 r1 <= + r0 r1 > + r0 r1 >= + =
expr r4 r0 r1 == r0 r1 != + r0 r1 & + r0 r1 ^ + r0 r1 | + =
expr r5 r0 r1 && r0 0 || + r0 neg + r0 ~ + r0 ! + =
expr r6 r0 ++ r1 -- + r0 ++pre + r1 --pre + =
expr r7 1 += , r7 2 -= , r7 3 *= , r7 2 /= , r7 5 %= , r7 1 <<= , r7 1 >>=
expr r7 6 &= , r7 3 ^= , r7 8 |= , f9 r7 = , r10 r7 1 [] =
expr s4 "ab" = , s5 s4 "cd" + =
command 20 s5 ( s4 s5 == ) ( s4 s5 < )
statement clear 0
statement freescript 0
statement freemacro 1
statement declare 1
stop
)";

// An endless loop: only the statement budget ends it.
constexpr char kEndless[] = R"(label top
expr r0 r0 1 + =
goto top
)";

}  // namespace

// An entry in files wins over fallback. With files empty and fallback set, any name succeeds.
bool BudgetHost::ReadFile(const char* name, std::vector<uint8_t>& contents) {
  const auto file = files.find(name);
  if (file != files.end()) {
    contents = file->second;
    return true;
  }
  if (fallback == nullptr) return false;
  contents = *fallback;
  return true;
}

// Testing before the decrement keeps the unsigned budget from wrapping: a budget of 2 lets two
// calls pass, and the third and later ones throw.
void BudgetHost::GiveUpTimeSlice() {
  if (budget_ == 0) throw BudgetSpent{};
  --budget_;
}

int BudgetHost::CompareText(const char* a, const char* b) { return std::strcmp(a, b); }

const std::vector<std::string>& SeedSources() {
  static const std::vector<std::string> sources{kMain, kSub, kSelect, kExpressions, kEndless};
  return sources;
}

std::map<std::string, Bytes> ScenarioFiles() {
  std::map<std::string, Bytes> files;
  for (const auto& [name, source] : {std::pair{"main.mes", kMain}, std::pair{"sub.mes", kSub}}) {
    SourceResult result = AssembleSource(source);
    // The sources are built in, so a failed assembly is a mistake in their text and ends the
    // process.
    if (!result.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", name, result.error.c_str());
      std::abort();
    }
    files[name] = std::move(result.image);
  }
  return files;
}

// Returns alike after the last step, a nonzero Run or a spent budget, so the caller cannot tell
// which; other exceptions pass through.
void RunBounded(SHELL& shell, int steps) {
  try {
    for (int step = 0; step < steps; ++step) {
      StepResult result{};
      if (shell.Run(&result) != 0) return;
    }
  } catch (const BudgetSpent&) {
  }
}

}  // namespace fuzzscript
