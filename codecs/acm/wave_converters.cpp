/*
 * Converters that find the PCM or compressed data of a wave file and turn pieces of it into PCM.
 * Open must succeed first: it stores the data range, the output format and the block sizes that
 * the getters hand out. Decode then works on bytes its caller has mapped and keeps no position, so
 * pieces can be taken in any order the format allows. The ACM converter keeps only the two format
 * records between calls and opens its driver and stream anew for each query or conversion.
 */
#include "codecs/acm/wave_converters.h"

#include <algorithm>
#include <cstring>

#include "codecs/acm/module_lock.h"
#include "plugin/module_entry.h"

namespace {

_IFile* Files() { return Host().services->File(); }

}  // namespace

int _IStream::AddRef() { return InterlockedIncrement(&references_); }

int _IStream::Release() {
  const LONG count = InterlockedDecrement(&references_);
  if (count == 0) delete this;
  return count;
}

int _IStream::QueryInterface(InterfaceId, void**) { return -1; }

int _IStream::GetBlockSize(uint32_t* sourceBytes, uint32_t* outputBytes) {
  if (!sourceBytes || !outputBytes) return -1;
  *sourceBytes = sourceBlock_;
  *outputBytes = outputBlock_;
  return 0;
}

int _IStream::GetData(uint32_t* offset, uint32_t* size) {
  if (!offset || !size) return -1;
  *offset = dataOffset_;
  *size = dataSize_;
  return 0;
}

int _IStream::GetFormat(wave::WaveFormat* out) {
  if (!out) return -1;
  *out = output_;
  return 0;
}

bool _IStream::ReadLayout(_IBaseFile* file, wave::WaveLayout* layout, std::vector<uint8_t>* formatEx) {
  FileView* view = nullptr;
  if (Files()->Map(file, &view, 0, 0) != 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(view->data);
  bool ok = wave::ReadLayout(bytes, view->size, layout);
  if (ok && formatEx) {
    // 18 bytes and the extra bytes the record announces, as far as the fmt
    // chunk and the file hold them.
    const uint32_t base = uint32_t(sizeof(WAVEFORMATEX));
    // Cannot wrap, since a layout that was read proves the file longer than the format offset.
    const uint32_t held = std::min(layout->formatSize, view->size - wave::kFormatOffset);
    const uint32_t extra = layout->format.formatTag == wave::kTagPcm ? 0 : layout->format.extraSize;
    // An MS-ADPCM chunk of 50 bytes that announces 32 extra bytes just passes, as 50 - 18 is 32. A
    // larger announcement fails, so that ACM is not given a record shorter than it claims.
    ok = held >= base && extra <= held - base;
    if (ok) formatEx->assign(bytes + wave::kFormatOffset, bytes + wave::kFormatOffset + base + extra);
  }
  Files()->Unmap(file, view);
  return ok;
}

int _IWaveStd::Open(_IBaseFile* file) {
  wave::WaveLayout layout;
  if (!ReadLayout(file, &layout, nullptr)) return -1;
  output_ = layout.format;
  dataOffset_ = layout.dataOffset;
  dataSize_ = layout.dataSize;
  sourceBlock_ = outputBlock_ = wave::BytesPerSecond(output_);
  // Zero channels, bits or rate make the block empty, and such a format is refused.
  return outputBlock_ ? 0 : -1;
}

uint32_t _IWaveStd::Decode(void* destination, const void* source, uint32_t bytes, uint32_t room) {
  const uint32_t copied = std::min(bytes, room);
  std::memcpy(destination, source, copied);
  return copied;
}

class _IAcmDrv::Conversion {
 public:
  // Reports no error itself: after a failure Stream() is null and Size answers 0, which is what
  // the callers test.
  explicit Conversion(_IAcmDrv& owner) {
    if (!AdpcmDriver() || acmDriverOpen(&driver_, AdpcmDriver(), 0) != 0) return;
    if (acmStreamOpen(&stream_, driver_, reinterpret_cast<WAVEFORMATEX*>(owner.source_.data()), &owner.outputEx_,
                      nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0)
      stream_ = nullptr;
  }
  ~Conversion() {
    // The stream runs on the driver, so it has to close first. The driver may be open without a
    // stream when acmStreamOpen failed.
    if (stream_) acmStreamClose(stream_, 0);
    if (driver_) acmDriverClose(driver_, 0);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  HACMSTREAM Stream() const { return stream_; }
  // The size on the other side of bytes (0 when ACM cannot tell).
  uint32_t Size(uint32_t bytes, DWORD direction) const {
    // With ACM_STREAMSIZEF_SOURCE, bytes counts source data and the answer is PCM; with
    // ACM_STREAMSIZEF_DESTINATION it is the reverse.
    DWORD size = 0;
    if (!stream_ || acmStreamSize(stream_, bytes, &size, direction) != 0) return 0;
    return size;
  }

 private:
  HACMDRIVER driver_ = nullptr;
  HACMSTREAM stream_ = nullptr;
};

int _IAcmDrv::Open(_IBaseFile* file) {
  ModuleLockHold lock;
  if (!AdpcmDriver()) return -1;
  wave::WaveLayout layout;
  if (!ReadLayout(file, &layout, &source_)) return -1;
  dataOffset_ = layout.dataOffset;
  dataSize_ = layout.dataSize;
  outputEx_ = {};
  outputEx_.wFormatTag = WAVE_FORMAT_PCM;
  // Only the tag is fixed to PCM; ACM chooses the rate, channels and sample size, which is why the
  // output format is read back from here.
  if (acmFormatSuggest(nullptr, reinterpret_cast<WAVEFORMATEX*>(source_.data()), &outputEx_, sizeof outputEx_,
                       ACM_FORMATSUGGESTF_WFORMATTAG) != 0)
    return -1;
  std::memcpy(&output_, &outputEx_, sizeof outputEx_);
  // WAVEFORMATEX has 18 bytes and output_ has 20, so the copy does not reach this last word.
  output_.extraWord = 0;
  // Needs both format records filled in. Declared after the lock, it is destroyed before it, so
  // the stream and driver close while the lock is still held.
  Conversion conversion(*this);
  if (!conversion.Stream()) return -1;
  outputBlock_ = wave::BytesPerSecond(output_);
  // The block starts as one second, or the whole data if that is shorter, and is passed back and
  // forth until both sizes are the driver's own. If a driver counts whole blocks of 512 bytes for
  // 2,024 of PCM, 44,100 asks for 21 blocks, or 10,752 bytes, and these give 42,504.
  const uint32_t whole = conversion.Size(dataSize_, ACM_STREAMSIZEF_SOURCE);
  if (whole < outputBlock_) outputBlock_ = whole;
  const uint32_t source = conversion.Size(outputBlock_, ACM_STREAMSIZEF_DESTINATION);
  outputBlock_ = conversion.Size(source, ACM_STREAMSIZEF_SOURCE);
  sourceBlock_ = conversion.Size(outputBlock_, ACM_STREAMSIZEF_DESTINATION);
  return outputBlock_ && sourceBlock_ ? 0 : -1;
}

uint32_t _IAcmDrv::GetSourceSize(uint32_t outputBytes) {
  ModuleLockHold lock;
  Conversion conversion(*this);
  return conversion.Size(outputBytes, ACM_STREAMSIZEF_DESTINATION);
}

uint32_t _IAcmDrv::Decode(void* destination, const void* source, uint32_t bytes, uint32_t room) {
  ModuleLockHold lock;
  Conversion conversion(*this);
  // Capped by room, so that ACM is not told of more space than the caller's buffer has left.
  const uint32_t estimate = std::min(conversion.Size(bytes, ACM_STREAMSIZEF_SOURCE), room);
  if (!estimate) return 0;
  ACMSTREAMHEADER header{};
  header.cbStruct = sizeof header;
  header.pbSrc = static_cast<BYTE*>(const_cast<void*>(source));
  header.cbSrcLength = bytes;
  header.pbDst = static_cast<BYTE*>(destination);
  header.cbDstLength = estimate;
  if (acmStreamPrepareHeader(conversion.Stream(), &header, 0) != 0) return 0;
  // The stream is opened without the asynchronous flag, so the work is done on return and the
  // header can live on the stack.
  const bool converted = acmStreamConvert(conversion.Stream(), &header, 0) == 0;
  // Needed after a failed conversion too: a prepared header must be released before its stream
  // closes.
  acmStreamUnprepareHeader(conversion.Stream(), &header, 0);
  return converted ? estimate : 0;
}
