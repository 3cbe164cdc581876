/*
 * Plays one attached source on a streaming thread and lets callers steer it. Play starts the
 * thread and waits until its stream plays or the thread ends; the thread runs RunStream, which
 * reports the driver stream, the position and the end through the StreamOwner methods. Callers and
 * thread share atomics, two events and the module lock. The state is 0 when stopped, 1 when
 * playing and 2 when paused. Volume, balance and rate set without a stream are kept and applied to
 * the next one.
 */
#include "devices/audio/sound_control.h"


#include "devices/audio/level_meter.h"

namespace {

// The argument must be converted from an _IAudioControl pointer, as Play does, because a void
// pointer loses the base-class adjustment.
DWORD WINAPI StreamThreadEntry(void* control) {
  return DWORD(static_cast<_IAudioControl*>(control)->StreamThread());
}

}  // namespace

SoundControl::SoundControl(ModuleLock& lock, _IDirectSound* sound, _IDriver* driver)
    : lock_(lock),
      sound_(sound),
      driver_(driver),
      stopEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      startedEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

SoundControl::~SoundControl() {
  // Waits for the thread to end, since it uses the source and the events released below.
  Stop();
  if (source_) source_->Release();
  if (stopEvent_) CloseHandle(stopEvent_);
  if (startedEvent_) CloseHandle(startedEvent_);
}

int SoundControl::AddRef() { return InterlockedIncrement(&references_); }

int SoundControl::Release() {
  // Kept in a local because the object no longer exists when the last reference returns its count.
  const LONG count = InterlockedDecrement(&references_);
  if (count == 0) delete this;
  return count;
}

int SoundControl::Destroy() {
  delete this;
  return 0;
}

// The zero timeout only polls: a thread handle becomes signalled when its thread exits.
bool SoundControl::ThreadEnded() const { return !thread_ || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }

int SoundControl::GetSourceName(const char** out) {
  if (!out || !source_) return -1;
  char* name = nullptr;
  const int result = source_->GetName(&name);
  *out = name;
  return result;
}

int SoundControl::GetAudioFormat(AudioFormat* out) {
  if (!out || !source_) return -1;
  return source_->GetFormat(out);
}

int SoundControl::SetSource(_IAudioCodec* source) {
  // Read before Stop resets it to 0. A sound that was playing or paused then restarts on the new
  // source, with a loop value of 0.
  const int state = state_.load();
  Stop();
  if (source_) source_->Release();
  // Stored without AddRef and released by the next SetSource or the destructor, so the caller
  // hands over its reference.
  source_ = source;
  if (source && (state == 1 || state == 2)) Play(0);
  return 0;
}

int SoundControl::Play(uint32_t loop) {
  ModuleLockHold hold(lock_);
  const int state = state_.load();
  if (state == 1) return 0;
  if (state == 2) {
    if (ThreadEnded()) return -2;
    // Pauses nest: after two Pause calls the count is 2, so the first Play lowers it to 1 and the
    // second resumes the sound.
    if (--pauseCount_ == 0) {
      if (SoundStream* stream = stream_.load()) sound_->Play(stream);
      state_.store(1);
    }
    return 0;
  }
  Stop();  // closes a thread that ended by itself
  if (!source_ || !sound_) return -1;
  loop_ = loop;
  // Both events stay set until reset, so this must precede the new thread: an old stop signal
  // would end it at once, and an old start signal would end the wait below early.
  ResetEvent(stopEvent_);
  ResetEvent(startedEvent_);
  thread_ = CreateThread(nullptr, 0, StreamThreadEntry, static_cast<_IAudioControl*>(this), 0, nullptr);
  if (!thread_) return -1;
  HANDLE waits[2] = {thread_, startedEvent_};
  // Waits for either handle, because a thread whose stream was refused ends without setting the
  // start event.
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  // A thread that ended before its stream played found no driver stream.
  if (WaitForSingleObject(startedEvent_, 0) != WAIT_OBJECT_0) {
    Stop();
    return -1;
  }
  // Stored before the module lock is dropped. A stream that ends at once needs that lock to report
  // it, so its 0 comes after this 1.
  state_.store(1);
  return 0;
}

// Without the module lock: the streaming thread takes it on its way out.
int SoundControl::Stop() {
  if (thread_) {
    SetEvent(stopEvent_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  position_.store(0);
  // Stopped leaves this count alone, so Play's call to Stop clears it before a new run.
  pauseCount_ = 0;
  state_.store(0);
  return 0;
}

int SoundControl::Pause() {
  ModuleLockHold hold(lock_);
  if (state_.load() == 0) return -1;
  // Only the first of several nested pauses reaches the driver; the streaming thread goes on
  // polling meanwhile.
  if (++pauseCount_ == 1) {
    if (SoundStream* stream = stream_.load()) sound_->StopAtBoundary(stream);
    state_.store(2);
  }
  return 0;
}

int SoundControl::GetState() {
  ModuleLockHold hold(lock_);
  return ThreadEnded() ? 0 : state_.load();
}

int SoundControl::GetPosition(uint32_t* ms) {
  ModuleLockHold hold(lock_);
  if (!ms) return -1;
  *ms = position_.load();
  return 0;
}

int SoundControl::SetVolume(int volume) {
  ModuleLockHold hold(lock_);
  volume_.store(volume);
  SoundStream* stream = stream_.load();
  return stream ? sound_->SetVolume(stream, volume) : 0;
}

int SoundControl::SetBalance(int balance) {
  ModuleLockHold hold(lock_);
  balance_.store(balance);
  SoundStream* stream = stream_.load();
  return stream ? sound_->SetPan(stream, balance) : 0;
}

int SoundControl::SetRate(int percent) {
  ModuleLockHold hold(lock_);
  rate_.store(percent);
  SoundStream* stream = stream_.load();
  return stream ? sound_->SetSpeed(stream, uint32_t(percent)) : 0;
}

int SoundControl::GetLevel(int* out) {
  ModuleLockHold hold(lock_);
  if (!out) return -1;
  *out = 0;
  SoundStream* stream = stream_.load();
  // The stream cannot vanish during the measurement, because the thread destroys it and publishes
  // null under the same module lock.
  if (ThreadEnded() || state_.load() == 0 || !stream || !source_) return 0;
  AudioFormat format{};
  source_->GetFormat(&format);
  const uint32_t frames = MeterFrames(format.sampleRate);
  uint32_t cursor = 0;
  sound_->GetPlayPosition(stream, &cursor);
  void* bits = nullptr;
  uint32_t bytes = 0;
  if (sound_->LockAll(stream, &bits, &bytes) != 0 || !bits) return 0;
  *out = MeasureLevel(static_cast<const uint8_t*>(bits), bytes, cursor + frames, frames, format.bitsPerSample,
                      format.channels);
  sound_->Unlock(stream);
  return 0;
}

int SoundControl::SetUserValue(uint32_t value) {
  userValue_ = value;
  return 0;
}

int SoundControl::GetUserValue(uint32_t* out) {
  if (!out) return -1;
  *out = userValue_;
  return 0;
}

int SoundControl::StreamThread() {
  if (driver_) driver_->SetThreadProcessor(GetCurrentThread(), kRoleSoundThread);
  // Play starts the thread only when both pointers are set, which these dereferences need.
  return RunStream(*sound_, *source_, loop_, *this);
}

// This wait also paces the streaming loop, which passes 1 ms per poll. A failed wait counts as a
// stop request.
bool SoundControl::StopRequested(uint32_t ms) { return WaitForSingleObject(stopEvent_, ms) != WAIT_TIMEOUT; }

void SoundControl::Started() { SetEvent(startedEvent_); }

void SoundControl::Publish(SoundStream* stream) { stream_.store(stream); }

void SoundControl::SetPosition(uint32_t ms) { position_.store(ms); }

StreamSettings SoundControl::Settings() { return {volume_.load(), balance_.load(), rate_.load()}; }

// RunStream calls this under the module lock, so a Play that finds state 0 can join the thread
// without blocking an exit that still needs the lock.
void SoundControl::Stopped() {
  state_.store(0);
  position_.store(0);
}
