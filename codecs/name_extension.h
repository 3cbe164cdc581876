#pragma once
// The extension test of the media codecs: the name from its last '.' (the
// whole name when it has none) against an extension such as ".wav", ignoring
// the case of ASCII letters.
#include <cstring>

inline bool HasExtension(const char* name, const char* extension) {
  if (!name) return false;
  const char* dot = std::strrchr(name, '.');
  const char* tail = dot ? dot : name;
  for (; *tail && *extension; ++tail, ++extension) {
    char a = *tail, b = *extension;
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *tail == 0 && *extension == 0;
}
