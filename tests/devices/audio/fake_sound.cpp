/*
 * Simulates playback with the reader as its clock: each position read moves the cursor of a
 * playing stream and frees the half it leaves, which the writer then claims and refills. One mutex
 * guards the streams and settings; the calls hold it throughout, except the pausing call, which
 * lets go between its polls so that the writer can get on.
 */
#include "tests/devices/audio/fake_sound.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

void FakeSound::RefuseStreams(bool refuse) {
  std::lock_guard hold(mutex_);
  refuse_ = refuse;
}

void FakeSound::NotifyAtStartAndLate(bool on) {
  std::lock_guard hold(mutex_);
  notifyAtStartAndLate_ = on;
}

int FakeSound::LiveStreams() {
  std::lock_guard hold(mutex_);
  return int(streams_.size());
}

int FakeSound::Activations() {
  std::lock_guard hold(mutex_);
  return activations_;
}

int FakeSound::MasterVolume() {
  std::lock_guard hold(mutex_);
  return masterVolume_;
}

int FakeSound::MasterPan() {
  std::lock_guard hold(mutex_);
  return masterPan_;
}

int FakeSound::Activate(int) {
  std::lock_guard hold(mutex_);
  ++activations_;
  return 0;
}

int FakeSound::CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t, uint32_t bitsPerSample,
                            uint32_t channels) {
  std::lock_guard hold(mutex_);
  if (!out || refuse_ || halfBytes == 0) return -1;
  auto stream = std::make_unique<Stream>();
  stream->half = halfBytes;
  stream->bits = bitsPerSample;
  const uint32_t frame = std::max<uint32_t>(1, bitsPerSample / 8 * channels);
  // The step is cut to whole frames: with 64 steps, a 1000-byte half and 4-byte frames, 15 becomes
  // 12. A 200-byte half gives 3, cut to 0, so the maximum raises it to one frame; otherwise the
  // cursor would never move.
  stream->step = std::max(frame, halfBytes / stepsPerHalf_ / frame * frame);
  stream->buffer.assign(2 * size_t(halfBytes), 0xA5);  // neither silence nor a marker
  *out = reinterpret_cast<SoundStream*>(stream.get());
  // The handle is the stream's own address. It stays valid as the list grows because the list
  // holds pointers, not the streams themselves.
  streams_.push_back(std::move(stream));
  return 0;
}

int FakeSound::DestroyStream(SoundStream* stream) {
  std::lock_guard hold(mutex_);
  const auto found = std::find_if(streams_.begin(), streams_.end(),
                                  [stream](const auto& each) { return each.get() == &Of(stream); });
  // An address not in the list answers -1; the other calls use the handle without looking it up,
  // so it must be live.
  if (found == streams_.end()) return -1;
  streams_.erase(found);
  return 0;
}

int FakeSound::LockAll(SoundStream* stream, void** bits, uint32_t* bytes) {
  std::lock_guard hold(mutex_);
  Stream& s = Of(stream);
  *bits = s.buffer.data();
  *bytes = uint32_t(s.buffer.size());
  return 0;
}

int FakeSound::LockNextHalf(SoundStream* stream, void** bits, uint32_t) {
  std::lock_guard hold(mutex_);
  Stream& s = Of(stream);
  // The driver would wait here; its writer only asks once a half is free.
  const int index = s.free[0] ? 0 : s.free[1] ? 1 : -1;
  if (index < 0) return -1;
  // The half is claimed here rather than at unlock, so a second call gets the other half or -1.
  s.free[index] = false;
  uint8_t* half = s.buffer.data() + size_t(index) * s.half;
  // Whatever the writer leaves unfilled is silence: 0 for 16-bit samples, 128 for the others.
  std::memset(half, s.bits == 16 ? 0 : 128, s.half);
  *bits = half;
  return 0;
}

int FakeSound::HasFreeHalf(SoundStream* stream) {
  std::lock_guard hold(mutex_);
  const Stream& s = Of(stream);
  return s.free[0] || s.free[1] ? 0 : -1;
}

int FakeSound::Play(SoundStream* stream) {
  std::lock_guard hold(mutex_);
  Stream& s = Of(stream);
  // A repeated Play must not clear the flags below, or a half waiting for its refill would no
  // longer be offered.
  if (s.state == 1) return 0;
  s.free[0] = false;
  s.free[1] = notifyAtStartAndLate_;
  s.state = 1;
  return 0;
}

int FakeSound::Stop(SoundStream* stream) {
  std::lock_guard hold(mutex_);
  Stream& s = Of(stream);
  // Both halves become free so that they can be filled before the next Play. The cursor stays
  // where it was.
  s.free[0] = s.free[1] = true;
  s.state = 0;
  return 0;
}

int FakeSound::StopAtBoundary(SoundStream* stream) {
  for (;;) {
    {
      std::lock_guard hold(mutex_);
      Stream& s = Of(stream);
      if (s.state != 1) return 0;
      // Pauses only once both halves are filled, so another thread must keep refilling; a Stop
      // meanwhile also ends the wait.
      if (!s.free[0] && !s.free[1]) {
        s.state = 2;
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int FakeSound::GetPlayPosition(SoundStream* stream, uint32_t* out) {
  std::lock_guard hold(mutex_);
  Stream& s = Of(stream);
  if (s.state == 1) {
    for (int half = 0; half < 2; ++half) {
      // Late frees from the previous read take effect before the cursor moves, so a half left in
      // this read waits for the next.
      if (s.pendingFree[half]) s.free[half] = true;
      s.pendingFree[half] = false;
    }
    const uint32_t before = s.cursor;
    s.cursor = (s.cursor + s.step) % (2 * s.half);
    // Leaving half 0 frees it; wrapping to the start frees half 1.
    bool* frees = notifyAtStartAndLate_ ? s.pendingFree : s.free;
    // With 200-byte halves and a step of 50, 150 to 200 frees half 0 and 350 to 0 frees half 1.
    if (before < s.half && s.cursor >= s.half) frees[0] = true;
    if (s.cursor < before) frees[1] = true;
  }
  *out = s.cursor;
  return 0;
}

int FakeSound::SetMasterVolume(int volume) {
  std::lock_guard hold(mutex_);
  masterVolume_ = volume;
  return 0;
}

int FakeSound::SetMasterPan(int pan) {
  std::lock_guard hold(mutex_);
  masterPan_ = pan;
  return 0;
}
