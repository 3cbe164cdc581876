/*
 * CurrentMixerApi picks between the system's table, built once on first use, and a replacement
 * held by pointer, which must stay alive while installed.
 */
#include "driver/sound/mixer_api.h"

namespace {
const MixerApi* replacement = nullptr;
}  // namespace

const MixerApi& WinmmMixerApi() {
  static const MixerApi api{mixerOpen,          mixerGetLineInfoA,      mixerGetLineControlsA,
                            mixerGetControlDetailsA, mixerSetControlDetails, mixerClose};
  return api;
}

const MixerApi& CurrentMixerApi() { return replacement ? *replacement : WinmmMixerApi(); }

void ReplaceMixerApi(const MixerApi* api) { replacement = api; }
