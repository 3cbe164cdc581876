#pragma once
// The message backlog: a ring of the newest entries that the game fills and
// reads. The capacity is set once; entries hold text and optional extra bytes.
#include <cstdint>
#include <vector>

struct LogEntry {
  uint32_t textBytes = 0;   // including the NUL
  uint32_t extraBytes = 0;
  std::vector<char> buffer;  // the text, its NUL, then the extra bytes
};

class MessageLog {
 public:
  int GetCount(uint32_t* out) const;
  int GetCapacity(uint32_t* out) const;
  // ErrBufferArgument for 0 or when a ring exists already.
  int SetCapacity(uint32_t capacity);
  int Clear();
  // back 0 is the newest entry; extra and extraBytes may be null.
  int GetEntry(uint32_t back, char** text, void** extra, uint32_t* extraBytes);
  // A null extra keeps extraBytes zero bytes.
  int AddEntry(const char* text, const void* extra, uint32_t extraBytes);

  // The ring: empty until SetCapacity; capacity == ring.size(). The newest
  // entry stands at head, the one before it at (head + capacity - 1) % capacity.
  std::vector<LogEntry> ring;
  uint32_t count = 0;
  uint32_t head = 0;
};
