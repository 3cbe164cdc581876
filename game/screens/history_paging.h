#pragma once
// The message history screen as arithmetic: the scroll range, the thumb's
// height and place, drags and clicks on the track, and what a log entry's
// extra record shows (its speaker's name and its voice).
#include <cstdint>

#include "game/system/message_log_holder.h"
#include "plugin/backlog_extra.h"

inline constexpr uint32_t kHistoryRows = 7;

// The extra record the message window appends with every log entry.
using HistoryEntryExtra = BacklogExtra;

// first (entries scrolled back from the newest) of the oldest view.
inline uint32_t HistoryOldestFirst(uint32_t count) { return count > kHistoryRows ? count - kHistoryRows : 0; }
// Only a log longer than the view scrolls, drags or answers the track.
inline bool HistoryScrolls(uint32_t count) { return count > kHistoryRows; }

int32_t HistoryThumbHeight(uint32_t count);
// The thumb's top in the panel: 519 - t at the newest view, 39 at the oldest.
int32_t HistoryThumbTop(uint32_t count, uint32_t first);
// first after the mouse moved dy pixels (up negative) from where a drag
// began at anchorFirst; unchanged for a log that does not scroll.
uint32_t HistoryFirstAfterDrag(uint32_t count, uint32_t anchorFirst, int32_t dy);
// first that centres the thumb on mouse y, for a press on the track.
uint32_t HistoryFirstAtTrack(uint32_t count, int32_t mouseY);

// The speaker's name as shown (empty for none, for sound words and for
// inner voices) and the voice file, each read within its field.
void HistorySpeaker(const HistoryEntryExtra& extra, char (&out)[sizeof HistoryEntryExtra::speaker + 1]);
void HistoryVoice(const HistoryEntryExtra& extra, char (&out)[sizeof HistoryEntryExtra::voice + 1]);
