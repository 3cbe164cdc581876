/*
 * Greedy LZSS packing: at each position the longest earlier match found becomes a two-byte
 * reference, or else one byte goes out as a literal. Earlier positions are found through hash
 * chains: head holds the newest position per hash, previous links each position to the one before
 * it with the same hash. ItemWriter turns the choices into flag bytes and items.
 */
#include "codecs/merge/writer/lzss_encoder.h"

#include "codecs/merge/lzss_decoder.h"

namespace {

constexpr uint32_t kHashBits = 15;
// Bounds the search per position, so repetitive data with long chains may miss a longer match
// further back.
constexpr int kChainLimit = 96;

uint32_t Hash3(const uint8_t* p) {
  return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

// Collects items eight to a flag byte.
class ItemWriter {
 public:
  explicit ItemWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Literal(uint8_t byte) {
    Begin(1);
    out_.push_back(byte);
  }

  void Reference(uint32_t ringPosition, uint32_t length) {
    Begin(0);
    // The low 12 bits are the position, the high 4 the length above the minimum. Source position 0
    // lies at 0xFEE, so one byte over the minimum gives 0x1FEE, written EE 1F.
    const uint32_t word = (ringPosition & 0xFFF) | (length - kLzssMinLength) << 12;
    out_.push_back(uint8_t(word));
    out_.push_back(uint8_t(word >> 8));
  }

 private:
  void Begin(uint8_t flag) {
    // used_ starts at 8, so the first item opens a flag byte. It is kept as an index because out_
    // may reallocate.
    if (used_ == 8) {
      flagAt_ = out_.size();
      out_.push_back(0);
      used_ = 0;
    }
    out_[flagAt_] |= uint8_t(flag << used_);
    ++used_;
  }

  std::vector<uint8_t>& out_;
  size_t flagAt_ = 0;
  int used_ = 8;
};

}  // namespace

std::vector<uint8_t> LzssEncode(const uint8_t* source, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size + size / 8 + 1);
  ItemWriter items(out);
  std::vector<int64_t> head(size_t(1) << kHashBits, -1);
  std::vector<int64_t> previous(size, -1);

  auto insert = [&](size_t at) {
    // Hash3 reads three bytes, so the last two positions are never entered.
    if (at + 3 > size) return;
    const uint32_t h = Hash3(source + at);
    previous[at] = head[h];
    head[h] = int64_t(at);
  };

  size_t at = 0;
  while (at < size) {
    size_t bestLength = 0, bestFrom = 0;
    if (at + kLzssMinLength <= size) {
      const size_t most = size - at < kLzssMaxLength ? size - at : kLzssMaxLength;
      int64_t candidate = head[Hash3(source + at)];
      for (int tries = 0; candidate >= 0 && tries < kChainLimit; ++tries) {
        const size_t from = size_t(candidate);
        // Chains run from newest to oldest, so every later candidate would be further away still.
        if (at - from > kLzssRingSize) break;
        size_t length = 0;
        while (length < most && source[from + length] == source[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = from;
          if (length == most) break;
        }
        candidate = previous[from];
      }
    }
    if (bestLength >= kLzssMinLength) {
      items.Reference(uint32_t(kLzssRingStart + bestFrom), uint32_t(bestLength));
      // Positions inside the match are entered too, so later matches can start there.
      for (size_t i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      items.Literal(source[at]);
      insert(at);
      ++at;
    }
  }
  return out;
}
