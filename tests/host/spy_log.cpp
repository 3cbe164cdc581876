/*
 * Opens, appends and closes the log on each call, so lines from several modules land in one file
 * in call order; without SPY_LOG or an openable file the line is dropped.
 */
#include "tests/host/spy_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void SpyLog(const char* format, ...) {
  const char* path = std::getenv("SPY_LOG");
  if (!path) return;
  FILE* log = std::fopen(path, "a");
  if (!log) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(log, format, arguments);
  va_end(arguments);
  std::fputc('\n', log);
  std::fclose(log);
}
