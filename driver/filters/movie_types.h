#pragma once
// The media types the movie filters hand each other: the splitter's MPEG-1
// video and audio payloads, the video decoder's YUY2 frames and the audio
// decoder's 16-bit PCM. Each maker's result owns a format block (FreeMediaType).
#include <dshow.h>

#include <cstdint>

namespace filters {

// Sizes the filters take (a damaged or hostile header cannot make them
// allocate without bound).
inline constexpr int kMaxFrameWidth = 2048;
inline constexpr int kMaxFrameHeight = 2048;

// 100 ns units per frame of an MPEG-1 frame-rate code (1-8); 0 for others.
REFERENCE_TIME FrameDuration(int rateCode);

AM_MEDIA_TYPE MpegVideoType(int width, int height, REFERENCE_TIME frameDuration);
AM_MEDIA_TYPE MpegAudioType(uint32_t sampleRate, int channels, uint32_t bitRate);
AM_MEDIA_TYPE Yuy2Type(int width, int height, REFERENCE_TIME frameDuration);
AM_MEDIA_TYPE PcmType(uint32_t sampleRate, int channels);

// The picture size and frame time of a video type with a VIDEOINFOHEADER or
// MPEG1VIDEOINFO format; false for another format or a size out of bounds.
struct VideoSize {
  int width = 0;
  int height = 0;
  REFERENCE_TIME frameDuration = 0;
};
bool ReadVideoSize(const AM_MEDIA_TYPE& type, VideoSize& out);

// The WAVEFORMATEX of a type with that format, or null.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type);

// MPEG-1 system clock (90 kHz) to 100 ns units.
inline REFERENCE_TIME FromSystemClock(int64_t ticks) { return ticks * 1000 / 9; }

}  // namespace filters
