#pragma once
// Rules of the scene's sound channels that need no audio device: which
// setting belongs to a script channel, volume steps, fade intervals and the
// volumes of each fade step, and the special names of command 27.
#include <cstdint>

struct ConfigRecord;

// Script channels 1 music, 2 effects, 3 ambient, 4 voice, 5 looping effects.
inline constexpr int32_t kSoundChannelCount = 5;
inline constexpr int32_t kEffectsChannel = 2;
inline constexpr int32_t kVoiceChannel = 4;
inline constexpr int32_t kEffectLoopChannel = 5;

// Fade kinds as MessageState `fadeKind` holds them.
inline constexpr int32_t kFadeIn = 2;
inline constexpr int32_t kFadeOut = 3;
inline constexpr int32_t kCrossFade = 4;

bool IsSoundChannel(int32_t n);
bool IsFadeInterval(int32_t index);
// 300, 150 or 500 ms for intervals 0..2.
uint32_t FadeIntervalMs(int32_t index);

// The configured volume and sound switch of channel n (1..5); channel 5
// shares the effect settings.
int32_t ConfiguredVolume(const ConfigRecord& config, int32_t n);
int32_t SoundSwitch(const ConfigRecord& config, int32_t n);

// Volume v of channel n after volume step `step` (0 none, 1 louder, 2 quieter).
int32_t SteppedVolume(int32_t n, int32_t v, int32_t step);

// The channel a fade of channel n acts on: effect fades run on the loops.
int32_t FadedChannel(int32_t n);

// The volumes one step of a fade sets, step count s (1, 2, ...) towards the
// target; -1 leaves a channel's volume alone. A target below 1 ends the fade
// at its first step.
struct FadeStepVolumes {
  bool ends;
  int32_t faded;  // the channel the fade acts on
  int32_t temp;   // the cross-fade partner
};
FadeStepVolumes FadeStep(int32_t kind, int32_t s, int32_t target);

// What command 27 does with a channel's file name.
enum class SoundFileAction { kStop, kReplay, kPlay };
SoundFileAction SoundFileActionFor(const char* name);

// Sorts `count` values into descending order.
void SortInts(int32_t* values, int32_t count);
