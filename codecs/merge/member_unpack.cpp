/*
 * Dispatches packed data to the LZSS decoder, the range decoder or both in turn, and succeeds only
 * on an exact fit. Other methods, stored members included, are refused.
 */
#include "codecs/merge/member_unpack.h"

#include <vector>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/lzss_decoder.h"
#include "codecs/merge/range_decoder.h"

bool UnpackMember(uint16_t method, const uint8_t* stored, size_t storedSize, uint8_t* destination,
                  size_t unpackedSize) {
  size_t written = 0;
  switch (method) {
    case kMethodLzss:
      return LzssDecode(stored, storedSize, destination, unpackedSize, &written) && written == unpackedSize;
    case kMethodRange:
      return RangeDecodeMember(stored, storedSize, destination, unpackedSize, &written) &&
             written == unpackedSize;
    case kMethodRangeLzss: {
      // The range stage yields the LZSS stream, which may be longer than the
      // member when LZSS did not pay.
      uint32_t streamSize = 0;
      // The length comes from the data, so it is bounded before the buffer is allocated: a
      // 100-byte member allows 100 + 107 / 8 = 113 bytes.
      if (!RangeMemberLength(stored, storedSize, &streamSize) || streamSize > LzssStreamLimit(unpackedSize))
        return false;
      std::vector<uint8_t> stream(streamSize);
      if (!RangeDecodeMember(stored, storedSize, stream.data(), stream.size(), &written)) return false;
      // This call reuses written, so the final comparison sees the LZSS output size and not the
      // range stage's.
      return LzssDecode(stream.data(), stream.size(), destination, unpackedSize, &written) &&
             written == unpackedSize;
    }
    default:
      return false;
  }
}
