#pragma once
// Ties the message backlog of one script context to the game: sets the
// ring's capacity once and appends each shown message with a fixed-size
// record of extra data that the message window fills before every append.
#include <cstdint>

#include "plugin/backlog_extra.h"
#include "plugin/script.h"

class ScriptContext;

inline constexpr uint32_t kBacklogExtraBytes = sizeof(BacklogExtra);

class _BACKLOG {
 public:
  _BACKLOG(const ScriptContext& context, uint32_t capacity);
  // The ring belongs to the context.
  virtual ~_BACKLOG() = default;
  _BACKLOG(const _BACKLOG&) = delete;
  _BACKLOG& operator=(const _BACKLOG&) = delete;

  // Appended with every entry; the message window writes it before AddEntry.
  uint8_t* Extra() { return extra_; }

  int AddEntry(const char* text);
  // back 0 is the newest entry; extraBytes, when asked, the size of its
  // extra record as the log holds it (a loaded log may hold a shorter one).
  int GetEntry(uint32_t back, char** text, void** extra, uint32_t* extraBytes = nullptr) const;
  int GetCount(uint32_t* out) const;
  int Clear();
  // The ".log" chunk alone; Save writes registers, flags, strings, the
  // execution state and the log.
  int Load(const char* name);
  int Save(const char* name) const;

 private:
  uint8_t extra_[kBacklogExtraBytes] = {};
  SHELL* handle_;
  uint32_t capacity_;
};
static_assert(sizeof(void*) != 4 || sizeof(_BACKLOG) == 56);
