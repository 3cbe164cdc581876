#include "script/core/name_hash.h"

namespace {

int32_t UpperSigned(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return int32_t(int8_t(c));
}

}  // namespace

uint32_t HashName(const char* name) {
  if (name == nullptr || name[0] == 0) return 0;
  // The seed is upper-cased too, or names differing in the case of their
  // first letter would land in different buckets and never match.
  uint32_t h = uint32_t(UpperSigned(name[0]));
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '.') continue;
    h = h * 65 + uint32_t(UpperSigned(*p));
  }
  return h;
}
