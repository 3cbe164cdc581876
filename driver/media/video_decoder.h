#pragma once
// MPEG-1 video elementary stream decoder (ISO/IEC 11172-2): sequence, group,
// picture, slice, macroblock and block layers; I, P and B pictures with
// half-pel motion compensation; frames handed out in display order as YUV
// 4:2:0 planes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace mpeg {

// Sizes a sequence header may give (larger ones are refused as damaged, so a
// damaged header cannot make the decoder allocate without bound).
inline constexpr int kMaxVideoWidth = 2048;
inline constexpr int kMaxVideoHeight = 2048;

inline constexpr int64_t kNoTimestamp = -1;

struct Yuv420Frame {
  int width = 0;   // displayed size; the planes are padded to whole macroblocks
  int height = 0;
  const uint8_t* planes[3] = {};  // Y, Cb, Cr
  int pitches[3] = {};
  char type = 0;  // 'I', 'P' or 'B'
  int temporalReference = 0;
  bool damaged = false;  // a slice of the picture failed and was cut short
  int64_t pts = kNoTimestamp;  // of the packet the picture's start code began in
};

enum class VideoStatus {
  kFrame,     // a frame in display order is ready
  kNeedData,  // append more of the stream (or end it)
  kDamaged,   // a header was refused; the stream goes on after it
  kEnd,       // the stream was ended and every frame handed out
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();

  // pts (90 kHz) is a packet's presentation time: it belongs to the first
  // picture whose start code begins in these bytes.
  void Append(const uint8_t* data, size_t size, int64_t pts = kNoTimestamp);
  // No more data follows: the last picture becomes decodable and the last
  // reference frame is handed out.
  void EndOfStream();

  // out stays valid until the next call.
  VideoStatus Next(Yuv420Frame& out);

  // Of the last sequence header; 0 before one.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FrameRateCode() const { return frameRateCode_; }

 private:
  struct Plane {
    std::vector<uint8_t> pixels;
    int pitch = 0;
    int height = 0;
  };
  struct Picture {
    Plane planes[3];
    char type = 0;
    int temporalReference = 0;
    bool damaged = false;
    int64_t pts = kNoTimestamp;
  };
  struct TimestampMark {
    uint64_t offset;  // in the whole stream
    int64_t pts;
  };
  struct PictureHeader;
  class SliceDecoder;

  size_t FindStartCode(size_t from) const;
  bool ParseSequenceHeader(const uint8_t* data, size_t size);
  void DecodePicture(const uint8_t* data, size_t size, int64_t pts);
  int64_t TakeTimestamp(size_t start);
  void Show(const Picture& picture, Yuv420Frame& out) const;

  std::vector<uint8_t> buffer_;
  size_t position_ = 0;
  uint64_t dropped_ = 0;  // stream bytes erased before buffer_
  std::deque<TimestampMark> marks_;
  bool ended_ = false;

  int width_ = 0;
  int height_ = 0;
  int frameRateCode_ = 0;
  int mbWidth_ = 0;
  int mbHeight_ = 0;
  uint8_t intraMatrix_[64];
  uint8_t nonIntraMatrix_[64];

  // Three pictures: the older and newer reference and the B picture.
  Picture pictures_[3];
  int past_ = -1;
  int future_ = -1;
  bool futureShown_ = true;
  const Picture* ready_ = nullptr;
};

}  // namespace mpeg
