/*
 * Wraps the audio plugins so that a sound is loaded into a buffer and played through a named
 * layer. A channel keeps no layer number: each operation asks for it by name through its buffer
 * object, so the channel still finds its layer after Destroy and a new Create. Host answers of 0
 * become 1.
 */
#include "game/system/audio_channels.h"

#include <algorithm>
#include <cstring>

#include "game/system/file_names.h"
#include "game/system/framework_host.h"

namespace {

int FromHost(int answer) { return answer == 0 ? 1 : 0; }

}  // namespace

// _AUDIOBUFFER

_AUDIOBUFFER::~_AUDIOBUFFER() {
  // Release clears the pointer, so a buffer already given back is not deleted a second time.
  if (resource_) Framework().audioBuffer->DeleteBuffer(resource_);
}

int _AUDIOBUFFER::Create() {
  return FromHost(Framework().audioBuffer->CreateBuffer(&resource_));
}

int _AUDIOBUFFER::Release() {
  if (!resource_) return 0;
  Framework().audioBuffer->DeleteBuffer(resource_);
  resource_ = nullptr;
  return 1;
}

int _AUDIOBUFFER::Load(const char* file) {
  // Both spellings count as complete; a name with none of them gets .mp2. The count passed below
  // must match this list.
  static const char* const kSoundExtensions[] = {".mp2", ".MP2", ".wma", ".WMA", ".wav", ".WAV"};
  FrameworkName name;
  if (!CompleteFileName(file, kSoundExtensions, 6, ".mp2", name)) return 0;
  // Nothing is opened for a missing file, so the buffer keeps what it held. An answer of 1
  // therefore does not prove that a sound was loaded.
  if (Framework().search->FindFile(name, nullptr, kSearchEverywhere) != 0) return 1;
  Framework().resource->OpenMedia(resource_, name, nullptr);
  return 1;
}

int32_t _AUDIOBUFFER::GetLayerId(const char* name) {
  // Starts zeroed, so a lookup that fills in nothing yields 0, the value for no layer.
  AudioStatus status{};
  Framework().audioLayer->GetStatusByName(name, &status);
  return status.layerId;
}

// _AUDIOCHANNEL

_AUDIOCHANNEL::_AUDIOCHANNEL(int32_t number, const char* name) : name_(name) { Create(number); }

_AUDIOCHANNEL::~_AUDIOCHANNEL() {
  // The layer goes first; the buffer it plays from is destroyed after this body, as a member.
  if (const int32_t id = buffer_.GetLayerId(name_)) Framework().audioLayer->DeleteLayer(uint32_t(id));
}

int _AUDIOCHANNEL::Create(int32_t number) {
  return FromHost(Framework().audioLayer->CreateLayer(number, buffer_.GetHandle(), name_));
}

// Removes only the layer. The buffer and its sound remain, and Create can put a new layer over
// them.
int _AUDIOCHANNEL::Destroy() {
  const int32_t id = buffer_.GetLayerId(name_);
  if (!id) return 0;
  Framework().audioLayer->DeleteLayer(uint32_t(id));
  return 1;
}

int _AUDIOCHANNEL::Command(uint32_t command) {
  return FromHost(Framework().audioRenderer->Command(buffer_.GetLayerId(name_), command));
}

int _AUDIOCHANNEL::SetVolume(int32_t volume) {
  // A volume of 130 is sent as 100, and -5 as 0.
  return FromHost(Framework().audioRenderer->SetVolume(buffer_.GetLayerId(name_), std::clamp(volume, 0, 100)));
}

int _AUDIOCHANNEL::SetPan(int32_t pan) {
  return FromHost(Framework().audioRenderer->SetPan(buffer_.GetLayerId(name_), pan));
}

int _AUDIOCHANNEL::SetSpeed(int32_t percent) {
  return FromHost(Framework().audioRenderer->SetSpeed(buffer_.GetLayerId(name_), percent));
}

int _AUDIOCHANNEL::GetPosition(uint32_t* ms) {
  return FromHost(Framework().audioRenderer->GetPosition(buffer_.GetLayerId(name_), ms));
}

int _AUDIOCHANNEL::GetState() {
  int32_t state = 0;
  // Failure is -1 here because the state itself is returned and 0 is also its starting value.
  if (Framework().audioRenderer->GetState(buffer_.GetLayerId(name_), &state) != 0) return -1;
  return state;
}

int _AUDIOCHANNEL::GetStatus(AudioStatus* out) {
  if (!out) return 0;
  // Cleared before the handle is checked, so the caller reads zeros and not old values when there
  // is no buffer.
  std::memset(out, 0, sizeof(*out));
  if (!buffer_.GetHandle()) return 0;
  return FromHost(Framework().audioLayer->GetStatusByName(name_, out));
}

void PlayAfresh(_AUDIOCHANNEL& channel, const char* file) {
  // Stopped before Load, so the sound is not replaced while the layer is playing it.
  if (channel.GetState() == kAudioPlaying) channel.Command(kAudioStop);
  channel.Load(file);
  channel.Command(kAudioPlay);
}
