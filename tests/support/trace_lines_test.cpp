/*
 * Checks the two line parsers against tables of accepted and rejected lines, and the tail against
 * a real file that grows in steps. The parser tables include lines of the other kinds, since the
 * parsers are tried on every line of a mixed trace. The tail test keeps one TraceTail through its
 * whole table, so its steps depend on their order.
 */
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace testsupport {
namespace {

TEST(TraceLines, CommandLinesAreReadWithTheirRegistersAndOtherLinesAreNot) {
  struct Case {
    const char* line;
    bool command;
    int32_t id;
    uint32_t frame, ms;
    std::map<uint32_t, int32_t> registers;
  } cases[] = {
      {"C 5 120 4016", true, 5, 120, 4016, {}},
      {"C 17 9 300 r11=1 r40=-2", true, 17, 9, 300, {{11, 1}, {40, -2}}},
      {"F 120 4016", false, 0, 0, 0, {}},
      {"S 131 15526 title", false, 0, 0, 0, {}},
      {"C5 1 2", false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts with an id that no accepted case expects, so a parser that answers true without
    // filling the record is caught.
    TracedCommand command{-1, 0, 0, {}};
    ASSERT_EQ(ParseCommand(c.line, &command), c.command);
    // A rejected line is checked for its answer only; the record's contents are not compared then.
    if (!c.command) continue;
    EXPECT_EQ(command.id, c.id);
    EXPECT_EQ(command.frame, c.frame);
    EXPECT_EQ(command.ms, c.ms);
    EXPECT_EQ(command.registers, c.registers);
  }
}

TEST(TraceLines, StepLinesAreReadWithTheirWholeName) {
  const struct {
    const char* line;
    bool step;
    const char* name;
  } cases[] = {
      {"S 131 15526 title", true, "title"},
      {"S 9 300 logo1 end", true, "logo1 end"},
      {"C 17 9 300", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The placeholder name differs from the expected ones, so a name left unset shows up.
    TracedStep step{"?", 0, 0};
    ASSERT_EQ(ParseStep(c.line, &step), c.step);
    if (c.step) {
      EXPECT_EQ(step.name, c.name);
    }
  }
}

// The game appends to the trace while the tail reads it: each read answers
// only the lines added since the last, and never a line cut short.
TEST(TraceLines, TheTailAnswersEachWholeLineOnceAsTheFileGrows) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "trace_lines_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "trace.log";
  // A file left by an interrupted run would give the first read lines and break the check for a
  // missing trace.
  std::filesystem::remove(file);
  TraceTail tail(folder.string() + "/");
  EXPECT_TRUE(tail.NewLines().empty());  // no trace yet

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // tail reads it.
  auto append = [&](const char* text) { std::ofstream(file, std::ios::binary | std::ios::app) << text; };
  const struct {
    const char* appended;
    std::vector<std::string> lines;
  } steps[] = {
      {"F 1 16\nC 4 1 16\nS 1 1", {"F 1 16", "C 4 1 16"}},
      {"6 tit", {}},
      {"le\n", {"S 1 16 title"}},
      {"", {}},
      {"F 2 33\nF 3 50\n", {"F 2 33", "F 3 50"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.appended);
    append(step.appended);
    // The third step joins pieces of three appends: "S 1 1", "6 tit" and "le" come out as the one
    // line "S 1 16 title".
    EXPECT_EQ(tail.NewLines(), step.lines);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace testsupport
