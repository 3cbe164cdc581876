/*
 * Checks the rules behind the screen where the player picks a station for the morning and the
 * afternoon. The date and hire flags give six panel ids, the row behind an id gives the half of
 * the day that person works, and that half together with today's job feeds the station counts and
 * the hearts. The last test covers the digits, texts and sheet names shown on the panels.
 */
#include "game/work/support_select_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows 1-4 always; the period's pair from the hire flags; none before 725.
TEST(SupportSelectSteps, PanelStaff) {
  struct Case {
    int32_t date;
    std::vector<int32_t> hiredWords;
    int32_t first, second;
  };
  // The first place falls back from id 9 to 10 when word 7 is unset and the second from 10 to 11
  // when word 8 is, so date 808 shows a pair even with no flag set. 807/808 and 821/822 are the
  // edges between periods.
  for (const Case& c : {Case{724, {4, 5}, 0, 0}, Case{725, {4, 5}, 6, 7}, Case{807, {4}, 6, 8}, Case{808, {}, 10, 11},
                        Case{821, {7, 8}, 9, 10}, Case{822, {10, 12}, 12, 14}}) {
    StatusSnapshot snapshot{};
    for (int32_t w : c.hiredWords) snapshot.word[w] = 1;
    const SupportPanelStaff staff = SupportPanelIds(c.date, snapshot);
    EXPECT_EQ(std::vector<int32_t>(staff.id, staff.id + 6), (std::vector<int32_t>{2, 3, 4, 5, c.first, c.second}))
        << c.date;
  }
}

// Rows 1 and 2 work the whole day, 3 and the part-time rows 9-11 and 13 the
// morning, 4, 5-8 and 12 the afternoon.
TEST(SupportSelectSteps, DayParts) {
  const DayPart W = DayPart::kWhole, M = DayPart::kMorning, A = DayPart::kAfternoon;
  const std::vector<DayPart> parts = {W, W, M, A, A, A, A, A, M, M, M, A, M};
  for (int32_t row = 1; row <= 13; ++row) EXPECT_EQ(StaffDayPart(row), parts[size_t(row - 1)]) << row;
  EXPECT_TRUE(WorksIn(W, SupportHalf::kMorning));
  EXPECT_TRUE(WorksIn(W, SupportHalf::kAfternoon));
  EXPECT_TRUE(WorksIn(M, SupportHalf::kMorning));
  EXPECT_FALSE(WorksIn(M, SupportHalf::kAfternoon));
  EXPECT_FALSE(WorksIn(A, SupportHalf::kMorning));
}

// Choices 4 and 5 skip code 4; region 10 is locked only on date 801.
TEST(SupportSelectSteps, StationsAndRegions) {
  EXPECT_EQ((std::vector<int32_t>{StationCode(1), StationCode(2), StationCode(3), StationCode(4), StationCode(5)}),
            (std::vector<int32_t>{1, 2, 3, 5, 6}));
  struct Case {
    int32_t region, date;
    bool station;
    int32_t choice;
    SupportHalf half;
  };
  // Regions 1 to 5 are the morning and 6 to 10 the afternoon, so region 9 is the fourth choice of
  // the afternoon.
  for (const Case& c : {Case{1, 801, true, 1, SupportHalf::kMorning}, Case{5, 801, true, 5, SupportHalf::kMorning},
                        Case{6, 801, true, 1, SupportHalf::kAfternoon}, Case{9, 801, true, 4, SupportHalf::kAfternoon},
                        Case{10, 801, false, 0, SupportHalf::kMorning},
                        Case{10, 802, true, 5, SupportHalf::kAfternoon}, Case{11, 802, false, 0, SupportHalf::kMorning},
                        Case{0, 802, false, 0, SupportHalf::kMorning}}) {
    StationRegion r{0, SupportHalf::kMorning};
    EXPECT_EQ(RegionStation(c.region, c.date, &r), c.station) << c.region << " on " << c.date;
    // Where no station is expected, the choice and half in the table are fillers and are not
    // compared.
    if (c.station) {
      EXPECT_EQ(r.choice, c.choice) << c.region;
      EXPECT_EQ(r.half, c.half) << c.region;
    }
  }
}

// Whole-day staff count in both halves, the off and unassigned not at all,
// empty panels and out-of-range jobs never; the player's choices add one.
TEST(SupportSelectSteps, CountsAndHearts) {
  const SupportPanelStaff staff{{2, 3, 4, 5, 10, 0}};
  const int32_t jobs[6] = {1, 4, 2, 1, 3, 2};  // row 1 whole, 2 off, 3 morning, 4 afternoon, row 9 morning
  const StationCounts counts = CountStations(staff, jobs, 2, 4);
  // The index is the choice less 1. In the morning row 3 and the player's choice 2 make two at
  // index 1; in the afternoon rows 1 and 4 make two at index 0, and choice 4 adds one at index 3.
  EXPECT_EQ(std::vector<int32_t>(counts.count[0], counts.count[0] + 5), (std::vector<int32_t>{1, 2, 1, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(counts.count[1], counts.count[1] + 5), (std::vector<int32_t>{2, 0, 0, 1, 0}));
  const int32_t odd[6] = {7, -1, 0, 5, 3, 3};
  const StationCounts none = CountStations({{2, 3, 4, 5, 0, 0}}, odd, 0, 0);
  for (const auto& half : none.count)
    for (int32_t n : half) EXPECT_EQ(n, 0);

  struct Case {
    int32_t id, job, morning, afternoon;
    bool heart;
  };
  // A heart needs the same station in a half the staff member works: row 3 works mornings, so an
  // afternoon choice of 2 gives none. Equal numbers are not enough for a day off (4), job 5 or an
  // empty panel.
  for (const Case& c : {Case{2, 1, 1, 0, true}, Case{2, 1, 0, 1, true}, Case{4, 2, 0, 2, false},
                        Case{4, 2, 2, 0, true}, Case{5, 1, 1, 0, false}, Case{5, 1, 0, 1, true},
                        Case{3, 4, 4, 4, false}, Case{0, 1, 1, 1, false}, Case{10, 3, 3, 0, true},
                        Case{2, 5, 5, 5, false}}) {
    EXPECT_EQ(PanelHeart(c.id, c.job, c.morning, c.afternoon), c.heart)
        << c.id << " job " << c.job << " choices " << c.morning << "/" << c.afternoon;
  }
}

TEST(SupportSelectSteps, DigitsTextsAndSheets) {
  struct Case {
    int32_t value, tens;
    bool hundred;
  };
  // Tens are given for values from 0 to 99; 100 sets the other field instead, and -3 and 250 give
  // neither.
  for (const Case& c : {Case{100, 0, true}, Case{85, 8, false}, Case{5, 0, false}, Case{10, 1, false},
                        Case{99, 9, false}, Case{-3, 0, false}, Case{250, 0, false}}) {
    const ParamDigits d = SupportParamDigits(c.value);
    EXPECT_EQ(d.tens, c.tens) << c.value;
    EXPECT_EQ(d.hundred, c.hundred) << c.value;
  }
  EXPECT_STREQ(TodayJobText(1), "今日のシフト：ウェイトレス");
  EXPECT_STREQ(TodayJobText(4), "今日のシフト：休日");
  EXPECT_STREQ(TodayJobText(0), "");
  EXPECT_STREQ(TodayJobText(9), "");
  EXPECT_STREQ(DayPartText(StaffDayPart(1)), "出勤時間：午前・午後\n");
  EXPECT_STREQ(StationName(4), "倉庫整理\n");
  EXPECT_STREQ(StationName(0), "\n");
  struct Sheet {
    int32_t row, date;
    const char* name;
  };
  for (const Sheet& s : {Sheet{1, 725, "ch_w_bb"}, Sheet{4, 807, "ch_w_eb"}, Sheet{2, 808, "ch_w_cc"},
                         Sheet{3, 822, "ch_w_da"}, Sheet{1, 724, "ch_w_ba"}, Sheet{5, 725, "ch_w_fa"},
                         Sheet{13, 901, "ch_w_na"}}) {
    // Five fixed characters, two letters and the end mark fill the eight bytes exactly. The first
    // letter follows the row, 1 giving b and 13 giving n. The second follows the date for rows 1
    // to 4, while row 5 has a on 725, where row 1 has b.
    char name[8] = {};
    ChipSheetName(s.row, s.date, name);
    EXPECT_STREQ(name, s.name) << s.row << " on " << s.date;
  }
}

}  // namespace
