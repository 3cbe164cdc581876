// The game-module image check on hand-made loaded images.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/module_image.h"

namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)); Put16(b, at + 2, uint16_t(v >> 16)); }

// A loaded image (addresses are offsets) with an export directory at 0x400
// whose module name and names follow it.
std::vector<uint8_t> Image(const char* exportedName) {
  std::vector<uint8_t> b(0x1000, 0);
  Put16(b, 0, 0x5A4D);
  Put16(b, 8, 4);
  Put32(b, 0x3C, 0x80);
  Put32(b, 0x80, 0x00004550);
  Put16(b, 0x80 + 22, 0x2102);  // 32-bit machine, executable, DLL
  Put16(b, 0x98, 0x10B);
  Put32(b, 0x98 + 92, 16);
  Put32(b, 0x98 + 96, 0x400);
  Put32(b, 0x98 + 100, 0x100);
  Put32(b, 0x400 + 12, 0x440);  // module name
  std::memcpy(&b[0x440], "game.dll", 9);
  std::memcpy(&b[0x460], exportedName, std::strlen(exportedName) + 1);
  return b;
}

TEST(ModuleImage, AcceptsImageExportingMain) {
  const auto image = Image("Main");
  EXPECT_EQ(CheckModuleImage(image.data(), image.size()), 0);
}

TEST(ModuleImage, RefusesEachFailedTest) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
  };
  const Case cases[] = {
      {"DOS signature", [](auto& b) { b[0] = 'Z'; }},
      {"header paragraphs", [](auto& b) { Put16(b, 8, 3); }},
      {"PE signature", [](auto& b) { b[0x80] = 'X'; }},
      {"64-bit magic", [](auto& b) { Put16(b, 0x98, 0x20B); }},
      {"not 32-bit machine", [](auto& b) { Put16(b, 0x80 + 22, 0x2002); }},
      {"not executable", [](auto& b) { Put16(b, 0x80 + 22, 0x2100); }},
      {"no export directory", [](auto& b) { Put32(b, 0x98 + 96, 0); }},
      {"no Main", [](auto& b) { std::memcpy(&b[0x460], "Mian", 4); }},
      {"Main past the directory", [](auto& b) { Put32(b, 0x98 + 100, 0x40); }},
      {"directory past the image", [](auto& b) { Put32(b, 0x98 + 96, 0xFF0); }},
      {"header offset past the image", [](auto& b) { Put32(b, 0x3C, 0xFFFFFF00); }},
  };
  for (const Case& c : cases) {
    auto image = Image("Main");
    c.spoil(image);
    EXPECT_EQ(CheckModuleImage(image.data(), image.size()), -1) << c.what;
  }
  EXPECT_EQ(CheckModuleImage(nullptr, 0), -1);
}

TEST(ModuleImage, MainMayStandInsideALongerName) {
  // The test looks for the four bytes anywhere in the directory's strings.
  const auto image = Image("MainLoop");
  EXPECT_EQ(CheckModuleImage(image.data(), image.size()), 0);
}

}  // namespace
