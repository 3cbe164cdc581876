#pragma once
// The winmm mixer calls the speaker mixer makes, as a table so that tests can
// put a mixer of their own in place of the system's.
#include <windows.h>

#include <mmsystem.h>

struct MixerApi {
  decltype(&mixerOpen) open;
  decltype(&mixerGetLineInfoA) getLineInfo;
  decltype(&mixerGetLineControlsA) getLineControls;
  decltype(&mixerGetControlDetailsA) getControlDetails;
  decltype(&mixerSetControlDetails) setControlDetails;
  decltype(&mixerClose) close;
};

// The system's mixer.
const MixerApi& WinmmMixerApi();

// The mixer the sound device opens: the system's unless a test replaced it
// (null puts the system's back).
const MixerApi& CurrentMixerApi();
void ReplaceMixerApi(const MixerApi* api);
