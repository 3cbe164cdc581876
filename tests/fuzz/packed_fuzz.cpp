// The packed streams on their own: byte 0 picks the decoder, bytes 1 to 3 the
// output size (up to 16 MB), the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "codecs/merge/lzss_decoder.h"
#include "codecs/merge/member_unpack.h"
#include "codecs/merge/range_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t outSize = data[1] | data[2] << 8 | (data[3] & 0x0F) << 16;
  const uint8_t* stream = data + 4;
  const size_t streamSize = size - 4;
  std::vector<uint8_t> out(outSize);
  size_t written;
  switch (data[0] % 5) {
    case 0: LzssDecode(stream, streamSize, out.data(), out.size(), &written); break;
    case 1: RangeDecodePlane(stream, streamSize, out.data(), out.size()); break;
    case 2: RangeDecodeMember(stream, streamSize, out.data(), out.size(), &written); break;
    default: UnpackMember(uint16_t(data[0] % 5 - 2), stream, streamSize, out.data(), out.size()); break;
  }
  return 0;
}
