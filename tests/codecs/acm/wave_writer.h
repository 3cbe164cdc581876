#pragma once
// Wave files made in memory for the wave codec's tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wavetest {

struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
};

inline void PutWord(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// The fmt body of a PCM format: 16 bytes.
inline std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
  std::vector<uint8_t> body;
  PutWord(body, tag, 2);
  PutWord(body, channels, 2);
  PutWord(body, rate, 4);
  PutWord(body, rate * channels * bits / 8, 4);
  PutWord(body, channels * bits / 8, 2);
  PutWord(body, bits, 2);
  return body;
}

// "RIFF" size "WAVE", the fmt chunk, then the other chunks in order.
inline std::vector<uint8_t> Wave(const std::vector<uint8_t>& format, const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  PutWord(bytes, uint32_t(format.size()), 4);
  bytes.insert(bytes.end(), format.begin(), format.end());
  for (const Chunk& chunk : chunks) {
    bytes.insert(bytes.end(), chunk.id.begin(), chunk.id.end());
    PutWord(bytes, uint32_t(chunk.body.size()), 4);
    bytes.insert(bytes.end(), chunk.body.begin(), chunk.body.end());
  }
  const uint32_t riffSize = uint32_t(bytes.size() - 8);
  std::memcpy(&bytes[4], &riffSize, 4);
  return bytes;
}

// Bytes 0, 1, 2, ... (modulo 251, so that no block repeats another).
inline std::vector<uint8_t> Counting(size_t size, uint8_t start = 1) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t((start + i) % 251);
  return bytes;
}

}  // namespace wavetest
