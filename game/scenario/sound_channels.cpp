/*
 * Plays music, effects, voices and loops on channels numbered from 1, and moves their volumes in
 * timed fades. The message record names the fade's channel and kind; BeginFade then prepares files
 * and volumes, UpdateFade advances it by at most one step a call, and FinishFade or a stop cuts it
 * short. A cross-fade starts the new file on a spare channel and finally swaps the two table
 * entries, so a number does not stay tied to one channel object. The name slots remember which
 * file each number was given.
 */
#include "game/scenario/sound_channels.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "game/scenario/loop_rules.h"
#include "game/scenario/sound_rules.h"
#include "game/screens/game_records.h"
#include "game/system/framework_host.h"
#include "game/system/input_state.h"

namespace {

constexpr uint32_t kPlayOnce = kAudioPlay;
constexpr uint32_t kPlayLooped = kAudioLoop | kAudioPlay;

bool Found(const char* file) {
  return file && Framework().search->FindFile(file, nullptr, kSearchEverywhere) == 0;
}

bool Plays(_AUDIOCHANNEL& channel) { return channel.GetState() == kAudioPlaying; }

int UpdateAudio() { return Framework().audioLayer->Update(0) == 0 ? 1 : 0; }

// Numbers start at 1 and are not checked here, so callers must rule out others first.
LoopSoundSlot& Slot(int32_t n) { return Records().loopSounds->channel[n - 1]; }

bool Skipping(const _INPUTSTATE& input) {
  const MessageState& message = *Records().message;
  return SkippingInEffect(message.skipState, message.messageRead) || input.IsDown(kInputCtrl);
}

}  // namespace

// The order of table_ fixes the channel numbers. The configuration record must be filled before
// construction, because the volumes are read from it here.
SoundChannels::SoundChannels()
    : bgm_(100, "MMEDIA_BGM"),
      se_(200, "MMEDIA_SE"),
      me_(300, "MMEDIA_ME"),
      voice_(400, "MMEDIA_VOICE"),
      seLoop_(500, "MMEDIA_SELOOP"),
      temp_(600, "MMEDIA_TEMP"),
      system_(1000, "MM_SYSTEMSE"),
      table_{&bgm_, &se_, &me_, &voice_, &seLoop_},
      tempEntry_(&temp_) {
  for (int32_t n = 1; n <= kSoundChannelCount; ++n) ApplyConfiguredVolume(n);
  ClearFade();
}

void SoundChannels::ApplyConfiguredVolume(int32_t n) {
  const int32_t volume = ConfiguredVolume(*Records().config, n);
  Channel(n).SetVolume(volume);
  // Effects and effect loops share one configured volume.
  if (n == kEffectsChannel) Channel(kEffectLoopChannel).SetVolume(volume);
}

void SoundChannels::ClearFade() {
  MessageState& message = *Records().message;
  message.fadeChannel = 0;
  message.fadeKind = 0;
  lastStep_ = 0;
  interval_ = 0;
  steps_ = 0;
  target_ = 0;
}

// Only pointers move, so the new file plays on without a reload and the old channel becomes the
// spare for the next cross-fade.
void SoundChannels::ExchangeWithTemp(int32_t n) { std::swap(table_[n - 1], tempEntry_); }

// Null is stored as an empty name, and a name too long for the slot is cut.
void SoundChannels::RecordName(int32_t n, const char* file) {
  LoopSoundSlot& slot = Slot(n);
  std::snprintf(slot.name, sizeof slot.name, "%s", file ? file : "");
}

void SoundChannels::SetVolume(Scene&, int32_t n, int32_t applyStep) {
  if (!IsSoundChannel(n)) return;
  int32_t volume = ConfiguredVolume(*Records().config, n);
  if (applyStep) volume = SteppedVolume(n, volume, Slot(n).volumeStep);
  Channel(n).SetVolume(volume);
  if (n == kEffectsChannel) Channel(kEffectLoopChannel).SetVolume(volume);
}

void SoundChannels::Stop(int32_t n) {
  if (!IsSoundChannel(n)) return;
  const int32_t fading = Records().message->fadeChannel;
  // An effects fade runs on the loops: stopping either ends it.
  if (fading != 0 && (n == fading || n == FadedChannel(fading))) ClearFade();
  // A fade may have left the channel quiet; restoring the volume lets the next sound start at the
  // configured level.
  ApplyConfiguredVolume(n);
  _AUDIOCHANNEL& channel = Channel(n);
  if (channel.GetState() > kAudioStopped) channel.Command(kAudioStop);
}

int SoundChannels::Play(int32_t n, Scene&, const char* file, int32_t keepName) {
  return PlayFile(n, file, keepName);
}

int SoundChannels::PlayFile(int32_t n, const char* file, int32_t keepName) {
  if (!IsSoundChannel(n) || !Found(file)) return 0;
  _AUDIOCHANNEL& channel = Channel(n);
  // The recorded name decides whether the file is new. Asking again for music that is already
  // playing does not stop or reload it.
  if (std::strcmp(file, Slot(n).name) != 0) {
    if (Plays(channel)) channel.Command(kAudioStop);
    if (!keepName) RecordName(n, file);
    channel.Load(file);
  } else {
    // A repeated effect is stopped first so that it sounds again from a fresh load.
    if (n == kEffectsChannel) channel.Command(kAudioStop);
    if (channel.GetState() == kAudioStopped) channel.Load(file);
  }
  channel.Command(n == kEffectsChannel ? kPlayOnce : kPlayLooped);
  return UpdateAudio();
}

// Mode 0 obeys the character's voice switch, and a negative index means no switch applies. Mode 1
// loops and skips the file check; other modes play once. The previous voice is stopped even when
// the new one is switched off.
int SoundChannels::PlayVoice(int32_t mode, Scene&, const char* file) {
  if (!file || (mode != 1 && !Found(file))) return 0;
  Stop(kVoiceChannel);
  _AUDIOCHANNEL& voice = Channel(kVoiceChannel);
  if (mode == 0) {
    const int32_t index = VoiceSwitchIndex(file);
    if (index < 0 || Records().config->characterVoiceOn[index]) {
      Records().message->voicePlayed = 1;
      voice.Load(file);
      voice.Command(kAudioVoice | kAudioPlay);
    }
  } else {
    voice.Load(file);
    voice.Command(mode == 1 ? kPlayLooped : kPlayOnce);
  }
  return UpdateAudio();
}

// The message record must already hold the channel and kind. While skipping, the end state is
// reached at once: a fade-out stops, and the other kinds play on the channel itself without the
// spare.
int SoundChannels::BeginFade(const char* file, int32_t interval, _INPUTSTATE& input) {
  const MessageState& message = *Records().message;
  const int32_t fading = message.fadeChannel;
  const int32_t kind = message.fadeKind;
  if (!IsSoundChannel(fading)) {
    ClearFade();
    return 1;
  }
  const int32_t c = FadedChannel(fading);
  _AUDIOCHANNEL& channel = Channel(c);
  if (Skipping(input)) {
    if (kind == kFadeOut && Plays(channel)) {
      Slot(c).playing = 0;
      Slot(c).volumeStep = 0;
      channel.Command(kAudioStop);
    } else if (kind == kFadeIn || kind == kCrossFade) {
      if (Plays(channel)) channel.Command(kAudioStop);
      RecordName(c, file);
      if (file) channel.Load(file);
      channel.Command(kPlayLooped);
    }
    // Uses the fade's own number rather than c, so an effects fade restores both effects and
    // loops.
    ApplyConfiguredVolume(fading);
    ClearFade();
    return 1;
  }
  if (kind == kFadeIn) {
    // Silenced before playing, so the file is not heard at its old volume before the first step.
    channel.SetVolume(0);
    PlayFile(c, file, 0);
  } else if (kind == kCrossFade) {
    RecordName(c, file);
    // The spare starts silent beneath the old file, while the slot already names the incoming one.
    tempEntry_->SetVolume(0);
    if (file) tempEntry_->Load(file);
    tempEntry_->Command(kPlayLooped);
  }
  interval_ = interval;
  target_ = ConfiguredVolume(*Records().config, fading);
  steps_ = 0;
  // Taken after loading, so load time does not count towards the first step.
  lastStep_ = GameClockNow();
  return 1;
}

int SoundChannels::UpdateFade(Scene&) {
  const MessageState& message = *Records().message;
  // Channel and kind are copied because Stop clears them in the record before this method has
  // finished with them.
  const int32_t fading = message.fadeChannel;
  const int32_t kind = message.fadeKind;
  if (fading == 0 || kind == 0) return 0;
  const uint32_t now = GameClockNow();
  // Exactly the interval still waits: at 50 ms the step comes at 51. A late call takes one step
  // and does not catch up.
  if (now - lastStep_ <= FadeIntervalMs(interval_)) return 1;
  lastStep_ = now;
  const int32_t c = FadedChannel(fading);
  const FadeStepVolumes step = FadeStep(kind, ++steps_, target_);
  if (!step.ends) {
    // A negative volume means that channel is left alone in this step.
    if (step.faded >= 0) Channel(c).SetVolume(step.faded);
    if (step.temp >= 0) tempEntry_->SetVolume(step.temp);
    return 1;
  }
  if (kind == kFadeOut) {
    // Clearing the flag keeps RestartLoops from bringing the faded sound back.
    Slot(c).playing = 0;
    Stop(c);
  } else if (kind == kCrossFade) {
    // Stop must precede the swap; afterwards the same number would silence the new file.
    Stop(c);
    ExchangeWithTemp(c);
  }
  // Ended by the channel it was started for: an effects fade stops the loops.
  ApplyConfiguredVolume(fading);
  ClearFade();
  return 1;
}

// Jumps to the end of the fade: a fade-in only has its volume raised, while a cross-fade swaps
// early.
int SoundChannels::FinishFade(Scene&) {
  const MessageState& message = *Records().message;
  const int32_t fading = message.fadeChannel;
  const int32_t kind = message.fadeKind;
  if (fading == 0 || kind == 0) return 0;
  if (IsSoundChannel(fading)) {
    const int32_t c = FadedChannel(fading);
    if (kind == kFadeOut && Plays(Channel(c))) {
      Stop(c);
      Slot(c).playing = 0;
    } else if (kind == kCrossFade) {
      Stop(c);
      ExchangeWithTemp(c);
    }
    ApplyConfiguredVolume(fading);
  }
  ClearFade();
  return 1;
}

int SoundChannels::GetPosition(int32_t n, uint32_t* ms) {
  return IsSoundChannel(n) ? Channel(n).GetPosition(ms) : 0;
}

int SoundChannels::GetState(int32_t n) {
  if (!IsSoundChannel(n)) return kAudioStopped;
  const int state = Channel(n).GetState();
  // Negative states are reported as stopped.
  return state < 0 ? kAudioStopped : state;
}

int SoundChannels::Replay(int32_t n) {
  if (!IsSoundChannel(n)) return 0;
  Channel(n).Command(n == kEffectsChannel ? kPlayOnce : kPlayLooped);
  return UpdateAudio();
}

int SoundChannels::RestartLoops(int32_t leaveOut) {
  const ConfigRecord& config = *Records().config;
  Framework().audioLayer->Update(kAudioSuspend);
  // Only channels 1 to 3 restart, and only if marked as playing and switched on in the
  // configuration; leaveOut 0 excludes none.
  for (int32_t n = 1; n <= 3; ++n) {
    if (n != leaveOut && Slot(n).playing && SoundSwitch(config, n)) Channel(n).Command(kPlayLooped);
  }
  return UpdateAudio();
}
