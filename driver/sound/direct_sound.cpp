/*
 * Owns the DirectSound device and its primary buffer, and passes stream calls on to SoundStream.
 * Initialize loads the library, creates the device and fills info_. Activate then saves the
 * speaker volume, makes the primary buffer and centres its pan; Shutdown puts the saved values
 * back and releases everything. Stream calls go through Usable and answer -1 without a device,
 * stream or buffer, while the master volume and pan also need the primary buffer from Activate.
 */
#include "driver/sound/direct_sound.h"

#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <cstring>

#include "driver/graphics/directx_version_registry.h"
#include "driver/sound/sound_host.h"
#include "driver/sound/sound_rules.h"
#include "driver/sound/sound_stream.h"
#include "driver/sound/speaker_mixer.h"

namespace {

// Marks a speaker volume the mixer could not report.
constexpr uint32_t kUnknownSpeakerVolume = 0xFFFFFFFFu;

// Without the two CTRL flags, DirectSound refuses SetPan and SetVolume on the buffer, which the
// master controls and Shutdown use.
constexpr DWORD kPrimaryBufferFlags =
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
static_assert(kPrimaryBufferFlags == 0xC9);

using DirectSoundCreate8Function = HRESULT(WINAPI*)(const GUID*, IDirectSound8**, IUnknown*);

}  // namespace

DirectSoundDevice::DirectSoundDevice()
    : library_(nullptr),
      device_(nullptr),
      primary_(nullptr),
      savedSpeakerVolume_(0),
      savedPrimaryPan_(0),
      speakerPercent_(100),
      info_{} {
  std::strcpy(info_.name, "Driver Undefined");
}

// The device lives inside the static driver root and is never freed on its
// own; Shutdown releases what it holds.
int DirectSoundDevice::Destroy() { return 0; }

int DirectSoundDevice::Initialize() {
  // A repeated call does nothing. After a failed creation the library stays loaded, so the next
  // try reuses it.
  if (device_) return 0;
  if (!library_) library_ = LoadLibraryA("dsound.dll");
  if (!library_) return -1;
  auto create = reinterpret_cast<DirectSoundCreate8Function>(
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library_), "DirectSoundCreate8")));
  if (!create || FAILED(create(nullptr, &device_, nullptr)) || !device_) {
    device_ = nullptr;
    return -1;
  }
  info_.created = 1;
  WAVEOUTCAPSA caps{};
  if (waveOutGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR) {
    std::memset(info_.name, 0, sizeof info_.name);
    // Only the characters are copied; the zeroed array supplies the terminator. strnlen keeps the
    // read inside szPname.
    std::memcpy(info_.name, caps.szPname, strnlen(caps.szPname, sizeof caps.szPname));
  }
  return ReadDirectXVersion(info_.directXVersion) ? 0 : -1;
}

int DirectSoundDevice::Shutdown() {
  if (primary_) {
    _IMixer mixer(CurrentMixerApi());
    // The pan can be put back only while the primary buffer still exists, so this precedes its
    // release.
    primary_->SetPan(savedPrimaryPan_);
    primary_->Release();
    primary_ = nullptr;
    if (savedSpeakerVolume_ != kUnknownSpeakerVolume) mixer.SetVolume(savedSpeakerVolume_);
  }
  if (device_) {
    device_->Release();
    device_ = nullptr;
  }
  if (library_) {
    // The library's code runs the Release calls above, so it may be unloaded only after them.
    FreeLibrary(static_cast<HMODULE>(library_));
    library_ = nullptr;
  }
  return 0;
}

int DirectSoundDevice::Activate(int) {
  if (!device_) return -1;
  // A second activation would take the program's own speaker volume for the
  // system's.
  if (primary_) return 0;
  _IMixer mixer(CurrentMixerApi());
  // A volume that could not be read counts as full but is never written
  // back: that would turn the user's speakers up at exit.
  uint32_t volume = 0;
  const bool known = mixer.ReadVolume(&volume);
  savedSpeakerVolume_ = known ? volume : kUnknownSpeakerVolume;
  speakerPercent_ = SpeakerPercent(known ? volume : 0xFFFF, mixer.GetMaximum());
  // DirectSound wants the cooperative level set before buffers are used, and SetFormat on the
  // primary buffer needs at least the priority level.
  if (FAILED(device_->SetCooperativeLevel(CurrentSoundHost().Window(), DSSCL_PRIORITY))) return -1;

  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = kPrimaryBufferFlags;
  if (FAILED(device_->CreateSoundBuffer(&desc, &primary_, nullptr)) || !primary_) {
    primary_ = nullptr;
    return -1;
  }
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  // The derived fields must agree: 2 channels of 16 bits make 4 bytes per frame, and 44100 frames
  // of 4 bytes make 176400 bytes per second.
  format.nAvgBytesPerSec = 176400;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  primary_->SetFormat(&format);
  LONG pan = 0;
  primary_->GetPan(&pan);
  // The pan is read before it is centred, so Shutdown can restore it; if the read leaves it unset,
  // 0 is kept.
  savedPrimaryPan_ = pan;
  primary_->SetPan(0);
  return 0;
}

bool DirectSoundDevice::Usable(const SoundStream* stream) const {
  return device_ && stream && stream->buffer;
}

int DirectSoundDevice::CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate,
                                    uint32_t bitsPerSample, uint32_t channels) {
  if (!out || !device_) return -1;
  SoundStream* stream = SoundStream::Create(device_, halfBytes, sampleRate, bitsPerSample, channels);
  if (!stream) return -1;
  *out = stream;
  return 0;
}

int DirectSoundDevice::DestroyStream(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  // The caller must drop its pointer after this, because Usable itself reads through the stream.
  stream->Destroy();
  return 0;
}

int DirectSoundDevice::LockAll(SoundStream* stream, void** bits, uint32_t* bytes) {
  if (!Usable(stream) || !bits || !bytes) return -1;
  return stream->LockAll(bits, bytes);
}

int DirectSoundDevice::Unlock(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  return stream->Unlock();
}

int DirectSoundDevice::LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) {
  if (!Usable(stream) || !bits) return -1;
  return stream->LockNextHalf(bits, bytes);
}

int DirectSoundDevice::UnlockHalf(SoundStream* stream) { return Unlock(stream); }

int DirectSoundDevice::HasFreeHalf(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  // The bool becomes a status, so -1 stands both for no free half and for an unusable stream.
  return stream->HasFreeHalf() ? 0 : -1;
}

int DirectSoundDevice::Play(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  stream->Play();
  return 0;
}

int DirectSoundDevice::Stop(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  stream->Stop();
  return 0;
}

int DirectSoundDevice::StopAtBoundary(SoundStream* stream) {
  if (!Usable(stream)) return -1;
  stream->StopAtBoundary();
  return 0;
}

int DirectSoundDevice::SetSpeed(SoundStream* stream, uint32_t percent) {
  if (!Usable(stream)) return -1;
  // The speed is worked out from the stream's own sample rate and not from the current frequency,
  // so repeated calls do not add up.
  stream->buffer->SetFrequency(FrequencyForSpeed(stream->format.nSamplesPerSec, percent));
  return 0;
}

int DirectSoundDevice::SetVolume(SoundStream* stream, int volume) {
  if (!Usable(stream)) return -1;
  stream->buffer->SetVolume(DecibelFromVolume(volume));
  return 0;
}

int DirectSoundDevice::SetPan(SoundStream* stream, int pan) {
  if (!Usable(stream)) return -1;
  stream->buffer->SetPan(BufferPanFromPan(pan));
  return 0;
}

int DirectSoundDevice::GetPlayPosition(SoundStream* stream, uint32_t* out) {
  if (!Usable(stream) || !out) return -1;
  *out = stream->PlayPosition();
  return 0;
}

int DirectSoundDevice::SetMasterVolume(int volume) {
  if (!device_ || !primary_) return -1;
  // The speaker level measured at Activate enters here, before the conversion for the buffer.
  primary_->SetVolume(DecibelFromVolume(ScaleBySpeakerPercent(volume, speakerPercent_)));
  return 0;
}

int DirectSoundDevice::SetMasterPan(int pan) {
  if (!device_ || !primary_) return -1;
  primary_->SetPan(BufferPanFromPan(pan));
  return 0;
}

int DirectSoundDevice::GetDeviceInfo(SoundDeviceInfo* info) {
  if (!info) return -1;
  // The separate code tells a missing device apart from a null argument.
  if (!device_) return -2;
  *info = info_;
  return 0;
}
