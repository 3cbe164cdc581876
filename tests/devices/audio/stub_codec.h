#pragma once
// A decoded sound stream for tests in place of the sound codecs: BLOCK_COUNT
// blocks whose samples a fill rule chooses (by default every sample of block
// i is i + 1, so that a block is known by its first sample), then silence
// and -1, or again from block 0 when started looping.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "plugin/media.h"

struct StubSound {
  uint32_t sampleRate = 22050;
  uint16_t bitsPerSample = 16;
  uint16_t channels = 1;
  uint32_t blockMs = 100;     // each block's length
  uint32_t blockCount = 3;
  // Fills one block (BYTES long) of block number BLOCK; null: the markers.
  std::function<void(uint32_t block, uint8_t* data, uint32_t bytes)> fill;

  uint32_t BlockBytes() const;
};

// Fills every sample with one value (an unsigned byte for 8-bit sound).
std::function<void(uint32_t, uint8_t*, uint32_t)> ConstantSamples(uint16_t bitsPerSample, int value);

// The value a half's first sample reads as: int16 for 16-bit sound, the
// byte for 8-bit sound.
int FirstSample(const uint8_t* data, uint16_t bitsPerSample);

class StubCodec final : public _IAudioCodec {
 public:
  // LIVE, when given, counts the streams not yet deleted.
  StubCodec(std::string name, StubSound sound, std::atomic<int>* live = nullptr);

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Open(const char*) override { return 0; }
  int Close() override { return 0; }
  int GetName(char** out) override;
  int GetFormat(AudioFormat* out) override;
  int GetBlockSize(uint32_t* out) override;
  int Read(void* destination) override;
  int Start(int32_t loop) override;
  int Stop() override;
  int IsEnded() override { return ended_ ? -1 : 0; }
  int Destroy() override;
  int GetHandle(void** out) override;

  std::atomic<int> starts{0};
  std::atomic<int> stops{0};

 private:
  ~StubCodec();

  std::string name_;
  StubSound sound_;
  std::atomic<int>* live_;
  std::atomic<int> references_{1};
  uint32_t next_ = 0;
  bool loop_ = false;
  bool ended_ = true;
};
