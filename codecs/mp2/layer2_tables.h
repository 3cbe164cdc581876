#pragma once
// Fixed tables of MPEG-1 Audio Layer II: bit rates, sampling frequencies, the
// four bit-allocation tables, the quantisation classes, the scale factors and
// the synthesis window.
#include <cstdint>

namespace mp2 {

inline constexpr int kSubbands = 32;

// Layer II bit rates in kbit/s by bit-rate index; 0 is free format, 15 is
// not allowed.
inline constexpr uint16_t kBitRates[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
// Sampling frequencies by index; 3 is reserved.
inline constexpr uint32_t kSampleRates[4] = {44100, 48000, 32000, 0};

// A quantiser: its number of steps, the bits of one codeword, and whether
// three samples share one codeword (the 3-, 5- and 9-step quantisers).
struct QuantClass {
  uint32_t steps;
  uint8_t bits;
  bool grouped;
};
inline constexpr int kQuantClasses = 17;
extern const QuantClass kQuantClassTable[kQuantClasses];

// One bit-allocation table: the subband limit and, per subband, the bits of
// its allocation field and the quantiser class of every allocation value
// (value 0 is "no samples", so entry 0 is unused).
struct AllocationTable {
  int subbandLimit;
  uint8_t allocationBits[kSubbands];
  int8_t quantClass[kSubbands][16];
};
extern const AllocationTable kAllocationTables[4];

// Index of the allocation table for a frame.
int SelectAllocationTable(uint32_t sampleRate, uint32_t bitRateKbps, int channels);

// Scale factors 2^(1 - i/3) by index 0..62 (63 is not allowed and reads as 62).
extern const float kScaleFactors[64];

// The synthesis window in units of 2^-16.
extern const int32_t kSynthesisWindow[512];

}  // namespace mp2
