#pragma once
// File names as the device interfaces take them.
#include <cstddef>

inline constexpr size_t kPathBytes = 260;

// Copies name into out (kPathBytes bytes) and appends extension when no '.'
// stands after its first character. -1 when name or extension is empty or
// the result would not fit.
int AppendDefaultExtension(char* out, const char* extension, const char* name);
