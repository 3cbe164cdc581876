/*
 * Generates numbered blocks of samples so that stream code can be checked by what it wrote. Start
 * rewinds to block 0 and sets the looping mode; each Read then delivers one block and advances.
 * Past the last block Read either wraps or writes silence and answers -1. The object holds its own
 * reference count, which begins at one, and deletes itself on the last Release.
 */
#include "tests/devices/audio/stub_codec.h"

#include <cstring>

// The defaults give 22050 * 2 * 1 * 100 / 1000 = 4410 bytes. The division comes last so that it
// rounds once.
uint32_t StubSound::BlockBytes() const {
  return sampleRate * (bitsPerSample / 8) * channels * blockMs / 1000;
}

std::function<void(uint32_t, uint8_t*, uint32_t)> ConstantSamples(uint16_t bitsPerSample, int value) {
  return [bitsPerSample, value](uint32_t, uint8_t* data, uint32_t bytes) {
    if (bitsPerSample == 8) {
      std::memset(data, value, bytes);
      return;
    }
    const auto sample = uint16_t(int16_t(value));
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
      data[i] = uint8_t(sample);
      data[i + 1] = uint8_t(sample >> 8);
    }
  };
}

int FirstSample(const uint8_t* data, uint16_t bitsPerSample) {
  return bitsPerSample == 8 ? data[0] : int(int16_t(uint16_t(data[0] | data[1] << 8)));
}

StubCodec::StubCodec(std::string name, StubSound sound, std::atomic<int>* live)
    : name_(std::move(name)), sound_(std::move(sound)), live_(live) {
  if (live_) ++*live_;
}

StubCodec::~StubCodec() {
  if (live_) --*live_;
}

int StubCodec::AddRef() { return ++references_; }

int StubCodec::Release() {
  const int count = --references_;
  if (count == 0) delete this;
  return count;
}

int StubCodec::Destroy() {
  delete this;
  return 0;
}

int StubCodec::GetName(char** out) {
  if (!out) return -1;
  *out = name_.data();
  return 0;
}

int StubCodec::GetFormat(AudioFormat* out) {
  if (!out) return -1;
  *out = AudioFormat{};
  out->msPerBlock = float(sound_.blockMs);
  out->bytesPerBlock = sound_.BlockBytes();
  out->blockCount = sound_.blockCount;
  out->sampleRate = sound_.sampleRate;
  out->bitsPerSample = sound_.bitsPerSample;
  out->channels = sound_.channels;
  return 0;
}

int StubCodec::GetBlockSize(uint32_t* out) {
  if (!out) return -1;
  *out = sound_.BlockBytes();
  return 0;
}

int StubCodec::Read(void* destination) {
  auto* data = static_cast<uint8_t*>(destination);
  const uint32_t bytes = sound_.BlockBytes();
  // The wrap comes before the end test, so a looping source with no blocks still falls through to
  // silence and -1.
  if (next_ >= sound_.blockCount && loop_) next_ = 0;
  if (next_ >= sound_.blockCount) {
    // 8-bit samples are unsigned, so their silence is the midpoint 128.
    std::memset(data, sound_.bitsPerSample == 8 ? 128 : 0, bytes);
    ended_ = true;
    return -1;
  }
  if (sound_.fill) sound_.fill(next_, data, bytes);
  else ConstantSamples(sound_.bitsPerSample, int(next_ + 1))(next_, data, bytes);
  ++next_;
  return 0;
}

int StubCodec::Start(int32_t loop) {
  ++starts;
  next_ = 0;
  loop_ = loop != 0;
  ended_ = false;
  return 0;
}

int StubCodec::Stop() {
  ++stops;
  ended_ = true;
  return 0;
}

int StubCodec::GetHandle(void** out) {
  if (!out) return -1;
  *out = nullptr;
  return 0;
}
