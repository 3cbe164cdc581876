// The exception record's debugger texts.
#include <gtest/gtest.h>

#include <string>

#include "game/system/debug_output.h"
#include "game/system/exception_class.h"

namespace {
std::string written;
}  // namespace

void WriteDebugOutput(const char* text) { written += text; }

namespace {

TEST(ExceptionClass, ReportsSourceLineAndMessage) {
  struct Case {
    const char* message;
    const char* expected;
  } cases[] = {
      {"bad layer", "SourceName : .\\source\\system\\MovieLayer(111)\nErrorMessage : bad layer\n\n"},
      {"", "SourceName : .\\source\\system\\MovieLayer(111)\n"},
      {nullptr, "SourceName : .\\source\\system\\MovieLayer(111)\n"},
  };
  for (const Case& c : cases) {
    ExceptionClass error(c.message, ".\\source\\system\\MovieLayer", 111);
    written.clear();
    error.Report();
    EXPECT_EQ(written, c.expected);
    // Thrown by value: the copy reports the same, and once per call.
    ExceptionClass copy(error);
    written.clear();
    copy.Report();
    EXPECT_EQ(written, c.expected);
  }
}

TEST(ExceptionClass, LongTextsAreCutTo519Characters) {
  const std::string path(400, 'p'), message(600, 'm');
  ExceptionClass error(message.c_str(), path.c_str(), -7);
  const std::string output = error.ComposeOutput();
  ASSERT_EQ(output.size(), 519u);
  // Each text is cut to its own buffer first: the source name to 259.
  EXPECT_EQ(output.substr(0, 259), ("SourceName : " + path).substr(0, 259));
  EXPECT_EQ(output.substr(259, 5), "(-7)\n");
  EXPECT_EQ(output.substr(264), ("ErrorMessage : " + message).substr(0, 519 - 264));
}

}  // namespace
