/*
 * Streams PCM through a looping DirectSound buffer. A writer calls LockNextHalf, fills the memory
 * and calls Unlock; taking a half clears its event, and the play cursor's notifications set it
 * again once that half has been played. The mutex keeps locks and playback changes apart, while
 * the events alone decide when the writer may go on. A successful lock keeps the mutex, so Unlock
 * must follow on the same thread.
 */
#include "driver/sound/sound_stream.h"

#include "driver/sound/sound_host.h"
#include "driver/sound/sound_rules.h"

namespace {

constexpr DWORD kStreamBufferFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                     DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                                     DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
static_assert(kStreamBufferFlags == 0x181E8);
// Holds only with 4-byte pointers, so a 64-bit build stops here.
static_assert(sizeof(DSBUFFERDESC) == 36);

// IDirectSoundNotify, named here so that nothing links dxguid.
constexpr GUID kNotifyInterface = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

// Tells both halves' events to the buffer: leaving half 0 frees half 0,
// wrapping to the start frees half 1.
bool SetNotifications(IDirectSoundBuffer* buffer, uint32_t halfBytes, HANDLE const (&halfFree)[2]) {
  IDirectSoundNotify* notify = nullptr;
  if (FAILED(buffer->QueryInterface(kNotifyInterface, reinterpret_cast<void**>(&notify))) || !notify)
    return false;
  DSBPOSITIONNOTIFY positions[2] = {{halfBytes, halfFree[0]}, {0, halfFree[1]}};
  notify->SetNotificationPositions(2, positions);
  notify->Release();
  return true;
}

}  // namespace

SoundStream* SoundStream::Create(IDirectSound8* device, uint32_t halfBytes, uint32_t sampleRate,
                                 uint32_t bitsPerSample, uint32_t channels) {
  // The upper bound keeps the doubled size within DirectSound's limit and the multiplication below
  // from overflowing.
  if (halfBytes == 0 || halfBytes > DSBSIZE_MAX / 2) return nullptr;
  const PcmLayout layout = PcmLayoutFor(sampleRate, bitsPerSample, channels);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = WORD(channels);
  format.nSamplesPerSec = sampleRate;
  format.nAvgBytesPerSec = layout.bytesPerSecond;
  format.nBlockAlign = layout.blockAlign;
  format.wBitsPerSample = WORD(bitsPerSample);
  format.cbSize = 0;

  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = kStreamBufferFlags;
  desc.dwBufferBytes = 2 * halfBytes;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr)) || !buffer) return nullptr;

  SoundHost& host = CurrentSoundHost();
  // No constructor runs: the zeroed memory supplies the null lockedBits and the kStreamStopped
  // state, and lets Destroy recognise handles not yet made.
  auto* stream = static_cast<SoundStream*>(host.Allocate(sizeof(SoundStream)));
  if (!stream) {
    buffer->Release();
    return nullptr;
  }
  stream->format = format;
  stream->buffer = buffer;
  stream->halfBytes = halfBytes;
  // Manual reset lets HasFreeHalf test an event without consuming it. Both start set so that the
  // writer can fill the buffer before the first Play.
  stream->halfFree[0] = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  stream->halfFree[1] = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  stream->mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // Without its notifications the stream would never free a half once
  // playing, and its writer would wait for ever.
  if (!stream->halfFree[0] || !stream->halfFree[1] || !stream->mutex ||
      !SetNotifications(buffer, halfBytes, stream->halfFree)) {
    stream->Destroy();
    return nullptr;
  }
  return stream;
}

// Also cleans up a partly built stream: its state is still stopped, so Stop returns before
// touching a mutex that may be null. The pointer is dead afterwards, as the record itself goes
// back to the host.
void SoundStream::Destroy() {
  Stop();
  if (buffer) buffer->Release();
  for (HANDLE event : halfFree)
    if (event) CloseHandle(event);
  if (mutex) CloseHandle(mutex);
  CurrentSoundHost().Free(this);
}

// Waits for the event before taking the mutex, so that a blocked writer does not keep other
// threads from calling Play or Stop.
int SoundStream::LockNextHalf(void** bits, uint32_t bytes) {
  if (bytes == 0) bytes = halfBytes;
  if (bytes > halfBytes) return -1;
  // Half 0 wins when both are free: the wait answers the lowest index.
  const DWORD index = WaitForMultipleObjects(2, halfFree, FALSE, INFINITE) - WAIT_OBJECT_0;
  // A failed wait gives 0xFFFFFFFF, which this check also catches.
  if (index > 1) return -1;
  // Claims the half. The event stays clear after Unlock, so the same half is not handed out again
  // until a notification or Stop sets it.
  ResetEvent(halfFree[index]);
  WaitForSingleObject(mutex, INFINITE);
  void* first = nullptr;
  DWORD firstBytes = 0;
  void* second = nullptr;
  DWORD secondBytes = 0;
  // The range starts at 0 or halfBytes and is at most one half long, so it cannot wrap and the
  // second part stays unused.
  if (FAILED(buffer->Lock(index * halfBytes, bytes, &first, &firstBytes, &second, &secondBytes, 0)) ||
      !first) {
    // The half stays free for the next try.
    SetEvent(halfFree[index]);
    ReleaseMutex(mutex);
    return -1;
  }
  lockedBits = first;
  lockedBytes = firstBytes;
  CurrentSoundHost().Fill(first, SilenceByte(format.wBitsPerSample), firstBytes);
  *bits = first;
  return 0;
}

// Leaves the events alone, so reading the buffer does not claim a half from the writer.
int SoundStream::LockAll(void** bits, uint32_t* bytes) {
  CurrentSoundHost().YieldThread();
  WaitForSingleObject(mutex, INFINITE);
  void* first = nullptr;
  DWORD firstBytes = 0;
  if (FAILED(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)) ||
      !first) {
    ReleaseMutex(mutex);
    return -1;
  }
  lockedBits = first;
  lockedBytes = firstBytes;
  *bits = first;
  *bytes = firstBytes;
  return 0;
}

int SoundStream::Unlock() {
  if (!lockedBits) return 0;
  buffer->Unlock(lockedBits, lockedBytes, nullptr, 0);
  // Cleared while the mutex is still held, because the next locker stores its own values here as
  // soon as it gets in.
  lockedBits = nullptr;
  lockedBytes = 0;
  ReleaseMutex(mutex);
  CurrentSoundHost().YieldThread();
  return 0;
}

bool SoundStream::HasFreeHalf() {
  CurrentSoundHost().YieldThread();
  return WaitForMultipleObjects(2, halfFree, FALSE, 0) != WAIT_TIMEOUT;
}

void SoundStream::Play() {
  if (state == kStreamPlaying) return;
  WaitForSingleObject(mutex, INFINITE);
  // No half is free until the play cursor crosses a notification position.
  ResetEvent(halfFree[0]);
  ResetEvent(halfFree[1]);
  // Looping makes the cursor return to offset 0, the position that frees half 1. Play starts from
  // wherever the cursor stands, which is how a paused stream resumes.
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  state = kStreamPlaying;
  ReleaseMutex(mutex);
}

void SoundStream::Stop() {
  if (state == kStreamStopped) return;
  WaitForSingleObject(mutex, INFINITE);
  buffer->Stop();
  // Wakes a writer blocked in LockNextHalf, since a stopped cursor sends no more notifications.
  SetEvent(halfFree[0]);
  SetEvent(halfFree[1]);
  state = kStreamStopped;
  ReleaseMutex(mutex);
}

// Needs the writer to keep filling on another thread: the loop ends only when a 1 ms wait finds
// both events clear, meaning both halves are claimed.
void SoundStream::StopAtBoundary() {
  if (state != kStreamPlaying) return;
  // A set event ends the wait at once: poll once a millisecond instead.
  while (WaitForMultipleObjects(2, halfFree, FALSE, 1) != WAIT_TIMEOUT) Sleep(1);
  // Taken only after the loop, as the writer needs the mutex to fill the halves being waited for.
  WaitForSingleObject(mutex, INFINITE);
  buffer->Stop();
  state = kStreamPaused;
  ReleaseMutex(mutex);
}

// A byte offset into the whole buffer: with halves of 8000 bytes, 9000 lies 1000 bytes into half
// 1.
uint32_t SoundStream::PlayPosition() {
  DWORD play = 0;
  buffer->GetCurrentPosition(&play, nullptr);
  return play;
}
