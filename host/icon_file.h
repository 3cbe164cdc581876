#pragma once
// Icons and cursors built from Windows icon and cursor files read through
// the file device (so archive members work too).
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The icon or cursor of the file's first image in *out (null for another
// file type); -1 when the file cannot be opened.
int ReadIconFile(const char* file, HICON* out);

// The handle for the first image of a file's bytes, or null.
HICON BuildIconFromImage(const uint8_t* file, size_t size);
