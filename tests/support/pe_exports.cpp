/*
 * Walks a PE image held in memory from the DOS header through the PE and optional headers to the
 * section table, then follows the export directory to its name table. Addresses inside the image
 * are relative virtual addresses, so each is turned into a file offset through the sections before
 * it is read. Broken structure gives nullopt; an image without exports gives an empty result.
 */
#include "tests/support/pe_exports.h"

#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // The sum is done in 64 bits, so a large 32-bit offset from the file cannot wrap round and pass.
  // U16 and U32 do not check bounds themselves; call this first.
  bool Has(uint64_t offset, uint64_t size) const { return offset + size <= bytes_.size(); }
  uint16_t U16(uint32_t offset) const { return uint16_t(bytes_[offset] | bytes_[offset + 1] << 8); }
  uint32_t U32(uint32_t offset) const { return uint32_t(U16(offset)) | uint32_t(U16(offset + 2)) << 16; }
  // A string that reaches the end of the bytes without a terminator gives nullopt.
  std::optional<std::string> CString(uint32_t offset) const {
    std::string s;
    for (uint64_t i = offset; i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) return s;
      s.push_back(char(bytes_[i]));
    }
    return std::nullopt;
  }

 private:
  std::span<const uint8_t> bytes_;
};

struct Section {
  uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

}  // namespace

std::optional<PeExports> ReadPeExports(std::span<const uint8_t> file) {
  Reader r(file);
  if (!r.Has(0, 0x40) || r.U16(0) != 0x5A4D) return std::nullopt;
  const uint32_t pe = r.U32(0x3C);
  if (!r.Has(pe, 24) || r.U32(pe) != 0x00004550) return std::nullopt;
  const uint16_t sectionCount = r.U16(pe + 6);
  const uint16_t optionalSize = r.U16(pe + 20);
  const uint32_t optional = pe + 24;
  // 104 bytes reach just past the first data directory entry, 8 bytes at offset 96, which
  // describes the exports. 0x10B marks a 32-bit optional header.
  if (!r.Has(optional, optionalSize) || optionalSize < 104 || r.U16(optional) != 0x10B) return std::nullopt;
  const uint32_t directoryCount = r.U32(optional + 92);

  std::vector<Section> sections;
  const uint32_t table = optional + optionalSize;
  if (!r.Has(table, uint64_t(sectionCount) * 40)) return std::nullopt;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint32_t s = table + i * 40;
    sections.push_back({r.U32(s + 12), r.U32(s + 8), r.U32(s + 20), r.U32(s + 16)});
  }
  // For a section at address 0x2000 with file offset 0x600 and 0x200 raw bytes, 0x2010 maps to
  // 0x610. Address 0x2300 maps to nothing even if the virtual size covers it, because the file
  // holds no bytes for it.
  auto fileOffset = [&](uint32_t rva) -> std::optional<uint32_t> {
    for (const Section& s : sections) {
      const uint32_t extent = s.virtualSize ? s.virtualSize : s.rawSize;
      if (rva >= s.virtualAddress && rva - s.virtualAddress < extent && rva - s.virtualAddress < s.rawSize)
        return s.rawOffset + (rva - s.virtualAddress);
    }
    return std::nullopt;
  };

  PeExports out;
  if (directoryCount == 0) return out;
  const uint32_t exportRva = r.U32(optional + 96);
  if (exportRva == 0) return out;
  const auto dir = fileOffset(exportRva);
  if (!dir || !r.Has(*dir, 40)) return std::nullopt;
  out.hasExportDirectory = true;
  const uint32_t nameCount = r.U32(*dir + 24);
  const auto names = fileOffset(r.U32(*dir + 32));
  // Exports by ordinal alone are valid, so zero names succeeds even when the name table's address
  // maps to nothing.
  if (nameCount == 0) return out;
  if (!names || !r.Has(*names, uint64_t(nameCount) * 4)) return std::nullopt;
  for (uint32_t i = 0; i < nameCount; ++i) {
    const auto at = fileOffset(r.U32(*names + i * 4));
    const auto name = at ? r.CString(*at) : std::nullopt;
    if (!name) return std::nullopt;
    out.names.push_back(*name);
  }
  return out;
}

// A file that cannot be opened gives an empty vector, which ReadPeExports rejects as too short.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
