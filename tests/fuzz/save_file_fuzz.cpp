// Save files: the header, the range-coded payload and the scrambling undone.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "script/state/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> payload;
  DecodeSaveFile(data, uint32_t(size), &payload);
  return 0;
}
