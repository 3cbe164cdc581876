// Sources are UTF-8 and string literals come out as Shift-JIS bytes.
#include <gtest/gtest.h>

#include <string>

TEST(Charset, LiteralsAreShiftJis) {
  const std::string gothic = "ＭＳ ゴシック";
  const std::string expected = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
  EXPECT_EQ(gothic, expected);
  EXPECT_EQ(std::string("あ"), "\x82\xA0");
}

#ifdef _WIN32
#include <windows.h>

#include "plugin/double_byte.h"

// The shared rule reads names as the system does in code page 932.
TEST(Charset, LeadBytesAreTheSystemsOfCodePage932) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(IsCp932LeadByte(static_cast<unsigned char>(byte)), IsDBCSLeadByteEx(932, BYTE(byte)) != 0) << byte;
}
#endif
