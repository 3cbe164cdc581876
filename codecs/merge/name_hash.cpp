/*
 * Hashes member names without regard to ASCII case and finds the file name within a path.
 */
#include "codecs/merge/name_hash.h"

namespace {

uint32_t UpperSigned(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return uint32_t(int32_t(int8_t(c)));
}

}  // namespace

uint32_t HashMemberName(const char* name) {
  if (name == nullptr || name[0] == 0) return 0;
  // "a.b" starts at 65, becomes 65 * 65 + 65 = 4290, then 4290 * 65 + 66 = 278916, the same as
  // "AB".
  uint32_t h = UpperSigned(name[0]);
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '.') continue;
    h = h * 65 + UpperSigned(*p);
  }
  return h;
}

const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != 0; ++p)
    if (*p == '\\') name = p + 1;
  return name;
}
