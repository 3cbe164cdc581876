/*
 * Keeps the newest messages in a ring of fixed size. SetCapacity has to come first, since adding
 * and reading give ErrNoLog while the ring is empty. AddEntry moves head forward and, once the
 * ring is full, overwrites the oldest entry; GetEntry counts back from head and uses count to
 * refuse slots not yet filled.
 */
#include "script/core/message_log.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "plugin/script.h"

int MessageLog::GetCount(uint32_t* out) const {
  if (out == nullptr) return ErrBufferArgument;
  *out = count;
  return 0;
}

int MessageLog::GetCapacity(uint32_t* out) const {
  if (out == nullptr) return ErrBufferArgument;
  *out = uint32_t(ring.size());
  return 0;
}

int MessageLog::SetCapacity(uint32_t capacity) {
  // Clear keeps the ring's size, so a second call is refused even after it.
  if (capacity == 0 || !ring.empty()) return ErrBufferArgument;
  ring.resize(capacity);
  count = 0;
  head = 0;
  return 0;
}

int MessageLog::Clear() {
  for (LogEntry& entry : ring) entry = LogEntry{};
  count = 0;
  head = 0;
  return 0;
}

int MessageLog::AddEntry(const char* text, const void* extra, uint32_t extraBytes) {
  if (ring.empty()) return ErrNoLog;
  if (text == nullptr) return ErrBufferArgument;
  const uint32_t textBytes = uint32_t(std::strlen(text)) + 1;
  // Without extra bytes to copy the entry keeps their size, zero-filled; a
  // size that cannot be held is refused before the ring changes.
  if (extraBytes > UINT32_MAX - textBytes) return ErrBufferArgument;
  // Built before head moves, so a failed allocation leaves the log as it was.
  std::vector<char> buffer;
  try {
    buffer.assign(size_t(textBytes) + extraBytes, 0);
  } catch (const std::bad_alloc&) {
    return ErrBufferArgument;
  }
  const uint32_t capacity = uint32_t(ring.size());
  head = (head + 1) % capacity;
  LogEntry& entry = ring[head];
  entry.buffer = std::move(buffer);
  std::memcpy(entry.buffer.data(), text, textBytes);
  if (extra != nullptr && extraBytes != 0) {
    std::memcpy(entry.buffer.data() + textBytes, extra, extraBytes);
  }
  entry.textBytes = textBytes;
  entry.extraBytes = extraBytes;
  if (count < capacity) ++count;
  return 0;
}

int MessageLog::GetEntry(uint32_t back, char** text, void** extra, uint32_t* extraBytes) {
  if (ring.empty()) return ErrNoLog;
  if (back >= count || text == nullptr) return ErrBufferArgument;
  const uint32_t capacity = uint32_t(ring.size());
  // Adding capacity keeps the unsigned difference from wrapping: with capacity 4, head 1 and back
  // 2 the slot is (1 + 4 - 2) % 4 = 3. The pointers handed out lead into the entry's own buffer
  // and end with it when the entry is overwritten or cleared.
  LogEntry& entry = ring[(head + capacity - back) % capacity];
  *text = entry.buffer.data();
  if (extra != nullptr) {
    *extra = entry.extraBytes != 0 ? entry.buffer.data() + entry.textBytes : nullptr;
  }
  if (extraBytes != nullptr) *extraBytes = entry.extraBytes;
  return 0;
}
