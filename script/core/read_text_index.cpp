/*
 * Gives each script name its own run of bits in the read bitmap. Register tries Find first and
 * takes new bits from nextFreeReadBit only for an unknown name, so ranges do not overlap.
 */
#include "script/core/read_text_index.h"

#include "plugin/script.h"
#include "script/core/name_hash.h"

bool SameScriptName(const char* a, const char* b) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (upper(*a) != upper(*b)) return false;
  }
  // Both must end together: "ab" does not match "abc".
  return *a == *b;
}

int ReadTextIndex::Find(const char* name, uint32_t* firstBit) const {
  for (const NameIndexEntry& entry : buckets[HashScriptName(name)]) {
    // The hash skips dots, so "a.b" and "ab" share a bucket and only this comparison separates
    // them.
    if (SameScriptName(entry.name.c_str(), name)) {
      *firstBit = entry.firstReadBit;
      return 0;
    }
  }
  return ErrOpenFailed;
}

int ReadTextIndex::Register(const char* name, uint32_t count, uint32_t* firstBit) {
  if (count == 0) return 0;
  if (Find(name, firstBit) == 0) return 0;
  // The bitmap holds kBitCount bits; a range reaching past it would let the
  // history chunk copy bytes from beyond the bitmap.
  if (nextFreeReadBit > kBitCount || count > kBitCount - nextFreeReadBit) return ErrLimit;
  auto& chain = buckets[HashScriptName(name)];
  chain.insert(chain.begin(), NameIndexEntry{name, nextFreeReadBit});
  *firstBit = nextFreeReadBit;
  nextFreeReadBit += count;
  return 0;
}

void ReadTextIndex::ClearNames() {
  for (auto& chain : buckets) chain.clear();
  // New names then reuse bits from 0, including marks already set there.
  nextFreeReadBit = 0;
}
