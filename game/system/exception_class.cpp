/*
 * Formats the place and reason of a framework error into fixed buffers inside the object and joins
 * them on request for the debugger output. Since no text lives outside the object, the exception
 * can be thrown and copied without owning memory.
 */
#include "game/system/exception_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/system/debug_output.h"

ExceptionClass::ExceptionClass(const char* message, const char* sourceFile, int line) {
  // snprintf cuts an overlong path and still terminates it; a null path leaves just the label.
  std::snprintf(sourceName_, sizeof sourceName_, "SourceName : %s", sourceFile ? sourceFile : "");
  std::snprintf(lineText_, sizeof lineText_, "(%d)\n", line);
  messageText_[0] = 0;
  // Without a message the text stays empty, so the joined output ends after the line number and
  // carries no bare label.
  if (message && *message) std::snprintf(messageText_, sizeof messageText_, "ErrorMessage : %s\n\n", message);
  outputText_[0] = 0;
}

ExceptionClass::ExceptionClass(const ExceptionClass& other) {
  std::memcpy(sourceName_, other.sourceName_, sizeof sourceName_);
  std::memcpy(lineText_, other.lineText_, sizeof lineText_);
  std::memcpy(messageText_, other.messageText_, sizeof messageText_);
  std::memcpy(outputText_, other.outputText_, sizeof outputText_);
}

const char* ExceptionClass::ComposeOutput() {
  // Composed afresh each time, so reporting twice does not repeat the texts.
  // Each text is cut to what is left of the output text.
  size_t used = 0;
  for (const char* text : {sourceName_, lineText_, messageText_}) {
    // The 1 keeps room for the terminator. With 300 characters used, at most 519 - 300 = 219 more
    // are taken; once the output is full, length is 0 and the remaining texts add nothing.
    const size_t length = std::min(std::strlen(text), sizeof outputText_ - 1 - used);
    std::memcpy(outputText_ + used, text, length);
    used += length;
  }
  outputText_[used] = 0;
  return outputText_;
}

void ExceptionClass::Report() { WriteDebugOutput(ComposeOutput()); }
