/*
 * Turns cursor readings into a play position and read results into the decision to go on or end.
 */
#include "devices/audio/stream_clock.h"

#include "devices/audio/audio_rules.h"

StreamClock::StreamClock(const AudioFormat& format, uint32_t bufferBytes)
    : lengthMs_(StreamLengthMs(format)), bytesPerMs_(BytesPerMillisecond(format)), bufferBytes_(bufferBytes) {}

uint32_t StreamClock::Advance(uint32_t cursor) {
  // A cursor behind the last one has wrapped around the buffer.
  const uint32_t delta = cursor >= last_ ? cursor - last_ : bufferBytes_ - last_ + cursor;
  // With a 1000-byte buffer, cursors of 900 and then 100 give 1000 - 900 + 100 = 200 bytes played.
  last_ = cursor;
  played_ += delta;
  const uint32_t ms = bytesPerMs_ > 0.0f ? TruncateToUnsigned(float(played_) / bytesPerMs_) : 0;
  if (ms > lengthMs_) {
    played_ = 0;
    return ms - lengthMs_;
  }
  return ms;
}

bool EndCounter::Continue(int readResult) {
  // A result of 0 leaves the counter unchanged. The first other result takes it from 1 to 0, and
  // the second returns false.
  const uint32_t next = readResult == 0 ? counter_ + 1 : counter_;
  if (next == 0) return false;
  counter_ = next - 1;
  return true;
}
