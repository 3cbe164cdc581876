// Icon and cursor files: the first image located, and every byte it names read.
#include <cstddef>
#include <cstdint>
#include "host/icon_image.h"

namespace {
uint8_t Touch(const uint8_t* bytes, uint32_t size) {
  uint8_t sum = 0;
  for (uint32_t i = 0; i < size; ++i) sum ^= bytes[i];
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto image = LocateIconImage(data, size);
  if (!image) return 0;
  volatile uint8_t sum = Touch(image->header, image->headerSize) ^ Touch(image->colourBits, image->colourSize) ^
                         Touch(image->maskBits, image->maskSize);
  (void)sum;
  return 0;
}
