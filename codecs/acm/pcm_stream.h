#pragma once
// _pcmstream: a wave file as a decoded sound stream; every Read gives about
// one second of PCM through the file's converter.
#include <windows.h>

#include "codecs/acm/wave_converters.h"
#include "plugin/file.h"
#include "plugin/media.h"

class _pcmstream final : public _IAudioCodec {
 public:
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
  ~_pcmstream() { Close(); }

  LONG references_ = 1;
  _IBaseFile* file_ = nullptr;
  char* name_ = nullptr;
  int state_ = -1;  // -1 stopped or ended, 0 running
  bool loop_ = false;
  uint32_t sourceBlock_ = 0;
  uint32_t position_ = 0;  // in the data
  uint32_t dataOffset_ = 0;
  uint32_t dataSize_ = 0;
  uint32_t outputBlock_ = 0;
  AudioFormat description_{};
  _IStream* converter_ = nullptr;
};
