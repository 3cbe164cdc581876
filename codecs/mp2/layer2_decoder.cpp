#include "codecs/mp2/layer2_decoder.h"

#include <cmath>
#include <numbers>
#include <cstring>

namespace mp2 {

namespace {

// Reads big-endian bit fields; the caller guarantees the bytes it reaches.
class BitReader {
 public:
  explicit BitReader(const uint8_t* data) : data_(data) {}
  uint32_t Read(int bits) {
    const uint8_t* p = data_ + (position_ >> 3);
    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    const uint32_t value = (word << (position_ & 7)) >> (32 - bits);
    position_ += uint32_t(bits);
    return value;
  }
  uint32_t BytesUsed() const { return (position_ + 7) >> 3; }

 private:
  const uint8_t* data_;
  uint32_t position_ = 0;
};

// The window scaled to the 16-bit output range (coefficients x 32768).
struct Window {
  alignas(32) float taps[512];
  Window() {
    for (int i = 0; i < 512; ++i) taps[i] = float(kSynthesisWindow[i]) * 0.5f;
  }
};
const Window window;

// 1 / (2 cos((2i + 1) pi / 2n)) for the split of an n-point DCT-II.
template <int N>
struct SplitFactors {
  float values[N / 2];
  SplitFactors() {
    for (int i = 0; i < N / 2; ++i) values[i] = float(0.5 / std::cos((i + 0.5) * std::numbers::pi / N));
  }
};
const SplitFactors<32> split32;
const SplitFactors<16> split16;
const SplitFactors<8> split8;
const SplitFactors<4> split4;
const SplitFactors<2> split2;

template <int N>
const float* Split() {
  if constexpr (N == 32) return split32.values;
  if constexpr (N == 16) return split16.values;
  if constexpr (N == 8) return split8.values;
  if constexpr (N == 4) return split4.values;
  return split2.values;
}

// X[k] = sum x[n] cos((2n + 1) k pi / 2N), in place, by halving (Lee).
template <int N>
inline void Dct(float* v) {
  if constexpr (N == 1) {
    return;
  } else {
    constexpr int half = N / 2;
    const float* factors = Split<N>();
    float t[N];
    for (int i = 0; i < half; ++i) {
      const float x = v[i], y = v[N - 1 - i];
      t[i] = x + y;
      t[half + i] = (x - y) * factors[i];
    }
    Dct<half>(t);
    Dct<half>(t + half);
    for (int i = 0; i < half - 1; ++i) {
      v[2 * i] = t[i];
      v[2 * i + 1] = t[half + i] + t[half + i + 1];
    }
    v[N - 2] = t[half - 1];
    v[N - 1] = t[N - 1];
  }
}

inline int16_t ToSample(float value) {
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return int16_t(value);  // towards zero
}

}  // namespace

Layer2Decoder::Layer2Decoder() { Reset(); }

void Layer2Decoder::Reset() {
  std::memset(synthesis_, 0, sizeof synthesis_);
}

void Layer2Decoder::Synthesise(Synthesis& state, const float* subbands, int16_t* pcm, int step) {
  float x[32];
  std::memcpy(x, subbands, sizeof x);
  Dct<32>(x);

  // The 64-sample vector V[i] = sum S[k] cos((16 + i)(2k + 1) pi / 64),
  // from the transform's symmetries.
  state.newest = (state.newest + 15) & 15;
  float* v = state.vectors[state.newest];
  for (int i = 0; i < 16; ++i) v[i] = x[16 + i];
  v[16] = 0.0f;
  for (int i = 17; i < 32; ++i) v[i] = -x[48 - i];
  for (int i = 32; i <= 48; ++i) v[i] = -x[48 - i];
  for (int i = 49; i < 64; ++i) v[i] = -x[i - 48];
  std::memcpy(state.vectors[state.newest + 16], v, 64 * sizeof(float));

  // Output j takes the first half of the even-aged vectors and the second half
  // of the odd-aged ones, each tap with window coefficient 32 x age + j.
  alignas(32) float sums[32] = {};
  for (int age = 0; age < 16; ++age) {
    const float* u = state.vectors[state.newest + age] + (age & 1) * 32;
    const float* w = window.taps + age * 32;
    for (int j = 0; j < 32; ++j) sums[j] += u[j] * w[j];
  }
  for (int j = 0; j < 32; ++j) pcm[j * step] = ToSample(sums[j]);
}

uint32_t Layer2Decoder::DecodeFrame(const uint8_t* data, int outputChannels, int16_t* pcm) {
  BitReader bits(data);
  const FrameHeader header{bits.Read(16) << 16 | bits.Read(16)};
  if (header.HasCrc()) bits.Read(16);
  const int channels = header.Channels();
  const AllocationTable& table =
      kAllocationTables[SelectAllocationTable(header.SampleRate(), header.BitRateKbps(), channels)];
  const int limit = table.subbandLimit;
  int bound = header.Mode() == kJointStereo ? 4 * header.ModeExtension() + 4 : limit;
  if (bound > limit) bound = limit;

  // Quantiser class per channel and subband, -1 without samples.
  int8_t quant[2][kSubbands];
  for (int sb = 0; sb < limit; ++sb) {
    const int fieldBits = table.allocationBits[sb];
    for (int ch = 0; ch < channels; ++ch) {
      const uint32_t value = (sb < bound || ch == 0) ? bits.Read(fieldBits) : 0;
      quant[ch][sb] = (sb < bound || ch == 0) ? table.quantClass[sb][value] : quant[0][sb];
    }
  }
  uint8_t selection[2][kSubbands];
  for (int sb = 0; sb < limit; ++sb)
    for (int ch = 0; ch < channels; ++ch)
      if (quant[ch][sb] >= 0) selection[ch][sb] = uint8_t(bits.Read(2));

  // Factor per channel, subband and third of the frame: the scale factor
  // over the quantiser's step count, as a sample is (2v - (steps - 1)) / steps.
  float factor[2][kSubbands][3];
  for (int sb = 0; sb < limit; ++sb)
    for (int ch = 0; ch < channels; ++ch) {
      if (quant[ch][sb] < 0) continue;
      uint32_t index[3];
      switch (selection[ch][sb]) {
        case 0:
          index[0] = bits.Read(6);
          index[1] = bits.Read(6);
          index[2] = bits.Read(6);
          break;
        case 1:
          index[0] = index[1] = bits.Read(6);
          index[2] = bits.Read(6);
          break;
        case 2:
          index[0] = index[1] = index[2] = bits.Read(6);
          break;
        default:
          index[0] = bits.Read(6);
          index[1] = index[2] = bits.Read(6);
          break;
      }
      const float inverse = 1.0f / float(kQuantClassTable[quant[ch][sb]].steps);
      for (int part = 0; part < 3; ++part) factor[ch][sb][part] = kScaleFactors[index[part]] * inverse;
    }

  // Subband samples of one granule: [channel][sample][subband].
  alignas(32) float samples[2][3][kSubbands];
  const int outputs = outputChannels;
  for (int granule = 0; granule < 12; ++granule) {
    const int part = granule >> 2;
    std::memset(samples, 0, sizeof samples);
    for (int sb = 0; sb < limit; ++sb) {
      const int readChannels = sb < bound ? channels : 1;
      for (int ch = 0; ch < readChannels; ++ch) {
        const int q = quant[ch][sb];
        if (q < 0) continue;
        const QuantClass& quantiser = kQuantClassTable[q];
        const int steps = int(quantiser.steps);
        int values[3];
        if (quantiser.grouped) {
          uint32_t code = bits.Read(quantiser.bits);
          values[0] = int(code % quantiser.steps);
          code /= quantiser.steps;
          values[1] = int(code % quantiser.steps);
          values[2] = int(code / quantiser.steps);
        } else {
          values[0] = int(bits.Read(quantiser.bits));
          values[1] = int(bits.Read(quantiser.bits));
          values[2] = int(bits.Read(quantiser.bits));
        }
        for (int s = 0; s < 3; ++s) {
          const float level = float(2 * values[s] - (steps - 1));
          samples[ch][s][sb] = level * factor[ch][sb][part];
          if (readChannels == 1 && channels == 2) samples[1][s][sb] = level * factor[1][sb][part];
        }
      }
    }
    int16_t* out = pcm + granule * 3 * 32 * outputs;
    for (int s = 0; s < 3; ++s) {
      int16_t* slot = out + s * 32 * outputs;
      if (outputs == 1) {
        Synthesise(synthesis_[0], samples[0][s], slot, 1);
      } else {
        Synthesise(synthesis_[0], samples[0][s], slot, 2);
        Synthesise(synthesis_[1], samples[channels == 2 ? 1 : 0][s], slot + 1, 2);
      }
    }
  }
  return bits.BytesUsed();
}

}  // namespace mp2
