// The export reader on hand-made images: it must find names through the
// section table and refuse truncated or foreign files without reading past them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/pe_exports.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)); Put16(b, at + 2, uint16_t(v >> 16)); }

// One section at RVA 0x1000, file offset 0x200, holding an export directory
// with the given names.
std::vector<uint8_t> MakeImage(const std::vector<std::string>& names) {
  std::vector<uint8_t> b(0x400, 0);
  Put16(b, 0, 0x5A4D);
  Put32(b, 0x3C, 0x40);
  Put32(b, 0x40, 0x00004550);
  Put16(b, 0x46, 1);        // sections
  Put16(b, 0x54, 224);      // optional header size
  const size_t opt = 0x58;
  Put16(b, opt, 0x10B);
  Put32(b, opt + 92, 16);   // data directories
  Put32(b, opt + 96, 0x1000);
  Put32(b, opt + 100, 0x100);
  const size_t sec = opt + 224;
  std::memcpy(&b[sec], ".edata", 6);
  Put32(b, sec + 8, 0x200);   // virtual size
  Put32(b, sec + 12, 0x1000); // virtual address
  Put32(b, sec + 16, 0x200);  // raw size
  Put32(b, sec + 20, 0x200);  // raw offset
  const size_t dir = 0x200;
  Put32(b, dir + 24, uint32_t(names.size()));
  Put32(b, dir + 32, 0x1000 + 0x40);  // name pointer table
  uint32_t text = 0x80;
  for (size_t i = 0; i < names.size(); ++i) {
    Put32(b, dir + 0x40 + i * 4, 0x1000 + text);
    std::memcpy(&b[dir + text], names[i].c_str(), names[i].size() + 1);
    text += uint32_t(names[i].size() + 1);
  }
  return b;
}

TEST(PeExports, ReadsNamesThroughSections) {
  const auto exports = testsupport::ReadPeExports(MakeImage({"Main", "Other"}));
  ASSERT_TRUE(exports);
  EXPECT_TRUE(exports->hasExportDirectory);
  EXPECT_EQ(exports->names, (std::vector<std::string>{"Main", "Other"}));
}

TEST(PeExports, RefusesForeignAndTruncatedFiles) {
  std::vector<uint8_t> image = MakeImage({"Main"});
  std::vector<uint8_t> notPe = image;
  notPe[0] = 'Z';
  EXPECT_FALSE(testsupport::ReadPeExports(notPe));
  std::vector<uint8_t> pe64 = image;
  Put16(pe64, 0x58, 0x20B);
  EXPECT_FALSE(testsupport::ReadPeExports(pe64));
  for (size_t size : {size_t(0), size_t(0x3F), size_t(0x60), size_t(0x200), size_t(0x282)}) {
    std::vector<uint8_t> cut(image.begin(), image.begin() + size);
    EXPECT_FALSE(testsupport::ReadPeExports(cut)) << size;
  }
}

TEST(PeExports, ImageWithoutExportDirectoryHasNoNames) {
  std::vector<uint8_t> image = MakeImage({});
  Put32(image, 0x58 + 96, 0);
  const auto exports = testsupport::ReadPeExports(image);
  ASSERT_TRUE(exports);
  EXPECT_FALSE(exports->hasExportDirectory);
  EXPECT_TRUE(exports->names.empty());
}

}  // namespace
