#pragma once
// _mp2: a decoded Layer II stream. A decode thread of its own fills a ring
// of 8 slots of 20 frames each; Read hands out one slot at a time.
#include <windows.h>

#include <memory>

#include "codecs/mp2/frame_walker.h"
#include "codecs/mp2/stream_scan.h"
#include "plugin/file.h"
#include "plugin/media.h"

class _mp2 final : public _IAudioCodec {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kFramesPerSlot = 20;

  _mp2();

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId id, void** out) override;
  int Open(const char* name) override;
  int Close() override;
  int GetName(char** out) override;
  int GetFormat(AudioFormat* out) override;
  int GetBlockSize(uint32_t* out) override;
  int Read(void* destination) override;
  int Start(int32_t loop) override;
  int Stop() override;
  int IsEnded() override;
  int Destroy() override;
  int GetHandle(void** out) override;

 private:
  class FileSource;

  ~_mp2();
  static DWORD WINAPI DecodeThread(void* self);
  void Decode();
  // Puts one decoded frame into the ring (null: the end of the file); false
  // when the decoder is to stop.
  bool StoreFrame(const int16_t* pcm);
  bool ThreadEnded() const;
  uint32_t SlotSamples() const { return samplesPerFrame_ * kFramesPerSlot; }

  LONG references_ = 1;
  HANDLE mutex_;
  HANDLE thread_ = nullptr;
  HANDLE ready_;        // 4 slots filled
  HANDLE stopOrEnded_;
  HANDLE space_;        // a slot is free
  _IBaseFile* file_ = nullptr;
  char* name_ = nullptr;

  std::unique_ptr<FileSource> source_;
  std::unique_ptr<mp2::PieceBuffer> input_;
  std::unique_ptr<mp2::FrameWalker> walker_;
  mp2::StreamInfo info_{};
  AudioFormat description_{};

  int16_t* ring_ = nullptr;
  int readSlot_ = 0;
  int writeSlot_ = 0;
  uint32_t writePosition_ = 0;  // samples already in the write slot
  int filled_ = 0;
  bool loop_ = false;
  uint32_t samplesPerFrame_ = 0;
};
