// The info window's rules: the location table and where the money's and the
// date's digits go.
#include "game/scenario/info_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the info window's layout rules by value, with no scene or engine set up. A background
// name gives a picture name or null; money and date values fill a caller's array of cells and
// return how many were used. Small helpers turn those cells into (x, digit) pairs, so an
// expectation fixes the place, the digit and the order together.
TEST(InfoRulesTest, LocationPictureByTheFirstFiveLetters) {
  // The numbering is not a plain offset: BG_30 gives 630 and BG_31 gives 639, while BG_32 and
  // BG_39 come out one lower, at 631 and 638.
  const std::pair<const char*, const char*> cases[] = {
      {"BG_01", "fr_ad601"},  {"BG_01a_night", "fr_ad601"}, {"BG_24", "fr_ad624"}, {"BG_30x", "fr_ad630"},
      {"BG_31", "fr_ad639"},  {"BG_32", "fr_ad631"},        {"BG_39", "fr_ad638"}, {"BG_40", nullptr},
      {"BG_3", nullptr},      {"EV_01", nullptr},           {"", nullptr},
  };
  for (const auto& [background, picture] : cases) {
    const char* found = LocationPicture(background);
    if (picture) {
      ASSERT_NE(found, nullptr) << background;
    }
    EXPECT_EQ(found ? std::string(found) : "", picture ? std::string(picture) : "") << background;
  }
  EXPECT_TRUE(IsEventBackground("EV_0101"));
  EXPECT_FALSE(IsEventBackground("BG_01"));
}

std::vector<std::pair<int32_t, int32_t>> Money(int32_t value) {
  DigitCell cells[5];
  const int32_t count = MoneyDigits(value, cells);
  std::vector<std::pair<int32_t, int32_t>> out;
  // Only the first count cells belong to the figure; a refused amount gives an empty list.
  for (int32_t i = 0; i < count; ++i) out.push_back({cells[i].x, cells[i].digit});
  return out;
}

TEST(InfoRulesTest, MoneyDigitsWithoutLeadingZeros) {
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  // Places are fixed from the right, units at 56; the wider step from 12 to 32 leaves room for the
  // comma.
  EXPECT_EQ(Money(12345), (Cells{{0, 1}, {12, 2}, {32, 3}, {44, 4}, {56, 5}}));
  EXPECT_EQ(Money(20000), (Cells{{0, 2}, {12, 0}, {32, 0}, {44, 0}, {56, 0}}));
  EXPECT_EQ(Money(999), (Cells{{32, 9}, {44, 9}, {56, 9}}));
  EXPECT_EQ(Money(1000), (Cells{{12, 1}, {32, 0}, {44, 0}, {56, 0}}));
  EXPECT_EQ(Money(0), (Cells{{56, 0}}));
  EXPECT_EQ(Money(99999).size(), 5u);
  EXPECT_EQ(Money(100000), Cells{});
  EXPECT_EQ(Money(-1), Cells{});
  EXPECT_FALSE(MoneyShowable(-1));
  EXPECT_FALSE(MoneyShowable(100000));
  EXPECT_TRUE(MoneyHasComma(1000));
  EXPECT_FALSE(MoneyHasComma(999));
}

TEST(InfoRulesTest, DateDigits) {
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  auto date = [](int32_t mmdd) {
    DigitCell cells[3];
    const int32_t count = DateDigits(mmdd, cells);
    Cells out;
    for (int32_t i = 0; i < count; ++i) out.push_back({cells[i].x, cells[i].digit});
    return out;
  };
  EXPECT_EQ(date(710), (Cells{{0, 7}, {36, 1}, {56, 0}}));
  EXPECT_EQ(date(806), (Cells{{0, 8}, {56, 6}}));
  EXPECT_EQ(date(725), (Cells{{0, 7}, {36, 2}, {56, 5}}));
  // Two-digit months have no place: the day alone.
  EXPECT_EQ(date(1224), (Cells{{36, 2}, {56, 4}}));
  EXPECT_EQ(date(-5), Cells{});
  // Cells are 60 wide and weekdays count from 1, so 7 lands at (7 - 1) * 60 = 360.
  EXPECT_EQ(WeekdayCellX(1), 0);
  EXPECT_EQ(WeekdayCellX(7), 360);
  EXPECT_EQ(WeekdayCellX(0), -1);
  EXPECT_EQ(WeekdayCellX(8), -1);
}

TEST(InfoRulesTest, PageCopiesFadeTenApart) {
  EXPECT_EQ(PageCopyAlpha(192, 0), 192);
  EXPECT_EQ(PageCopyAlpha(192, 2), 172);
  // 12 - 2 * 10 would be -8; the alpha stops at 0.
  EXPECT_EQ(PageCopyAlpha(12, 2), 0);
}

}  // namespace
