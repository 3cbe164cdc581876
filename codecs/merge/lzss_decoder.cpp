#include "codecs/merge/lzss_decoder.h"

#include <cstring>

// The ring always holds the last 4096 bytes written (zeros before the first),
// so a reference to ring position p reads the output at a fixed distance
// behind the write position: the ring itself is never kept.
namespace {

inline void Copy8(uint8_t* to, const uint8_t* from) {
  uint64_t word;
  std::memcpy(&word, from, 8);
  std::memcpy(to, &word, 8);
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
    // Eight literals in one word.
    if (flags == 0xFF && end - in >= 8 && limit - out >= 8) {
      Copy8(out, in);
      in += 8;
      out += 8;
      continue;
    }
    for (int left = 8; left > 0 && in < end;) {
      if (flags & 1) {
        // A run of literals: one word when there is room on both sides.
        size_t run = size_t(__builtin_ctz(~flags));
        if (run > size_t(left)) run = size_t(left);
        if (run > size_t(end - in)) run = size_t(end - in);
        if (size_t(limit - out) < run) {
          std::memcpy(out, in, size_t(limit - out));
          out = limit;
          ok = false;
          goto done;
        }
        if (end - in >= 8 && limit - out >= 8) Copy8(out, in);
        else std::memcpy(out, in, run);
        in += run;
        out += run;
        flags >>= run;
        left -= int(run);
        continue;
      }
      flags >>= 1;
      --left;
      if (end - in < 2) {
        ok = false;
        goto done;
      }
      const uint32_t word = uint32_t(in[0]) | uint32_t(in[1]) << 8;
      in += 2;
      const size_t length = (word >> 12) + kLzssMinLength;
      if (size_t(limit - out) < length) {
        ok = false;
        goto done;
      }
      const size_t produced = size_t(out - destination);
      size_t distance = (kLzssRingStart + produced - (word & 0xFFF)) & (kLzssRingSize - 1);
      if (distance == 0) distance = kLzssRingSize;

      if (distance > produced) {
        // Reaches back before the first byte: the ring's initial zeros.
        for (size_t i = 0; i < length; ++i, ++out) {
          const size_t at = size_t(out - destination);
          *out = at >= distance ? out[-ptrdiff_t(distance)] : 0;
        }
      } else if (distance >= 8 && size_t(limit - out) >= 24) {
        // Whole words: each word's source lies before its destination, and
        // the bytes past length are overwritten by what follows.
        const uint8_t* from = out - distance;
        Copy8(out, from);
        Copy8(out + 8, from + 8);
        if (length > 16) Copy8(out + 16, from + 16);
        out += length;
      } else {
        // A run over the bytes just written, or the last bytes of the output.
        const uint8_t* from = out - distance;
        for (size_t i = 0; i < length; ++i) out[i] = from[i];
        out += length;
      }
    }
  }
done:
  *written = size_t(out - destination);
  return ok;
}
