#include "codecs/merge/lzss_decoder.h"

#include <cstring>

// The ring always holds the last 4096 bytes written (zeros before the first),
// so a reference to ring position p reads the output at a fixed distance
// behind the write position: the ring itself is never kept.
namespace {

// Room for a whole flag byte's items without bound checks: eight references
// of 18 bytes with a word's slack after them, and 16 source bytes with a
// word's read after the last literal.
constexpr size_t kRoomOut = 8 * kLzssMaxLength + 8;
constexpr size_t kRoomIn = 16 + 8;

inline void Copy8(uint8_t* to, const uint8_t* from) {
  uint64_t word;
  std::memcpy(&word, from, 8);
  std::memcpy(to, &word, 8);
}

// Copies one reference's bytes to out; slack says whether 24 bytes may be
// written from out. Answers the new write position.
inline uint8_t* CopyReference(uint8_t* out, const uint8_t* destination, uint32_t word, bool slack) {
  const size_t length = (word >> 12) + kLzssMinLength;
  const size_t produced = size_t(out - destination);
  size_t distance = (kLzssRingStart + produced - (word & 0xFFF)) & (kLzssRingSize - 1);
  if (distance == 0) distance = kLzssRingSize;
  const uint8_t* from = out - distance;
  if (distance > produced) {
    // Reaches back before the first byte: the ring's initial zeros.
    for (size_t i = 0; i < length; ++i) out[i] = produced + i >= distance ? from[i] : 0;
  } else if (distance >= 8 && slack) {
    // Whole words: each word's source lies before its destination, and the
    // bytes past length are overwritten by what follows.
    Copy8(out, from);
    Copy8(out + 8, from + 8);
    if (length > 16) Copy8(out + 16, from + 16);
  } else {
    // A run over the bytes just written, or the last bytes of the output.
    for (size_t i = 0; i < length; ++i) out[i] = from[i];
  }
  return out + length;
}

}  // namespace

bool LzssDecode(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t capacity,
                size_t* written) {
  const uint8_t* in = source;
  const uint8_t* const end = source + sourceSize;
  uint8_t* out = destination;
  uint8_t* const limit = destination + capacity;
  bool ok = true;

  while (in < end) {
    uint32_t flags = *in++;
    if (size_t(end - in) >= kRoomIn && size_t(limit - out) >= kRoomOut) {
      for (int left = 8; left > 0;) {
        if (flags & 1) {
          // A run of literals in one word.
          int run = __builtin_ctz(~flags);
          if (run > left) run = left;
          Copy8(out, in);
          in += run;
          out += run;
          flags >>= run;
          left -= run;
        } else {
          out = CopyReference(out, destination, uint32_t(in[0]) | uint32_t(in[1]) << 8, true);
          in += 2;
          flags >>= 1;
          --left;
        }
      }
      continue;
    }

    // Near either end: every item checked.
    for (int left = 8; left > 0 && in < end; --left, flags >>= 1) {
      if (flags & 1) {
        if (out == limit) {
          ok = false;
          goto done;
        }
        *out++ = *in++;
        continue;
      }
      if (end - in < 2) {
        ok = false;
        goto done;
      }
      const uint32_t word = uint32_t(in[0]) | uint32_t(in[1]) << 8;
      in += 2;
      if (size_t(limit - out) < (word >> 12) + kLzssMinLength) {
        ok = false;
        goto done;
      }
      out = CopyReference(out, destination, word, size_t(limit - out) >= 24);
    }
  }
done:
  *written = size_t(out - destination);
  return ok;
}
