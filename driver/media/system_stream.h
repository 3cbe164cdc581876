#pragma once
// MPEG-1 system stream demultiplexer (ISO/IEC 11172-1): pack headers, the
// system header, packets with their PTS and DTS, padding and the end code.
// It reads one unit at a time from a byte range, so a streaming caller can
// hold back a partial unit until more bytes arrive.
#include <cstddef>
#include <cstdint>

namespace mpeg {

inline constexpr uint8_t kFirstAudioStream = 0xC0;  // audio streams 0xC0-0xDF
inline constexpr uint8_t kLastAudioStream = 0xDF;
inline constexpr uint8_t kFirstVideoStream = 0xE0;  // video streams 0xE0-0xEF
inline constexpr uint8_t kLastVideoStream = 0xEF;

inline bool IsAudioStream(uint8_t id) { return id >= kFirstAudioStream && id <= kLastAudioStream; }
inline bool IsVideoStream(uint8_t id) { return id >= kFirstVideoStream && id <= kLastVideoStream; }

// Timestamps count a 90 kHz clock (33 bits).
struct StreamPacket {
  uint8_t streamId = 0;
  bool hasPts = false;
  bool hasDts = false;
  int64_t pts = 0;
  int64_t dts = 0;
  const uint8_t* data = nullptr;  // inside the range given to ReadSystemUnit
  size_t size = 0;
};

enum class SystemUnit {
  kPacket,    // a packet of an elementary stream (any id from 0xBD on but padding)
  kHeader,    // a pack header, the system header or a padding packet: nothing to hand out
  kEnd,       // the end code
  kNeedData,  // the unit goes on past the range
  kDamaged,   // no unit here; `consumed` skips to the next start code prefix
};

// Reads the unit at the start of data. consumed is how far to move on (0 with
// kNeedData); packet is filled for kPacket.
SystemUnit ReadSystemUnit(const uint8_t* data, size_t size, size_t& consumed, StreamPacket& packet);

// The first bytes of an MPEG-1 system stream (a pack start code).
bool LooksLikeSystemStream(const uint8_t* data, size_t size);

}  // namespace mpeg
