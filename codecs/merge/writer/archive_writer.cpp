/*
 * Builds a whole archive in memory in one pass over the members. Each member is packed first, then
 * its directory entry is filled in with the current end of the buffer as its offset, and only then
 * are its bytes appended, so that order must hold. Space for the directory is reserved in advance,
 * and it is scrambled last, once all offsets are known. Both the directory key and the
 * stored-member key depend on the archive's file name.
 */
#include "codecs/merge/writer/archive_writer.h"

#include <cstring>

#include "codecs/merge/archive_format.h"
#include "codecs/merge/member_key.h"
#include "codecs/merge/writer/lzss_encoder.h"
#include "codecs/merge/writer/range_encoder.h"

namespace {

constexpr uint32_t kWrittenVersion = kArchiveMinVersion;

// Entries have no field for the packed size, only the offset where the data begins; the next
// entry's offset marks its end. The name is copied without a terminator, so the entry must already
// be zeroed.
void PutEntry(uint8_t* entry, const std::string& name, uint32_t unpackedSize, uint16_t method,
              uint64_t fileTime, uint64_t offset) {
  std::memcpy(entry, name.data(), name.size());
  WriteU32(entry + kEntryUnpackedSize, unpackedSize);
  WriteU16(entry + kEntryMethod, method);
  WriteU32(entry + kEntryTimeLow, uint32_t(fileTime));
  WriteU32(entry + kEntryTimeHigh, uint32_t(fileTime >> 32));
  WriteU32(entry + kEntryOffsetLow, uint32_t(offset));
  WriteU32(entry + kEntryOffsetHigh, uint32_t(offset >> 32));
}

}  // namespace

std::vector<uint8_t> PackMember(int method, const std::string& memberName, const std::string& archiveFileName,
                                const std::vector<uint8_t>& data) {
  switch (method) {
    case kMethodStored: {
      std::vector<uint8_t> out = data;
      XorKey(out.data(), StoredMemberKey(memberName.c_str(), archiveFileName.c_str()), 0, out.size());
      return out;
    }
    case kMethodLzss:
      return LzssEncode(data.data(), data.size());
    case kMethodRange:
      return RangeEncodeMember(data.data(), data.size());
    // Method 3 lands here, and so would any other value: kMethodSmallest must be resolved to a
    // real method before the call.
    default: {
      const std::vector<uint8_t> stream = LzssEncode(data.data(), data.size());
      return RangeEncodeMember(stream.data(), stream.size());
    }
  }
}

std::vector<uint8_t> WriteArchive(const std::string& archiveFileName, const std::vector<ArchiveMember>& members,
                                  std::string* error, std::vector<PackedMember>* report) {
  if (report) report->clear();
  // One entry more than there are members, for the closing offset. Even an archive without members
  // is therefore not empty, which lets callers take an empty result as failure.
  const size_t directorySize = (members.size() + 1) * kEntrySize;
  std::vector<uint8_t> out(kArchiveHeaderSize + directorySize, 0);
  WriteU32(out.data() + 4, kWrittenVersion);
  WriteU32(out.data() + 8, uint32_t(kArchiveHeaderSize + directorySize));
  WriteU32(out.data() + 12, uint32_t(members.size()));

  for (size_t i = 0; i < members.size(); ++i) {
    const ArchiveMember& member = members[i];
    if (member.name.empty() || member.name.size() >= kEntryNameSize ||
        member.name.find('\0') != std::string::npos) {
      *error = "member name must be 1 to 64 bytes: \"" + member.name + "\"";
      return {};
    }
    if (member.method < kMethodSmallest || member.method > kMethodRangeLzss) {
      *error = "unknown method " + std::to_string(member.method) + " for " + member.name;
      return {};
    }
    int method = member.method;
    std::vector<uint8_t> packed;
    if (method == kMethodSmallest) {
      for (int candidate = kMethodStored; candidate <= kMethodRangeLzss; ++candidate) {
        std::vector<uint8_t> bytes = PackMember(candidate, member.name, archiveFileName, member.data);
        // Stored is taken unconditionally to give the comparison a start. Sizes 100, 100, 90, 90
        // for methods 0 to 3 select method 2.
        if (candidate == kMethodStored || bytes.size() < packed.size()) {
          packed = std::move(bytes);
          method = candidate;
        }
      }
    } else {
      packed = PackMember(method, member.name, archiveFileName, member.data);
    }
    // Checked before the casts below, as the entry and the report keep sizes in 32 bits.
    if (member.data.size() > UINT32_MAX || out.size() + packed.size() > UINT32_MAX) {
      *error = "archive would pass 4 GB at " + member.name;
      return {};
    }
    PutEntry(out.data() + kArchiveHeaderSize + i * kEntrySize, member.name, uint32_t(member.data.size()),
             uint16_t(method), member.fileTime, out.size());
    if (report) report->push_back({method, uint32_t(packed.size())});
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // The closing entry holds only the offset where the last member ends.
  PutEntry(out.data() + kArchiveHeaderSize + members.size() * kEntrySize, "", 0, 0, 0, out.size());
  XorKey(out.data() + kArchiveHeaderSize, DirectoryKey(archiveFileName.c_str()), 0, directorySize);
  return out;
}
