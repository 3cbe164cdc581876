#pragma once
// What the streaming thread keeps between polls: the play position from the
// driver's play cursor, and when to end once the decoded data has run out.
#include <cstdint>

#include "plugin/media.h"

class StreamClock {
 public:
  // BUFFER_BYTES: both halves of the driver stream.
  StreamClock(const AudioFormat& format, uint32_t bufferBytes);

  // Takes a new play cursor and answers the position in ms; a looping sound
  // that passed its length starts counting again.
  uint32_t Advance(uint32_t cursor);

  uint32_t LengthMs() const { return lengthMs_; }

 private:
  uint32_t lengthMs_;
  float bytesPerMs_;
  uint32_t bufferBytes_;
  uint32_t played_ = 0;  // bytes since the start or the last wrap
  uint32_t last_ = 0;    // the previous cursor
};

// Counts refills once the source has stopped delivering: the first refill
// without data still plays (it holds the tail), the next one ends the stream.
class EndCounter {
 public:
  // READ_RESULT: the source's Read answer for the half just filled. False
  // when the stream should end now.
  bool Continue(int readResult);

 private:
  uint32_t counter_ = 1;
};
