#include "game/screens/history_paging.h"

#include <cstring>

namespace {

constexpr int32_t kTrackSpan = 480;   // t at a log that fits the view
constexpr int32_t kThumbCaps = 40;
constexpr int32_t kNewestTop = 519;   // minus t
constexpr uint32_t kFullThumbCount = 98;  // from here on the thumb is only its caps

// t: the thumb's height without its caps.
int32_t ThumbSpan(uint32_t count) {
  if (count <= kHistoryRows) return kTrackSpan;
  if (count >= kFullThumbCount) return 0;
  const int32_t n = int32_t(count);
  if (n % 3 == 1) return (30 - (n - 7) / 3) * 16;
  return 520 - (n / 3 + (n % 3 == 2 ? 1 : 0)) * 16;
}

uint32_t ClampedFirst(uint32_t count, int64_t first) {
  const int64_t oldest = HistoryOldestFirst(count);
  return uint32_t(first < 0 ? 0 : first > oldest ? oldest : first);
}

// Double-byte Shift-JIS characters open with these bytes.
bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Whether a word starts at a character boundary of text; the walk keeps the
// second byte of a character from being read as the start of another.
bool ContainsWord(const char* text, const char* word) {
  const size_t length = std::strlen(text);
  const size_t wordLength = std::strlen(word);
  for (size_t i = 0; i + wordLength <= length;) {
    if (std::memcmp(text + i, word, wordLength) == 0) return true;
    i += IsLeadByte(uint8_t(text[i])) && i + 1 < length ? 2 : 1;
  }
  return false;
}

template <size_t N>
void CopyField(const char (&field)[N], char (&out)[N + 1]) {
  std::memcpy(out, field, N);
  out[N] = '\0';
}

}  // namespace

int32_t HistoryThumbHeight(uint32_t count) { return ThumbSpan(count) + kThumbCaps; }

int32_t HistoryThumbTop(uint32_t count, uint32_t first) {
  const int32_t t = ThumbSpan(count);
  if (!HistoryScrolls(count)) return kNewestTop - t;
  // s = (480 - t) / (count - 7) pixels per entry, taken exactly so that the
  // oldest view ends at the track's top.
  const int64_t moved = int64_t(kTrackSpan - t) * ClampedFirst(count, first) / (count - kHistoryRows);
  return kNewestTop - t - int32_t(moved);
}

uint32_t HistoryFirstAfterDrag(uint32_t count, uint32_t anchorFirst, int32_t dy) {
  if (!HistoryScrolls(count)) return 0;
  // Whole entries of s pixels; moving up scrolls older.
  const int64_t entries = -int64_t(dy) * (count - kHistoryRows) / (kTrackSpan - ThumbSpan(count));
  return ClampedFirst(count, int64_t(anchorFirst) + entries);
}

uint32_t HistoryFirstAtTrack(uint32_t count, int32_t mouseY) {
  if (!HistoryScrolls(count)) return 0;
  const int32_t t = ThumbSpan(count);
  const int64_t top = mouseY - HistoryThumbHeight(count) / 2;
  const int64_t span = kTrackSpan - t;
  const int64_t back = (kNewestTop - t - top) * int64_t(count - kHistoryRows);
  return ClampedFirst(count, (back + (back < 0 ? -span / 2 : span / 2)) / span);
}

void HistorySpeaker(const HistoryEntryExtra& extra, char (&out)[sizeof HistoryEntryExtra::speaker + 1]) {
  CopyField(extra.speaker, out);
  if (ContainsWord(out, "擬音") || ContainsWord(out, "心の声")) out[0] = '\0';
}

void HistoryVoice(const HistoryEntryExtra& extra, char (&out)[sizeof HistoryEntryExtra::voice + 1]) {
  CopyField(extra.voice, out);
}
