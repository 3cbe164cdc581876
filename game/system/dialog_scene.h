#pragma once
// What the dialogs need of the scene they open over. The scene belongs to the
// scenario runtime, above the framework, so the dialogs reach it only through
// this face: the input record every loop polls, the system voice channel, one
// step of the running sound fades, and the farewell that ends the program.
#include "game/system/audio_channels.h"
#include "game/system/input_state.h"

class ScriptContext;

class DialogScene {
 public:
  virtual _INPUTSTATE& Input() = 0;
  virtual _AUDIOCHANNEL& SystemVoice() = 0;
  virtual void StepSoundFades() = 0;
  // Captures the screen, stops the channels, plays `voice` while the screen
  // brightens; answers 1.
  virtual int PlayFarewell(ScriptContext& context, const char* voice) = 0;

 protected:
  ~DialogScene() = default;
};
