#pragma once
// Completing the file names that scripts hand to the framework: the first
// listed extension found anywhere in the name (case-sensitive) ends it,
// otherwise a default is appended. Names live in 64-byte buffers; one that
// does not fit with its extension is refused.
#include <cstddef>

inline constexpr size_t kFrameworkNameSize = 64;
using FrameworkName = char[kFrameworkNameSize];

// False when the completed name would not fit.
bool CompleteFileName(const char* name, const char* const* extensions, size_t count,
                      const char* fallback, FrameworkName& out);

// ".bmp", ".BMP", "_a.bmp", "_a.BMP", ".MCG", ".mcg", ".mca", ".MCA", else ".MCG".
bool CompletePictureName(const char* name, FrameworkName& out);

// `name` unchanged when it contains `extension`, else with it appended.
bool AppendUnlessPresent(const char* name, const char* extension, FrameworkName& out);

// Pictures named as bitmaps: no codec decodes them.
bool IsBitmapName(const char* name);
