/*
 * Looks cached images up by name in any letter case and drops an image from the list when its last
 * reference is given back.
 */
#include "codecs/image/mca_cache.h"

#include <cctype>

namespace picture {
namespace {

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return i == a.size() && !b[i];
}

}  // namespace

// Takes no lock itself, so the caller must hold mutex_.
McaCache::Entry* McaCache::Find(const char* name) {
  for (auto& entry : entries_)
    if (SameName(entry->name, name)) return entry.get();
  return nullptr;
}

void McaCache::Release(Entry* entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--entry->references > 0) return;
  entries_.remove_if([entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
}

}  // namespace picture
