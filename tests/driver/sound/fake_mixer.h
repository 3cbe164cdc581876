#pragma once
// A mixer of the tests' own in place of winmm's, for the cases a real mixer
// does not produce: no mixer, a line or control that is not found, a value
// that cannot be read.
#include <cstdint>

#include "driver/sound/mixer_api.h"

struct FakeMixer {
  bool openFails = false;
  bool lineFails = false;
  bool controlFails = false;
  bool readFails = false;
  uint32_t value = 0;
  uint32_t maximum = 0xFFFF;
  int opens = 0;
  int closes = 0;
  int sets = 0;  // successful SetVolume calls
};

// The fake's state, reset by InstallFakeMixer.
FakeMixer& Fake();
// Makes the fake the sound device's mixer until RemoveFakeMixer.
void InstallFakeMixer(const FakeMixer& start);
void RemoveFakeMixer();
const MixerApi& FakeMixerApi();
