#include "codecs/mp2/layer2_decoder.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace mp2 {

namespace {

// Reads big-endian bit fields of at most 16 bits; the caller guarantees the
// bytes it reaches, and 3 bytes beyond.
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
  float taps[512];
  Window() {
    for (int i = 0; i < 512; ++i) taps[i] = float(kSynthesisWindow[i]) * 0.5f;
  }
};
const Window window;

// Four floats that the compiler keeps in one vector register.
typedef float Lanes __attribute__((vector_size(16)));
inline Lanes Load(const float* p) {
  Lanes lanes;
  std::memcpy(&lanes, p, sizeof lanes);
  return lanes;
}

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
// T is a float or a vector of floats, one transform per lane.
template <int N, typename T>
inline void Dct(T* v) {
  if constexpr (N == 1) {
    return;
  } else {
    constexpr int half = N / 2;
    const float* factors = Split<N>();
    T t[N];
    for (int i = 0; i < half; ++i) {
      const T x = v[i], y = v[N - 1 - i];
      t[i] = x + y;
      t[half + i] = (x - y) * factors[i];
    }
    Dct<half, T>(t);
    Dct<half, T>(t + half);
    for (int i = 0; i < half - 1; ++i) {
      v[2 * i] = t[i];
      v[2 * i + 1] = t[half + i] + t[half + i + 1];
    }
    v[N - 2] = t[half - 1];
    v[N - 1] = t[N - 1];
  }
}

// Limited to the 16-bit range, then truncated towards zero.
inline int16_t ToSample(float value) {
  value = value < 32767.0f ? value : 32767.0f;
  value = value > -32768.0f ? value : -32768.0f;
  return int16_t(int(value));
}

// The three levels of each codeword of a grouped quantiser, as 2v - (steps - 1).
struct GroupTable {
  int8_t levels[1024][3];
  explicit GroupTable(int steps) {
    for (int code = 0; code < 1024; ++code) {
      int rest = code;
      for (int s = 0; s < 3; ++s) {
        levels[code][s] = int8_t(2 * (rest % steps) - (steps - 1));
        rest /= steps;
      }
    }
  }
};
const GroupTable group3(3), group5(5), group9(9);

const GroupTable& Groups(uint32_t steps) { return steps == 3 ? group3 : steps == 5 ? group5 : group9; }

}  // namespace

Layer2Decoder::Layer2Decoder() { Reset(); }

void Layer2Decoder::Reset() {
  std::memset(synthesis_, 0, sizeof synthesis_);
}

void Layer2Decoder::Synthesise(Synthesis& state, const float (*subbands)[kSlots], float* out) {
  for (int first = 0; first < kSlots; first += 4) {
    // Four time slots at once, one per lane.
    Lanes x[32];
    for (int k = 0; k < 32; ++k) x[k] = Load(&subbands[k][first]);
    Dct<32, Lanes>(x);

    for (int lane = 0; lane < 4; ++lane) {
      // The 64-sample vector V[i] = sum S[k] cos((16 + i)(2k + 1) pi / 64),
      // from the transform's symmetries.
      state.newest = (state.newest + 15) & 15;
      float* v = state.vectors[state.newest];
      for (int i = 0; i < 16; ++i) v[i] = x[16 + i][lane];
      v[16] = 0.0f;
      for (int i = 17; i <= 48; ++i) v[i] = -x[48 - i][lane];
      for (int i = 49; i < 64; ++i) v[i] = -x[i - 48][lane];

      // Output j takes the first half of the even-aged vectors and the second
      // half of the odd-aged ones, each tap with window coefficient
      // 32 x age + j. The 32 sums stay in eight registers over the 16 ages.
      Lanes sums[8] = {};
      for (int age = 0; age < 16; ++age) {
        const float* u = state.vectors[(state.newest + age) & 15] + (age & 1) * 32;
        const float* w = window.taps + age * 32;
        for (int k = 0; k < 8; ++k) sums[k] += Load(u + 4 * k) * Load(w + 4 * k);
      }
      std::memcpy(out + (first + lane) * 32, sums, sizeof sums);
    }
  }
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

  // Subband samples of the frame by channel, subband and time slot.
  float samples[2][kSubbands][kSlots];
  std::memset(samples, 0, sizeof samples);
  for (int granule = 0; granule < 12; ++granule) {
    const int part = granule >> 2;
    const int slot = granule * 3;
    for (int sb = 0; sb < limit; ++sb) {
      const int readChannels = sb < bound ? channels : 1;
      for (int ch = 0; ch < readChannels; ++ch) {
        const int q = quant[ch][sb];
        if (q < 0) continue;
        const QuantClass& quantiser = kQuantClassTable[q];
        int levels[3];
        if (quantiser.grouped) {
          // A codeword past the last group (a damaged stream) wraps around.
          const int8_t* group = Groups(quantiser.steps).levels[bits.Read(quantiser.bits)];
          levels[0] = group[0];
          levels[1] = group[1];
          levels[2] = group[2];
        } else {
          const int offset = int(quantiser.steps) - 1;
          levels[0] = 2 * int(bits.Read(quantiser.bits)) - offset;
          levels[1] = 2 * int(bits.Read(quantiser.bits)) - offset;
          levels[2] = 2 * int(bits.Read(quantiser.bits)) - offset;
        }
        for (int s = 0; s < 3; ++s) {
          const float level = float(levels[s]);
          samples[ch][sb][slot + s] = level * factor[ch][sb][part];
          if (readChannels == 1 && channels == 2) samples[1][sb][slot + s] = level * factor[1][sb][part];
        }
      }
    }
  }

  float left[kSamplesPerFrame], right[kSamplesPerFrame];
  Synthesise(synthesis_[0], samples[0], left);
  if (outputChannels == 1) {
    for (int i = 0; i < kSamplesPerFrame; ++i) pcm[i] = ToSample(left[i]);
  } else {
    Synthesise(synthesis_[1], samples[channels == 2 ? 1 : 0], right);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
      pcm[2 * i] = ToSample(left[i]);
      pcm[2 * i + 1] = ToSample(right[i]);
    }
  }
  return bits.BytesUsed();
}

}  // namespace mp2
