#pragma once
// The extra record the message window stores with every backlog entry and
// the history screen reads back.
#include <cstdint>

inline constexpr uint32_t kBacklogSpeakerBytes = 20;
inline constexpr uint32_t kBacklogVoiceBytes = 16;

struct BacklogExtra {
  char speaker[kBacklogSpeakerBytes];  // not terminated when full
  char voice[kBacklogVoiceBytes];      // the voice file; not terminated when full
  int32_t fontSize;                    // 0 means 24
  int32_t centred;                     // 1 when the text was centred
};
static_assert(sizeof(BacklogExtra) == 44);
