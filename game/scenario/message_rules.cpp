/*
 * Lays out names and centred texts, picks typing speeds, sheet columns and gauge segments, and
 * copies text into fixed fields. The functions keep no state; the message window uses several of
 * them to turn settings and records into what it draws.
 */
#include "game/scenario/message_rules.h"

#include <cstring>

#include "plugin/double_byte.h"

namespace {

// The bytes of text that fit in `limit` without splitting a character.
size_t WholeCharacters(const char* text, size_t limit) {
  size_t n = 0;
  while (text[n] && n < limit) {
    // A lead byte directly before the NUL counts as one byte, so the scan never steps over the
    // terminator.
    const size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

void AppendCentred(std::string& out, const char* line, int32_t length) {
  // The length must stay within 50, or a negative difference could become a huge size_t. 11 bytes
  // get (50 - 11) / 2 = 19 spaces.
  out.append(size_t((kCentredColumns - length) / 2), ' ');
  out.append(line, size_t(length));
  out += '\n';
}

}  // namespace

std::string PadName(const char* name) {
  if (!name) name = "";
  const int32_t length = int32_t(std::strlen(name));
  std::string out(length < kNameColumns ? size_t((kNameColumns - length) / 2) : 0, ' ');
  return out + name;
}

bool NameHidden(const char* name) {
  return !name || !name[0] || std::strstr(name, "擬音") || std::strstr(name, "心の声");
}

std::string CentreLines(const char* text) {
  std::string out;
  const char* at = text ? text : "";
  for (int32_t line = 0; line < kCentredLines; ++line) {
    int32_t length = 0;
    while (at[length] && at[length] != '\n' && length < kCentredColumns) ++length;
    AppendCentred(out, at, length);
    at += length;
    // A break right after a full 50 bytes is taken too, so it adds no blank line. Longer lines go
    // on in the next row, and text past the third is dropped.
    if (*at == '\n') ++at;
  }
  return out;
}

int32_t TextSpeedMs(const TextSpeedState& state) {
  static constexpr int32_t kMsPerCharacter[] = {35, 80, 35, 10};
  if (state.loadChosen || state.skipState != 0 || state.commandId == 4 || !state.autoMode) return 0;
  if (state.autoSpeed < 0 || state.autoSpeed > 3) return 0;
  return kMsPerCharacter[state.autoSpeed];
}

int32_t ButtonLookColumn(int32_t look) {
  switch (look) {
    case 0: return 160;
    case 1: return 0;
    case 2: return 240;
    default: return -1;
  }
}

int32_t GaugeSegments(int32_t value) {
  const int32_t n = value / 10;
  return n < 0 ? 0 : n > kGaugeSegments ? kGaugeSegments : n;
}

int32_t VoiceCharacter(const char* voice) {
  if (!voice || std::strlen(voice) < 8) return 0;
  return static_cast<unsigned char>(voice[7]) - 64;
}

bool VoicesPlay(int32_t skipState, int32_t messageRead, bool ctrl, int32_t voiceOn) {
  // Ctrl counts only in skip state 1; in state 0 voices still play with it held.
  const bool skipping = !(skipState == 0 || (skipState == 1 && !messageRead && !ctrl));
  return !skipping && voiceOn != 0;
}

int32_t MessageWaitKind(int32_t skipState, int32_t messageRead) {
  return skipState == 2 || (skipState == 1 && messageRead) ? 0 : 1;
}

size_t CopyIntoField(char* out, size_t size, const char* text, bool terminate) {
  if (size == 0) return 0;
  const size_t room = terminate ? size - 1 : size;
  const size_t n = text ? WholeCharacters(text, room) : 0;
  if (n) std::memcpy(out, text, n);
  // Zeroing the rest leaves nothing of an earlier, longer text behind the new one.
  if (n < size) std::memset(out + n, 0, size - n);
  return n;
}
