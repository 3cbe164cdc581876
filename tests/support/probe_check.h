#pragma once
// Probe game modules answer the number of their first failed check as the
// program's exit code: PROBE_CHECK counts each check in the caller's local
// `check` and returns that number when the condition fails.
#define PROBE_CHECK(condition)      \
  do {                              \
    ++check;                        \
    if (!(condition)) return check; \
  } while (0)
