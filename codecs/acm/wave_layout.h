#pragma once
// The layout of a wave file as the wave codec reads it: the format body
// right after the RIFF header and the fmt chunk's header, an optional "fact"
// chunk after it, and then the data chunk, whatever its id.
#include <cstddef>
#include <cstdint>

namespace wave {

inline constexpr uint32_t kFormatOffset = 20;  // RIFF id, size, WAVE, "fmt ", fmt size
inline constexpr uint16_t kTagPcm = 1;

#pragma pack(push, 1)
struct WaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSecond;
  uint32_t bytesPerSecond;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
  uint16_t extraWord;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 20);
static_assert(offsetof(WaveFormat, bitsPerSample) == 14);

// The bytes of the record that a file of fileSize bytes holds: the fmt
// body's first 20 bytes at most, and none past the end of the file.
inline uint32_t FormatBytesHeld(uint32_t fileSize, uint32_t formatSize) {
  uint32_t held = formatSize < sizeof(WaveFormat) ? formatSize : uint32_t(sizeof(WaveFormat));
  const uint32_t inFile = fileSize > kFormatOffset ? fileSize - kFormatOffset : 0;
  return held < inFile ? held : inFile;
}

struct WaveLayout {
  WaveFormat format{};      // zero where the file holds less
  uint32_t formatSize = 0;  // the fmt chunk's size as written
  uint32_t dataOffset = 0;
  uint32_t dataSize = 0;    // cut to the bytes the file holds
};

// Reads the layout from the whole file; false when the fmt chunk or the
// header of the data chunk lies past the end of the file.
bool ReadLayout(const uint8_t* file, uint32_t size, WaveLayout* out);

// One second of PCM in the format (bits x channels x rate / 8).
inline uint32_t BytesPerSecond(const WaveFormat& format) {
  return uint32_t(uint64_t(format.bitsPerSample) * format.channels * format.samplesPerSecond / 8);
}

}  // namespace wave
