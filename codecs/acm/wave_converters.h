#pragma once
// The converters of the wave codec: _IWaveStd copies PCM, _IAcmDrv converts
// any other format to PCM through the ACM's MS-ADPCM driver.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <vector>

#include "codecs/acm/wave_layout.h"
#include "plugin/file.h"

// The MS-ADPCM driver that Start found (null when there is none).
HACMDRIVERID AdpcmDriver();

class _IStream {
 public:
  virtual int AddRef();
  virtual int Release();
  virtual int QueryInterface(InterfaceId id, void** out);
  // Reads the format and finds the data in the file.
  virtual int Open(_IBaseFile* file) = 0;
  virtual int CloseFormat() { return 0; }
  // Source bytes that give outputBytes of PCM (0 when unknown).
  virtual uint32_t GetSourceSize(uint32_t outputBytes) = 0;
  virtual int GetBlockSize(uint32_t* sourceBytes, uint32_t* outputBytes);
  virtual int GetData(uint32_t* offset, uint32_t* size);
  virtual int GetFormat(wave::WaveFormat* out);
  // Converts bytes of source into destination, which has room bytes;
  // answers the bytes of PCM given (0 when the conversion fails).
  virtual uint32_t Decode(void* destination, const void* source, uint32_t bytes, uint32_t room) = 0;
  virtual ~_IStream() = default;

 protected:
  // The file's layout, through a whole-file view.
  static bool ReadLayout(_IBaseFile* file, wave::WaveLayout* layout, std::vector<uint8_t>* formatEx);

  LONG references_ = 1;
  uint32_t dataOffset_ = 0;
  uint32_t dataSize_ = 0;
  uint32_t sourceBlock_ = 0;
  uint32_t outputBlock_ = 0;
  wave::WaveFormat output_{};
};

class _IWaveStd final : public _IStream {
 public:
  int Open(_IBaseFile* file) override;
  uint32_t GetSourceSize(uint32_t outputBytes) override { return outputBytes; }
  uint32_t Decode(void* destination, const void* source, uint32_t bytes, uint32_t room) override;
};

class _IAcmDrv final : public _IStream {
 public:
  int Open(_IBaseFile* file) override;
  uint32_t GetSourceSize(uint32_t outputBytes) override;
  uint32_t Decode(void* destination, const void* source, uint32_t bytes, uint32_t room) override;

 private:
  // A driver and a stream from the source to the output format, open for one
  // query or conversion.
  class Conversion;

  std::vector<uint8_t> source_;  // WAVEFORMATEX with its extra bytes
  WAVEFORMATEX outputEx_{};
};
