/*
 * Plays a wave file as blocks of PCM: Open picks a converter by format tag and takes block sizes
 * and data range from it, Start rewinds, and Read maps the next source bytes and has them decoded.
 * The position counts source bytes, not PCM. An Open that fails midway leaves its file and
 * converter in place until the next Close, which Open itself and the destructor also call.
 */
#include "codecs/acm/pcm_stream.h"

#include <cstring>

#include "plugin/module_entry.h"

namespace {

_IFile* Files() { return Host().services->File(); }

}  // namespace

int _pcmstream::AddRef() { return InterlockedIncrement(&references_); }

int _pcmstream::Release() {
  // Kept in a local, because Destroy deletes the object before the count is returned.
  const LONG count = InterlockedDecrement(&references_);
  if (count == 0) Destroy();
  return count;
}

int _pcmstream::QueryInterface(InterfaceId, void**) { return -1; }

int _pcmstream::Destroy() {
  delete this;
  return 0;
}

int _pcmstream::Open(const char* name) {
  Close();
  description_ = {};
  if (!name || Files()->Open(&file_, name, 0) != 0) return -1;
  uint32_t size = 0;
  FileView* view = nullptr;
  wave::WaveFormat format{};
  if (Files()->GetSize(file_, &size) != 0) return -1;
  const uint32_t held = wave::FormatBytesHeld(size, sizeof format);
  if (held < offsetof(wave::WaveFormat, extraSize) || Files()->Map(file_, &view, wave::kFormatOffset, held) != 0)
    return -1;
  std::memcpy(&format, view->data, held);
  Files()->Unmap(file_, view);

  // The new converter starts with one reference, which Close gives back.
  converter_ = format.formatTag == wave::kTagPcm ? static_cast<_IStream*>(new _IWaveStd) : new _IAcmDrv;
  if (converter_->Open(file_) != 0) return -1;
  wave::WaveFormat output{};
  converter_->GetFormat(&output);
  converter_->GetBlockSize(&sourceBlock_, &outputBlock_);
  converter_->GetData(&dataOffset_, &dataSize_);
  // Empty data has nothing to play and nothing to loop over.
  if (dataSize_ == 0 || sourceBlock_ == 0 || outputBlock_ == 0) return -1;

  // Blocks of one second; their count covers the whole decoded length.
  const uint32_t bytesPerSecond = wave::BytesPerSecond(output);
  // Scales the source length by the block ratio, in 64 bits because the product can pass 4 GiB.
  // With 100,000 bytes of data and blocks of 22,000 to 88,000 bytes this gives 400,000 bytes; at
  // 88,200 a second, rounded up, that is 5 blocks.
  const uint64_t decoded = format.formatTag == wave::kTagPcm
                               ? dataSize_
                               : uint64_t(dataSize_) * outputBlock_ / sourceBlock_;
  description_.msPerBlock = 1000.0f;
  description_.bytesPerBlock = bytesPerSecond;
  description_.blockCount = uint32_t((decoded + bytesPerSecond - 1) / bytesPerSecond);
  description_.minBitRate = description_.maxBitRate = bytesPerSecond * 8;
  description_.sampleRate = output.samplesPerSecond;
  description_.bitsPerSample = output.bitsPerSample;
  description_.channels = output.channels;
  state_ = -1;
  const size_t length = std::strlen(name);
  name_ = new char[length + 1];
  std::memcpy(name_, name, length + 1);
  return 0;
}

// May run twice or after a failed Open: what is null is skipped, and what is freed is set to null.
int _pcmstream::Close() {
  Stop();
  if (converter_) converter_->Release();
  converter_ = nullptr;
  if (file_) Files()->Close(file_);
  file_ = nullptr;
  delete[] name_;
  name_ = nullptr;
  return 0;
}

int _pcmstream::GetName(char** out) {
  if (!out) return -1;
  *out = name_;
  return 0;
}

int _pcmstream::GetFormat(AudioFormat* out) {
  if (!out) return -1;
  *out = description_;
  return 0;
}

int _pcmstream::GetBlockSize(uint32_t* out) {
  if (!out) return -1;
  *out = outputBlock_;
  return 0;
}

int _pcmstream::GetHandle(void** out) {
  if (!out) return -1;
  *out = file_;
  return 0;
}

int _pcmstream::Start(int32_t loop) {
  Stop();
  position_ = 0;
  state_ = 0;
  loop_ = loop != 0;
  return 0;
}

int _pcmstream::Stop() {
  state_ = -1;
  return 0;
}

// The ended state is -1 and the running state 0, so a test for 1 would not find the end.
int _pcmstream::IsEnded() { return state_; }

int _pcmstream::Read(void* destination) {
  if (!destination) return -1;
  auto* out = static_cast<uint8_t*>(destination);
  // Silence goes in first, so whatever decoding leaves unfilled stays quiet: 0 for signed 16-bit
  // samples, 0x80 as the middle of unsigned 8-bit ones.
  std::memset(out, description_.bitsPerSample == 16 ? 0 : 0x80, outputBlock_);
  // The Read that reaches the end of the data still answers 0; without a loop, it is the next one
  // that ends the stream.
  if (!converter_ || dataSize_ == 0 || (!loop_ && position_ >= dataSize_)) {
    state_ = -1;
    return -1;
  }
  uint32_t produced = 0;
  uint32_t n = sourceBlock_;
  // A looping stream fills its block over the data's end from the start
  // again, asking each time only for the source of what is still missing.
  while (n != 0) {
    // With PCM data of 1,000 bytes and blocks of 400, the third looping Read takes 200 bytes at
    // 800; the position 1,000 then wraps to 0 and the missing 200 come from the start.
    position_ %= dataSize_;
    if (n > dataSize_ - position_) n = dataSize_ - position_;
    FileView* view = nullptr;
    if (Files()->Map(file_, &view, dataOffset_ + position_, n) != 0) break;
    const uint32_t given = converter_->Decode(out + produced, view->data, n, outputBlock_ - produced);
    Files()->Unmap(file_, view);
    position_ += n;
    produced += given;
    // Without a loop one pass is enough, even if it gave little or nothing: the position has moved
    // on and the rest of the block is silence.
    if (produced >= outputBlock_ || !loop_) return 0;
    if (given == 0) break;  // a conversion that gives nothing would never fill the block
    n = converter_->GetSourceSize(outputBlock_ - produced);
  }
  state_ = -1;
  return -1;
}
