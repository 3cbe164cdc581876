#pragma once
// The scene's audio channels: music, effects, ambient sound, voice, looping
// effects, a cross-fade partner and the screens' system channel. Script
// channels 1..5 name channel objects through a table whose entries a finished
// cross-fade exchanges with the partner's; the loop slots remember what each
// script channel plays so that games save and restore it.
#include <cstdint>

#include "game/system/audio_channels.h"

class Scene;
class ScriptContext;
class _INPUTSTATE;

class SoundChannels {
 public:
  SoundChannels();
  SoundChannels(const SoundChannels&) = delete;
  SoundChannels& operator=(const SoundChannels&) = delete;

  // Channel n's configured volume, with `applyStep` after its slot's volume
  // step; on the loops too for channel 2.
  void SetVolume(Scene& scene, int32_t n, int32_t applyStep);
  // Stops channel n at its configured volume, ending a fade that acts on it.
  void Stop(int32_t n);
  // 0 when the file is not found; else 1 when the device took the play.
  int Play(int32_t n, Scene& scene, const char* file, int32_t keepName);
  // Mode 0 a speaker's voice (when its switch is on), 1 looped, other modes
  // once; 0 when the file is not found (mode 1 does not look).
  int PlayVoice(int32_t mode, Scene& scene, const char* file);

  // The fade that MessageState `fadeChannel` and `fadeKind` name; while
  // skipping it happens at once. 1.
  int BeginFade(const char* file, int32_t interval, _INPUTSTATE& input);
  // One step when its interval has passed; 0 when no fade is armed.
  int UpdateFade(Scene& scene);
  // Completes an armed fade at once; 0 when none was armed.
  int FinishFade(Scene& scene);

  int GetPosition(int32_t n, uint32_t* ms);
  // kAudioStopped, kAudioPlaying or kAudioPaused of channel n.
  int GetState(int32_t n);
  // Plays channel n's loaded file again.
  int Replay(int32_t n);
  // Restarts channels 1..3 whose slot plays and whose switch is on, all but
  // `leaveOut`.
  int RestartLoops(int32_t leaveOut);

  // The fade state and MessageState `fadeChannel` and `fadeKind` cleared.
  void ClearFade();
  // Loop slot n remembers `file` (null: none), cut to the slot's size.
  void RecordName(int32_t n, const char* file);

  _AUDIOCHANNEL& System() { return system_; }
  // Script channel n (1..5) as the table names it now.
  _AUDIOCHANNEL& Channel(int32_t n) { return *table_[n - 1]; }

 private:
  int PlayFile(int32_t n, const char* file, int32_t keepName);
  void ApplyConfiguredVolume(int32_t n);
  void ExchangeWithTemp(int32_t n);

  // Built in this order and destroyed in the reverse one.
  _AUDIOCHANNEL bgm_;
  _AUDIOCHANNEL se_;
  _AUDIOCHANNEL me_;
  _AUDIOCHANNEL voice_;
  _AUDIOCHANNEL seLoop_;
  _AUDIOCHANNEL temp_;
  _AUDIOCHANNEL system_;
  _AUDIOCHANNEL* table_[5];
  _AUDIOCHANNEL* tempEntry_;
  uint32_t lastStep_ = 0;
  int32_t interval_ = 0;
  int32_t steps_ = 0;
  int32_t target_ = 0;
};

// Game commands 27 (play, stop or replay a channel's file) and 28 (volume
// step, fade in, fade out, cross-fade).
int CmdSoundFile(ScriptContext& context, Scene& scene);
int CmdSoundControl(ScriptContext& context, Scene& scene);
