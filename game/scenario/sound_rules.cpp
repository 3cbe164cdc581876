/*
 * Answers questions about script channels 1..5 with small functions that keep no state: callers
 * pass in the config record, volume or step count and apply the result themselves. Channels 2 and
 * 5 work as a pair, sharing volume, switch and step size. Unknown channels yield 0 and unknown
 * intervals 300 ms.
 */
#include "game/scenario/sound_rules.h"

#include <cstring>

#include "game/screens/game_records.h"

namespace {

constexpr int32_t kLoudStep = 24;  // channels 2 and 5
constexpr int32_t kStep = 8;
constexpr int32_t kWideMaximum = 61;
constexpr int32_t kNarrowMaximum = 31;  // music and ambient sound

bool IsEffectChannel(int32_t n) { return n == kEffectsChannel || n == kEffectLoopChannel; }

}  // namespace

bool IsSoundChannel(int32_t n) { return n >= 1 && n <= kSoundChannelCount; }

bool IsFadeInterval(int32_t index) { return index >= 0 && index <= 2; }

uint32_t FadeIntervalMs(int32_t index) {
  static const uint32_t kIntervals[] = {300, 150, 500};
  return IsFadeInterval(index) ? kIntervals[index] : kIntervals[0];
}

int32_t ConfiguredVolume(const ConfigRecord& config, int32_t n) {
  switch (n) {
    case 1: return config.musicVolume;
    case 2:
    case 5: return config.effectsVolume;
    case 3: return config.ambientVolume;
    case 4: return config.voiceVolume;
    default: return 0;
  }
}

int32_t SoundSwitch(const ConfigRecord& config, int32_t n) {
  switch (n) {
    case 1: return config.musicOn;
    case 2:
    case 5: return config.effectsOn;
    case 3: return config.ambientOn;
    case 4: return config.voiceOn;
    default: return 0;
  }
}

// Louder is capped by channel: channel 1 at 28 would reach 36 and gets 31. Quieter has a floor:
// channel 2 at 30 drops to 6, but at 20 it gets 1.
int32_t SteppedVolume(int32_t n, int32_t v, int32_t step) {
  const int32_t amount = IsEffectChannel(n) ? kLoudStep : kStep;
  if (step == 1) {
    const int32_t maximum = n == 1 || n == 3 ? kNarrowMaximum : kWideMaximum;
    return v + amount > maximum ? maximum : v + amount;
  }
  if (step == 2) return v < amount ? 1 : v - amount;
  return v;
}

int32_t FadedChannel(int32_t n) { return n == kEffectsChannel ? kEffectLoopChannel : n; }

// During a cross-fade the two volumes add up to the target: with target 20, step 5 gives 15 and 5.
// Step 20 ends the fade and names no volumes.
FadeStepVolumes FadeStep(int32_t kind, int32_t s, int32_t target) {
  if (s >= target) return {true, -1, -1};
  switch (kind) {
    case kFadeIn: return {false, s, -1};
    case kFadeOut: return {false, target - s, -1};
    case kCrossFade: return {false, target - s, s};
    default: return {true, -1, -1};
  }
}

SoundFileAction SoundFileActionFor(const char* name) {
  // A digit with a sound extension is a command word, not a file.
  const bool word =
      std::strlen(name) == 5 && (std::strcmp(name + 1, ".mp2") == 0 || std::strcmp(name + 1, ".wav") == 0);
  if (word && (name[0] == '0' || name[0] == '1')) return SoundFileAction::kStop;
  if (word && name[0] == '2') return SoundFileAction::kReplay;
  return SoundFileAction::kPlay;
}

// An insertion sort in place; a count of 0 or 1 leaves the values untouched.
void SortInts(int32_t* values, int32_t count) {
  for (int32_t i = 1; i < count; ++i) {
    const int32_t value = values[i];
    int32_t j = i;
    for (; j > 0 && values[j - 1] < value; --j) values[j] = values[j - 1];
    values[j] = value;
  }
}
