/*
 * Parses MPEG-1 system units out of a byte range and keeps no state between calls. ReadSystemUnit
 * checks the start code prefix, then branches on the code byte: fixed-size units are checked in
 * place, the others carry a 16-bit length. Elementary stream packets go through ReadPacketHeader,
 * which finds where the payload begins. The payload is returned as a pointer into the caller's
 * range, so that range must outlive the packet.
 */
#include "driver/media/system_stream.h"

namespace mpeg {
namespace {

constexpr uint8_t kPackCode = 0xBA;
constexpr uint8_t kSystemHeaderCode = 0xBB;
constexpr uint8_t kEndCode = 0xB9;
constexpr uint8_t kPrivateStream2 = 0xBF;
constexpr uint8_t kPaddingStream = 0xBE;
constexpr uint8_t kFirstPacketCode = 0xBC;
constexpr size_t kPackHeaderBytes = 12;

bool HasPrefix(const uint8_t* data) { return data[0] == 0 && data[1] == 0 && data[2] == 1; }

// A 33-bit timestamp in 5 bytes: 4 bits of kind, 3 bits, marker, 15 bits,
// marker, 15 bits, marker.
bool ReadTimestamp(const uint8_t* bytes, int64_t& out) {
  // The marker bits guard against misread data; the kind bits are left to the caller. Bytes 21 00
  // 05 BF 21 give 2 << 15 | 191 << 7 | 16 = 90000, one second.
  if ((bytes[0] & 1) == 0 || (bytes[2] & 1) == 0 || (bytes[4] & 1) == 0) return false;
  out = int64_t((bytes[0] >> 1) & 7) << 30 | int64_t(bytes[1]) << 22 | int64_t(bytes[2] >> 1) << 15 |
        int64_t(bytes[3]) << 7 | int64_t(bytes[4] >> 1);
  return true;
}

size_t SkipToNextPrefix(const uint8_t* data, size_t size) {
  // Starting at 1 guarantees progress past the bad byte.
  for (size_t i = 1; i + 3 <= size; ++i) {
    if (HasPrefix(data + i)) return i;
  }
  // The last two bytes are kept because they may begin a prefix that the next bytes complete.
  return size > 2 ? size - 2 : size;
}

SystemUnit Damaged(const uint8_t* data, size_t size, size_t& consumed) {
  consumed = SkipToNextPrefix(data, size);
  return SystemUnit::kDamaged;
}

// The packet header after the length: stuffing, buffer size, timestamps.
bool ReadPacketHeader(const uint8_t* body, size_t length, StreamPacket& packet, size_t& headerBytes) {
  size_t i = 0;
  int stuffing = 0;
  while (i < length && body[i] == 0xFF) {
    if (++stuffing > 16) return false;
    ++i;
  }
  if (i < length && (body[i] & 0xC0) == 0x40) i += 2;  // buffer scale and size
  if (i >= length) return false;
  const uint8_t kind = body[i] >> 4;
  if (kind == 2) {
    if (i + 5 > length || !ReadTimestamp(body + i, packet.pts)) return false;
    packet.hasPts = true;
    i += 5;
  } else if (kind == 3) {
    // The first timestamp is tagged 0011 and the second 0001, five bytes each.
    if (i + 10 > length || !ReadTimestamp(body + i, packet.pts) ||
        (body[i + 5] >> 4) != 1 || !ReadTimestamp(body + i + 5, packet.dts)) {
      return false;
    }
    packet.hasPts = packet.hasDts = true;
    i += 10;
  } else if (body[i] == 0x0F) {
    i += 1;
  } else {
    return false;
  }
  headerBytes = i;
  return true;
}

}  // namespace

SystemUnit ReadSystemUnit(const uint8_t* data, size_t size, size_t& consumed, StreamPacket& packet) {
  consumed = 0;
  packet = StreamPacket{};
  if (size < 4) return SystemUnit::kNeedData;
  if (!HasPrefix(data)) return Damaged(data, size, consumed);
  const uint8_t code = data[3];
  if (code == kEndCode) {
    consumed = 4;
    return SystemUnit::kEnd;
  }
  if (code == kPackCode) {
    if (size < kPackHeaderBytes) return SystemUnit::kNeedData;
    int64_t clock;
    // '0010' then the clock reference, then marker, 22-bit mux rate, marker.
    if ((data[4] >> 4) != 2 || !ReadTimestamp(data + 4, clock) || (data[9] & 0x80) == 0 ||
        (data[11] & 1) == 0) {
      return Damaged(data, size, consumed);
    }
    consumed = kPackHeaderBytes;
    return SystemUnit::kHeader;
  }
  if (code < kFirstPacketCode && code != kSystemHeaderCode) return Damaged(data, size, consumed);
  if (size < 6) return SystemUnit::kNeedData;
  const size_t length = size_t(data[4]) << 8 | data[5];
  if (size < 6 + length) return SystemUnit::kNeedData;
  // Set before the header is parsed, so a bad packet header skips the whole packet by its length.
  consumed = 6 + length;
  if (code == kSystemHeaderCode || code == kPaddingStream) return SystemUnit::kHeader;
  const uint8_t* body = data + 6;
  size_t headerBytes = 0;
  // Private stream 2 has no header fields: its payload starts right after the length.
  if (code != kPrivateStream2 && !ReadPacketHeader(body, length, packet, headerBytes)) {
    packet = StreamPacket{};
    return SystemUnit::kDamaged;
  }
  packet.streamId = code;
  packet.data = body + headerBytes;
  packet.size = length - headerBytes;
  return SystemUnit::kPacket;
}

bool LooksLikeSystemStream(const uint8_t* data, size_t size) {
  return size >= 5 && HasPrefix(data) && data[3] == kPackCode && (data[4] >> 4) == 2;
}

}  // namespace mpeg
