/*
 * Packs a payload into the bytes of a save file and back, and moves those bytes through a
 * SaveStorage. Encoding tries range coding, keeps the shorter form, adds the header and then
 * scrambles; decoding checks the header first and undoes the steps in reverse. No flag records
 * which form was kept: equal payload and stored sizes mean raw.
 */
#include "script/state/save_file.h"

#include <cstring>
#include <new>
#include <string>

#include "plugin/script.h"
#include "script/state/key_stream.h"
#include "script/state/range_coder.h"

namespace {

void PutHeader(uint8_t* file, uint32_t total, uint32_t payload, uint32_t stored) {
  SaveHeader header = {{'s', 'a', 'v', 'e'}, total, payload, stored};
  std::memcpy(file, &header, sizeof(header));
}

}  // namespace

std::vector<uint8_t> EncodeSaveFile(std::vector<uint8_t> payload) {
  const uint32_t n = uint32_t(payload.size());
  std::vector<uint8_t> coded(n);
  uint32_t codedSize = RangeEncode(payload.data(), coded.data(), n);
  const bool keepCoded = codedSize < n;
  const std::vector<uint8_t>& body = keepCoded ? coded : payload;
  const uint32_t stored = keepCoded ? codedSize : n;
  const uint32_t total = kSaveHeaderSize + stored;

  std::vector<uint8_t> file(total);
  PutHeader(file.data(), total, n, stored);
  std::memcpy(file.data() + kSaveHeaderSize, body.data(), stored);
  // Of a coded payload only the frequency table is scrambled.
  ScrambleBytes(total & 0xFF, keepCoded ? kRangeTableSize : stored, file.data() + kSaveHeaderSize);
  return file;
}

int DecodeSaveFile(const uint8_t* file, uint32_t size, std::vector<uint8_t>* payload) {
  if (size < kSaveHeaderSize) return ErrBadFile;
  SaveHeader header;
  std::memcpy(&header, file, sizeof(header));
  if (std::memcmp(header.magic, "save", 4) != 0) return ErrBadFile;
  // The payload limit is tested first; it also bounds storedSize, so the sum with the header size
  // cannot overflow. Bytes after totalSize are ignored.
  if (header.payloadSize > kMaxSavePayload || header.storedSize > header.payloadSize ||
      header.totalSize != kSaveHeaderSize + header.storedSize || size < header.totalSize)
    return ErrBadFile;

  const uint8_t* stored = file + kSaveHeaderSize;
  const uint32_t skip = header.totalSize & 0xFF;
  try {
    payload->assign(stored, stored + header.storedSize);
    if (header.storedSize == header.payloadSize) {
      // The same call as in encoding restores the bytes.
      ScrambleBytes(skip, header.storedSize, payload->data());
      return 0;
    }
    std::vector<uint8_t> coded;
    // Moves the coded bytes aside, so that payload can become the output buffer.
    coded.swap(*payload);
    if (coded.size() < kRangeTableSize) return ErrBadFile;
    ScrambleBytes(skip, kRangeTableSize, coded.data());
    payload->resize(header.payloadSize);
    // The decoder reads exactly what the encoder wrote; any other count
    // means the coded bytes were damaged.
    int32_t used = RangeDecode(payload->data(), header.payloadSize, coded.data(), header.storedSize);
    // storedSize is at most 64 MB here, so the cast stays positive and an answer of -1 can never
    // match.
    if (used != int32_t(header.storedSize)) {
      payload->clear();
      return ErrBadFile;
    }
  } catch (const std::bad_alloc&) {
    payload->clear();
    return ErrBadFile;
  }
  return 0;
}

int WriteSaveFile(SaveStorage& storage, const char* path, std::vector<uint8_t> payload) {
  std::vector<uint8_t> file = EncodeSaveFile(std::move(payload));
  const std::string fresh = std::string(path) + ".new";
  int result = storage.Write(fresh.c_str(), file.data(), uint32_t(file.size()));
  if (result == 0) result = storage.Replace(fresh.c_str(), path);
  // Clears away the unfinished file after a failed write or replace; result keeps the first error.
  if (result != 0) storage.Remove(fresh.c_str());
  return result;
}

int ReadSaveFile(SaveStorage& storage, const char* path, std::vector<uint8_t>* payload) {
  std::vector<uint8_t> file;
  int result = storage.Read(path, &file);
  if (result != 0) return result;
  return DecodeSaveFile(file.data(), uint32_t(file.size()), payload);
}
