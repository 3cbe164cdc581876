#pragma once
// Test modules append one line per event to the file named by SPY_LOG.
void SpyLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
