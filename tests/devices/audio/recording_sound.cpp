/*
 * Notes what passes through on the way to the inner device. Records are only ever appended and
 * outlive their streams, while a map leads from each live handle to its record and is cleared on
 * destruction. The mutex covers the notes alone and is never held during an inner call, since
 * pausing can block until another thread has written through this same object.
 */
#include "tests/devices/audio/recording_sound.h"

#include "tests/devices/audio/stub_codec.h"

SplitWrites Split(const StreamRecord& record) {
  SplitWrites split;
  for (const HalfWrite& write : record.writes) {
    // Compares with the last fresh write, which restores do not replace, so repeated restores are
    // all judged against the original sound. Halves 0, 1, 1, 0 give three fresh writes and one
    // restore.
    if (split.fresh.empty() || split.fresh.back().half != write.half) {
      split.fresh.push_back(write);
      continue;
    }
    ++split.restores;
    if (write.marker != split.fresh.back().marker) ++split.wrongRestores;
  }
  return split;
}

std::vector<StreamRecord> RecordingSound::Streams() {
  std::lock_guard hold(mutex_);
  return records_;
}

StreamRecord RecordingSound::Last() {
  std::lock_guard hold(mutex_);
  return records_.empty() ? StreamRecord{} : records_.back();
}

int RecordingSound::CreateStream(SoundStream** out, uint32_t halfBytes, uint32_t sampleRate,
                                 uint32_t bitsPerSample, uint32_t channels) {
  const int result = inner_.CreateStream(out, halfBytes, sampleRate, bitsPerSample, channels);
  if (result != 0) return result;
  void* base = nullptr;
  uint32_t bytes = 0;
  // Locked just to learn where the buffer starts; that address later tells half 0 from half 1.
  inner_.LockAll(*out, &base, &bytes);
  inner_.Unlock(*out);
  std::lock_guard hold(mutex_);
  StreamRecord record;
  record.halfBytes = halfBytes;
  record.sampleRate = sampleRate;
  record.bitsPerSample = bitsPerSample;
  record.channels = channels;
  records_.push_back(record);
  // Keeps an index, because a pointer into the records would dangle when the vector grows.
  live_[*out] = Live{records_.size() - 1, static_cast<uint8_t*>(base)};
  return 0;
}

int RecordingSound::DestroyStream(SoundStream* stream) {
  {
    std::lock_guard hold(mutex_);
    const auto live = live_.find(stream);
    if (live != live_.end()) {
      StreamRecord& record = records_[live->second.record];
      record.destroyed = true;
      record.playedAtDestroy = record.played;
      // Forgotten before the inner destroy: afterwards another thread could be given the same
      // address for a new stream, and this would erase the wrong entry.
      live_.erase(live);
    }
  }
  return inner_.DestroyStream(stream);
}

int RecordingSound::LockAll(SoundStream* stream, void** bits, uint32_t* bytes) {
  return inner_.LockAll(stream, bits, bytes);
}

int RecordingSound::LockNextHalf(SoundStream* stream, void** bits, uint32_t bytes) {
  const int result = inner_.LockNextHalf(stream, bits, bytes);
  std::lock_guard hold(mutex_);
  // Only a successful lock yields an address. It is kept because the unlock call is given just the
  // stream.
  if (result == 0) live_.at(stream).locked = static_cast<uint8_t*>(*bits);
  return result;
}

int RecordingSound::UnlockHalf(SoundStream* stream) {
  {
    std::lock_guard hold(mutex_);
    Live& live = live_.at(stream);
    if (live.locked) {
      StreamRecord& record = records_[live.record];
      const int half = live.locked == live.base ? 0 : 1;
      // The sample is read before the inner unlock, while the half is still held and its contents
      // are complete.
      record.writes.push_back({half, FirstSample(live.locked, uint16_t(record.bitsPerSample)), record.played});
      live.locked = nullptr;
    }
  }
  return inner_.UnlockHalf(stream);
}

int RecordingSound::Play(SoundStream* stream) {
  {
    std::lock_guard hold(mutex_);
    ++records_[live_.at(stream).record].plays;
  }
  return inner_.Play(stream);
}

int RecordingSound::StopAtBoundary(SoundStream* stream) {
  {
    std::lock_guard hold(mutex_);
    // Counted before the call, so a pause that is still waiting already shows.
    ++records_[live_.at(stream).record].pauses;
  }
  return inner_.StopAtBoundary(stream);
}

int RecordingSound::SetSpeed(SoundStream* stream, uint32_t percent) {
  {
    std::lock_guard hold(mutex_);
    // Stores the value asked for, whatever the inner device answers.
    records_[live_.at(stream).record].speed = percent;
  }
  return inner_.SetSpeed(stream, percent);
}

int RecordingSound::SetVolume(SoundStream* stream, int volume) {
  {
    std::lock_guard hold(mutex_);
    records_[live_.at(stream).record].volume = volume;
  }
  return inner_.SetVolume(stream, volume);
}

int RecordingSound::SetPan(SoundStream* stream, int pan) {
  {
    std::lock_guard hold(mutex_);
    records_[live_.at(stream).record].pan = pan;
  }
  return inner_.SetPan(stream, pan);
}

int RecordingSound::GetPlayPosition(SoundStream* stream, uint32_t* out) {
  const int result = inner_.GetPlayPosition(stream, out);
  if (result != 0) return result;
  std::lock_guard hold(mutex_);
  Live& live = live_.at(stream);
  StreamRecord& record = records_[live.record];
  const uint32_t buffer = 2 * record.halfBytes;
  // A smaller cursor means it wrapped: in a 400-byte buffer, 350 to 50 adds 50 + 50 = 100. A full
  // turn between two reads would count as nothing, so the cursor must be read more than once per
  // turn.
  record.played += *out >= live.lastCursor ? *out - live.lastCursor : buffer - live.lastCursor + *out;
  live.lastCursor = *out;
  return 0;
}
