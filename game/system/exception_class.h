#pragma once
// What framework code throws by value when it is misused. Nothing in the game
// catches it: it leaves Main, and the host halts the game with -1.
#include <cstddef>

class ExceptionClass {
 public:
  // sourceFile: the thrower's source path, e.g. ".\source\system\MovieLayer".
  ExceptionClass(const char* message, const char* sourceFile, int line);
  ExceptionClass(const ExceptionClass& other);
  ExceptionClass& operator=(const ExceptionClass&) = delete;
  virtual ~ExceptionClass() = default;

  // Writes the joined texts to the debugger output.
  virtual void Report();

  // Joins source name, line and (when there is one) message into the output
  // text, which holds at most 519 characters; answers it.
  const char* ComposeOutput();

 private:
  char sourceName_[260];
  char lineText_[260];
  char messageText_[520];
  char outputText_[520];
};
static_assert(sizeof(void*) != 4 || sizeof(ExceptionClass) == 4 + 260 + 260 + 520 + 520);
