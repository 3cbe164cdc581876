/*
 * Picks a greeting file name from constant tables and literals, without playing it. Heroines 2, 8,
 * 10 and 12 search a flag table, 5 and 9 use the random bit, and the others have one fixed line.
 * The returned pointers refer to string literals, so the caller must not free them.
 */
#include "game/scenario/welcome_voices.h"

#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

bool FlagSet(const ScriptContext& context, uint32_t flag) {
  // Starting from 0 makes a read that stores nothing count as a clear flag.
  int32_t value = 0;
  context.GetInt(kScriptFlag, flag, &value);
  return value != 0;
}

// The first line whose flag is set, the last one when none is.
struct FlaggedLine {
  uint32_t flags[2];  // 0 ends the list; a line taken when either is set
  const char* voice;
};

template <size_t N>
const char* FirstFlagged(const ScriptContext& context, const FlaggedLine (&lines)[N], const char* otherwise) {
  // Table order is priority: when flags 1714 and 1712 are both set, heroine 8 says the line of
  // 1714.
  for (const FlaggedLine& line : lines) {
    for (uint32_t flag : line.flags) {
      // Zero fills an unused place in the pair and is skipped rather than looked up as a flag.
      if (flag && FlagSet(context, flag)) return line.voice;
    }
  }
  return otherwise;
}

constexpr FlaggedLine kSecond[] = {{{1137, 0}, "SY03504B.wav"}, {{1121, 0}, "SY03505B.wav"}};
// The last row accepts either of two flags, 1706 or 2104, for the same line.
constexpr FlaggedLine kEighth[] = {
    {{1714, 0}, "SY01823H.wav"}, {{1712, 0}, "SY01824H.wav"}, {{1706, 2104}, "SY01825H.wav"}};
constexpr FlaggedLine kTenth[] = {
    {{1926, 0}, "SY01644J.wav"}, {{1913, 0}, "SY01645J.wav"}, {{1907, 0}, "SY01646J.wav"}};
constexpr FlaggedLine kTwelfth[] = {{{2114, 0}, "SY01342L.wav"}, {{2110, 0}, "SY01343L.wav"}};

}  // namespace

const char* WelcomeVoice(int heroine, const ScriptContext& context, uint32_t random) {
  const bool odd = (random & 1) != 0;
  switch (heroine) {
    case 2: return FirstFlagged(context, kSecond, "SY03506B.wav");
    case 3: return "SY02150C.wav";
    case 4: return "SY03851D.wav";
    case 5: return odd ? "SY03631E.wav" : "SY03630E.wav";
    case 6: return "SY00677F.wav";
    case 7: return "SY02330G.wav";
    case 8: return FirstFlagged(context, kEighth, "SY01826H.wav");
    case 9: return odd ? "SY01273I.wav" : "SY01272I.wav";
    case 10: return FirstFlagged(context, kTenth, "SY01647J.wav");
    case 11: return "SY01904K.wav";
    case 12: return FirstFlagged(context, kTwelfth, "SY01344L.wav");
    case 13: return "SY01269M.wav";
    case 14: return "SY01824N.wav";
    case 15: return "SY01527O.wav";
    default: return "SY03850A.wav";
  }
}
