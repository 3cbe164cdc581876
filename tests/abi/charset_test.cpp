// Sources are UTF-8 and string literals come out as Shift-JIS bytes.
#include <gtest/gtest.h>

#include <string>

TEST(Charset, LiteralsAreShiftJis) {
  const std::string gothic = "ＭＳ ゴシック";
  const std::string expected = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
  EXPECT_EQ(gothic, expected);
  EXPECT_EQ(std::string("あ"), "\x82\xA0");
}
