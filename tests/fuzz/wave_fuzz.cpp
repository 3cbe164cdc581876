// Wave files as the wave codec lays them out.
#include <cstddef>
#include <cstdint>
#include "codecs/acm/wave_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wave::WaveLayout layout;
  if (!wave::ReadLayout(data, uint32_t(size), &layout)) return 0;
  // Every byte the layout names lies in the file.
  if (layout.dataOffset > size || layout.dataSize > size - layout.dataOffset) __builtin_trap();
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < layout.dataSize; i += 4096) sum = sum + data[layout.dataOffset + i];
  wave::BytesPerSecond(layout.format);
  return 0;
}
