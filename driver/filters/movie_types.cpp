/*
 * Builds the media types that the movie filters offer and reads sizes and wave formats back out of
 * types received from other pins. The makers share TypeWithFormat, which allocates a zeroed format
 * block, and then fill in the fields they know. The readers check the format GUID and the block's
 * length before they cast it.
 */
#include "driver/filters/movie_types.h"

#include <mmreg.h>

#include "driver/kernels/movie_frame.h"

namespace filters {
namespace {

const GUID kSubtypeYuy2 = MEDIASUBTYPE_YUY2;
constexpr DWORD kFourccYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');

// The block comes from CoTaskMemAlloc because COM's rule is that the receiver of a media type
// frees it with CoTaskMemFree. When the allocation fails, pbFormat stays null and cbFormat 0, so a
// maker's caller has to test pbFormat.
AM_MEDIA_TYPE TypeWithFormat(const GUID& major, const GUID& subtype, const GUID& format,
                             ULONG formatBytes) {
  AM_MEDIA_TYPE type{};
  type.majortype = major;
  type.subtype = subtype;
  type.formattype = format;
  type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(formatBytes));
  if (type.pbFormat) {
    ZeroMemory(type.pbFormat, formatBytes);
    type.cbFormat = formatBytes;
  }
  return type;
}

void FillVideoHeader(VIDEOINFOHEADER* header, int width, int height, REFERENCE_TIME duration,
                     WORD bits, DWORD compression, DWORD imageBytes) {
  header->AvgTimePerFrame = duration;
  header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header->bmiHeader.biWidth = width;
  header->bmiHeader.biHeight = height;
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = bits;
  header->bmiHeader.biCompression = compression;
  header->bmiHeader.biSizeImage = imageBytes;
}

}  // namespace

REFERENCE_TIME FrameDuration(int rateCode) {
  // 23.976, 24, 25, 29.97, 30, 50, 59.94 and 60 frames a second.
  static const REFERENCE_TIME kDurations[9] = {0,      417083, 416667, 400000, 333667,
                                               333333, 200000, 166833, 166667};
  // Entry 0 only pads the table so that the code is its own index: code 3 gives 400000, which is
  // 10,000,000 / 25.
  return rateCode >= 1 && rateCode <= 8 ? kDurations[rateCode] : 0;
}

AM_MEDIA_TYPE MpegVideoType(int width, int height, REFERENCE_TIME frameDuration) {
  AM_MEDIA_TYPE type = TypeWithFormat(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload,
                                      FORMAT_MPEGVideo, sizeof(MPEG1VIDEOINFO));
  if (type.pbFormat) {
    auto* info = reinterpret_cast<MPEG1VIDEOINFO*>(type.pbFormat);
    // Bit depth, compression and image size stay 0, as the payload is compressed and has no fixed
    // picture size in bytes.
    FillVideoHeader(&info->hdr, width, height, frameDuration, 0, 0, 0);
  }
  return type;
}

AM_MEDIA_TYPE MpegAudioType(uint32_t sampleRate, int channels, uint32_t bitRate) {
  AM_MEDIA_TYPE type = TypeWithFormat(MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload,
                                      FORMAT_WaveFormatEx, sizeof(MPEG1WAVEFORMAT));
  if (type.pbFormat) {
    auto* wave = reinterpret_cast<MPEG1WAVEFORMAT*>(type.pbFormat);
    wave->wfx.wFormatTag = WAVE_FORMAT_MPEG;
    wave->wfx.nChannels = WORD(channels);
    wave->wfx.nSamplesPerSec = sampleRate;
    // The bit rate is in bits a second: 192000 gives 24000 bytes a second.
    wave->wfx.nAvgBytesPerSec = bitRate / 8;
    wave->wfx.nBlockAlign = 1;
    // cbSize counts just the bytes that follow the WAVEFORMATEX part.
    wave->wfx.cbSize = sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX);
    wave->fwHeadLayer = ACM_MPEG_LAYER2;
    wave->dwHeadBitrate = bitRate;
    wave->fwHeadMode = channels == 1 ? ACM_MPEG_SINGLECHANNEL : ACM_MPEG_STEREO;
  }
  return type;
}

AM_MEDIA_TYPE Yuy2Type(int width, int height, REFERENCE_TIME frameDuration) {
  AM_MEDIA_TYPE type =
      TypeWithFormat(MEDIATYPE_Video, kSubtypeYuy2, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
  const DWORD imageBytes = DWORD(Yuy2RowBytes(width)) * DWORD(height);
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = imageBytes;
  if (type.pbFormat)
    FillVideoHeader(reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat), width, height,
                    frameDuration, 16, kFourccYuy2, imageBytes);
  return type;
}

AM_MEDIA_TYPE PcmType(uint32_t sampleRate, int channels) {
  AM_MEDIA_TYPE type = TypeWithFormat(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx,
                                      sizeof(WAVEFORMATEX));
  type.bFixedSizeSamples = TRUE;
  // One sample here is a frame across all channels. Stereo at 44100 Hz gives 4 bytes a frame and
  // 176400 bytes a second.
  type.lSampleSize = DWORD(channels) * 2;
  if (type.pbFormat) {
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type.pbFormat);
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = WORD(channels);
    wave->nSamplesPerSec = sampleRate;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = WORD(channels * 2);
    wave->nAvgBytesPerSec = sampleRate * wave->nBlockAlign;
  }
  return type;
}

bool ReadVideoSize(const AM_MEDIA_TYPE& type, VideoSize& out) {
  const bool videoInfo = IsEqualGUID(type.formattype, FORMAT_VideoInfo) ||
                         IsEqualGUID(type.formattype, FORMAT_MPEGVideo);
  if (!videoInfo || !type.pbFormat || type.cbFormat < sizeof(VIDEOINFOHEADER)) return false;
  // MPEG1VIDEOINFO begins with a VIDEOINFOHEADER, so one cast serves both formats.
  const auto* header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
  out.width = header->bmiHeader.biWidth;
  out.height = header->bmiHeader.biHeight;
  out.frameDuration = header->AvgTimePerFrame;
  // out is already written when the bounds are tested, so its values count only on true. A
  // negative height, which marks a top-down picture, is refused too.
  return out.width > 0 && out.height > 0 && out.width <= kMaxFrameWidth &&
         out.height <= kMaxFrameHeight;
}

// The result points into the type's own format block and is valid only as long as that block.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type) {
  if (!IsEqualGUID(type.formattype, FORMAT_WaveFormatEx) || !type.pbFormat ||
      type.cbFormat < sizeof(WAVEFORMATEX))
    return nullptr;
  return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

}  // namespace filters
