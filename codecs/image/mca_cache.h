#pragma once
// The module-wide list of loaded .mca images, looked up by name in any letter
// case; each animation object holds one reference. The last reference may go
// on the video render thread (a surface released there releases its
// animation), so every change happens under the list's mutex.
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "codecs/image/mca_image.h"

namespace picture {

class McaCache {
 public:
  struct Entry {
    int32_t references;
    std::string name;
    McaImage image;
  };

  // The cached image of NAME with one more reference, or one loaded through
  // LOAD (the file's bytes, empty when it cannot be read) and descrambled with
  // KEY. Null when the file is missing or damaged.
  template <typename Load>
  Entry* Acquire(const char* name, uint8_t key, Load&& load) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (Entry* entry = Find(name)) {
        ++entry->references;
        return entry;
      }
    }
    // Loaded outside the lock: reading the file may take a while.
    auto loaded = std::make_unique<Entry>(Entry{1, name, McaImage(load(), key)});
    if (!loaded->image.Valid()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (Entry* entry = Find(name)) {  // another thread loaded it meanwhile
      ++entry->references;
      return entry;
    }
    entries_.push_back(std::move(loaded));
    return entries_.back().get();
  }

  void Release(Entry* entry);

 private:
  Entry* Find(const char* name);

  std::mutex mutex_;
  std::list<std::unique_ptr<Entry>> entries_;
};

}  // namespace picture
