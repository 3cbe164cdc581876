// The week schedule: the panel's place, the week's dates across month ends,
// the staff lines of each period, and the cells every rule draws.
#include "game/screens/week_schedule_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds just the fields that differ between digits. The test checks y, width and height in its
// loop, because they are the same for each digit.
struct Drawn {
  int32_t x, sourceX, sourceY;
  bool operator==(const Drawn& o) const { return x == o.x && sourceX == o.sourceX && sourceY == o.sourceY; }
};

// Keeps the drawing order, which the comparisons of whole lists below depend on.
std::vector<ScheduleBlit> Of(const std::vector<ScheduleBlit>& blits, ScheduleSheet sheet) {
  std::vector<ScheduleBlit> out;
  for (const ScheduleBlit& b : blits)
    if (b.sheet == sheet) out.push_back(b);
  return out;
}

// The sheet rows of the cells drawn at (x, y), in drawing order.
std::vector<int32_t> CellsAt(const std::vector<ScheduleBlit>& blits, int32_t x, int32_t y) {
  // If two rows come back for one place, the first was drawn earlier and lies under the second.
  std::vector<int32_t> rows;
  for (const ScheduleBlit& b : Of(blits, ScheduleSheet::kCells))
    if (b.x == x && b.y == y) rows.push_back(b.sourceY);
  return rows;
}

// The change falls between 724 and 725: from then on the panel starts higher, is about twice as
// tall and includes the lower part.
TEST(WeekSchedule, PanelBeforeTheFirstPeriodShowsItsUpperRowsLower) {
  struct Case {
    int32_t date, y, height;
    bool lower;
  } cases[] = {{718, 168, 157, false}, {724, 168, 157, false}, {725, 100, 313, true}, {831, 100, 313, true}};
  for (const Case& c : cases) {
    const SchedulePlace place = WeekSchedulePlace(c.date);
    EXPECT_EQ(place.x, 220) << c.date;
    EXPECT_EQ(place.y, c.y) << c.date;
    EXPECT_EQ(place.shownHeight, c.height) << c.date;
    EXPECT_EQ(place.lowerPart, c.lower) << c.date;
  }
}

// Steps each date forward and back again, with July and August having 31 days and June 30. A plain
// addition would turn 731 into 732.
TEST(WeekSchedule, DatesStepAcrossMonthEnds) {
  struct Step {
    int32_t date, next;
  } steps[] = {{730, 731}, {731, 801}, {815, 816}, {831, 901}, {630, 701}};
  for (const Step& s : steps) {
    EXPECT_EQ(NextScheduleDate(s.date), s.next) << s.date;
    EXPECT_EQ(PreviousScheduleDate(s.next), s.date) << s.next;
  }
  struct Week {
    int32_t date, weekday;
    int32_t dates[7];
  } weeks[] = {
      {729, 1, {729, 730, 731, 801, 802, 803, 804}},
      {731, 3, {729, 730, 731, 801, 802, 803, 804}},
      // A week begun in the previous month starts on that month's date.
      {802, 5, {729, 730, 731, 801, 802, 803, 804}},
      {816, 7, {810, 811, 812, 813, 814, 815, 816}},
      {828, 1, {828, 829, 830, 831, 901, 902, 903}},
  };
  for (const Week& w : weeks) {
    int32_t dates[7];
    // Weekdays run from 1 to 7, so the week begins weekday - 1 days earlier. For 802 on weekday 5
    // that is four steps back: 801, 731, 730, 729.
    WeekDates(w.date, w.weekday, dates);
    EXPECT_EQ(std::vector<int32_t>(dates, dates + 7), std::vector<int32_t>(w.dates, w.dates + 7)) << w.date;
  }
}

// Days are 68 pixels apart. The month digit stands at 77, the tens at 99 and the units at 111 in
// the first day, and a digit's source x is 12 times its value, so 7 is cut at 84. The units keep
// their place when the tens are missing.
TEST(WeekSchedule, DateDigitsAroundEachDay) {
  const std::vector<ScheduleBlit> digits =
      Of(WeekScheduleBlits(731, 3, StatusSnapshot{}, WeekPlanJobs{}), ScheduleSheet::kDigits);
  // 729, 730, 731, 801, 802, 803 (second row), 804 (third row); one-digit
  // days leave out the tens.
  const std::vector<Drawn> expected = {
      {77, 84, 0},  {99, 24, 0},   {111, 108, 0}, {145, 84, 0},  {167, 36, 0},  {179, 0, 0},
      {213, 84, 0}, {235, 36, 0},  {247, 12, 0},  {281, 96, 0},  {315, 12, 0},  {349, 96, 0},
      {383, 24, 0}, {417, 96, 16}, {451, 36, 16}, {485, 96, 32}, {519, 48, 32},
  };
  std::vector<Drawn> drawn;
  for (const ScheduleBlit& b : digits) {
    drawn.push_back({b.x, b.sourceX, b.sourceY});
    EXPECT_EQ(b.y, 4);
    EXPECT_EQ(b.w, 12);
    EXPECT_EQ(b.h, 16);
  }
  EXPECT_EQ(drawn, expected);
}

// Staff 2 to 5 have lines on each date. Between 725 and 831 two more follow, chosen by the period
// and by words of the snapshot: on 807, word 4 without word 5 gives 6 and 8. On 724 and 901 the
// words are set but add nothing.
TEST(WeekSchedule, LinesAndNamePlatesByPeriod) {
  struct Case {
    int32_t date;
    std::vector<int32_t> words, ids;
  } cases[] = {
      {724, {4, 5}, {2, 3, 4, 5}},
      {725, {4, 5}, {2, 3, 4, 5, 6, 7}},
      {807, {4}, {2, 3, 4, 5, 6, 8}},
      {808, {7}, {2, 3, 4, 5, 9, 11}},
      {821, {}, {2, 3, 4, 5, 10, 11}},
      {822, {10, 11}, {2, 3, 4, 5, 12, 13}},
      {831, {11}, {2, 3, 4, 5, 13, 14}},
      {901, {10, 11}, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    StatusSnapshot snapshot{};
    for (int32_t w : c.words) snapshot.word[w] = 1;
    const ScheduleLines lines = WeekScheduleLines(c.date, snapshot);
    EXPECT_EQ(std::vector<int32_t>(lines.id, lines.id + lines.count), c.ids) << c.date;
    const std::vector<ScheduleBlit> plates =
        Of(WeekScheduleBlits(c.date, 1, snapshot, WeekPlanJobs{}), ScheduleSheet::kNamePlates);
    // The sizes must agree before the loop, which uses the plate's index to read the expected ids.
    ASSERT_EQ(plates.size(), c.ids.size()) << c.date;
    for (size_t k = 0; k < plates.size(); ++k) {
      EXPECT_EQ(plates[k].x, 9);
      EXPECT_EQ(plates[k].y, 37 + 31 * int32_t(k)) << c.date;
      // The name plates are 22 pixels high on the sheet and ordered by id from 1, so id 6 is cut
      // at 110.
      EXPECT_EQ(plates[k].sourceY, (c.ids[k] - 1) * 22) << c.date;
    }
  }
}

// Each case looks at one cell and lists the sheet rows drawn there, from bottom to top. An empty
// list means that nothing is drawn, and two entries mean a cell with the plan on top of it.
TEST(WeekSchedule, CellRules) {
  // Every planned day of every staff row holds code 2 (sheet row 20), but
  // day 5 code 4 (row 60), day 6 of row 2 (id 3, line 1) code 5 and of
  // row 3 (id 4, line 2) code -1.
  WeekPlanJobs plan{};
  for (auto& row : plan.job)
    for (int32_t d = 0; d < 7; ++d) row[d] = d == 5 ? 4 : 2;
  plan.job[2][6] = 5;
  plan.job[3][6] = -1;
  StatusSnapshot withWord69{};
  withWord69.word[69] = 1;
  struct Case {
    const char* what;
    int32_t date;
    // The temporaries bound to this reference live as long as the array, because the cases are
    // brace-initialized as aggregates. Giving the struct a constructor would end that and leave
    // the references dangling.
    const StatusSnapshot& snapshot;
    int32_t line, day;
    std::vector<int32_t> rows;
  } cases[] = {
      {"a planned day", 810, StatusSnapshot{}, 1, 0, {20}},
      {"a day off", 810, StatusSnapshot{}, 1, 5, {60}},
      {"a code above the day off draws nothing", 810, StatusSnapshot{}, 1, 6, {}},
      {"line 3 keeps its code on day 6", 810, StatusSnapshot{}, 3, 6, {20}},
      {"a negative code draws nothing", 810, StatusSnapshot{}, 2, 6, {}},
      {"id 2 from 829", 829, StatusSnapshot{}, 0, 0, {120}},
      {"id 2 from 829, late day", 830, StatusSnapshot{}, 0, 5, {120}},
      {"id 2 before 829", 828, StatusSnapshot{}, 0, 0, {20}},
      {"days 1-3 on 815-821", 815, StatusSnapshot{}, 4, 1, {60}},
      {"day 3 on 821", 821, StatusSnapshot{}, 0, 3, {60}},
      {"day 0 on 815-821", 818, StatusSnapshot{}, 3, 0, {20}},
      {"day 4 on 815-821", 818, StatusSnapshot{}, 3, 4, {20}},
      {"days 1-3 after 821", 822, StatusSnapshot{}, 3, 1, {20}},
      {"id 4 day 0 on 822-828 with word 69", 822, withWord69, 2, 0, {60}},
      {"id 4 day 1 on 822-828 with word 69", 828, withWord69, 2, 1, {60}},
      {"id 4 day 2 on 822-828 with word 69", 828, withWord69, 2, 2, {20}},
      {"id 4 without word 69", 825, StatusSnapshot{}, 2, 0, {20}},
      {"id 3 with word 69", 825, withWord69, 1, 0, {20}},
      {"id 4 with word 69 from 829", 829, withWord69, 2, 0, {20}},
      {"late days from 829 under the plan", 829, StatusSnapshot{}, 1, 3, {120, 20}},
      {"late day off from 829", 831, StatusSnapshot{}, 1, 5, {120, 60}},
      {"early days from 829", 829, StatusSnapshot{}, 1, 2, {20}},
  };
  for (const Case& c : cases) {
    const auto blits = WeekScheduleBlits(c.date, 1, c.snapshot, plan);
    EXPECT_EQ(CellsAt(blits, 80 + 68 * c.day, 38 + 31 * c.line), c.rows) << c.what;
  }
}

TEST(WeekSchedule, PartTimeLinesReadTheirOwnRows) {
  WeekPlanJobs plan{};
  plan.job[5][0] = 1;   // id 6
  plan.job[6][0] = 3;   // id 7
  plan.job[7][0] = 2;   // id 8, not shown with ids 6 and 7
  StatusSnapshot snapshot{};
  snapshot.word[4] = snapshot.word[5] = 1;
  const auto blits = WeekScheduleBlits(726, 2, snapshot, plan);
  EXPECT_EQ(CellsAt(blits, 80, 38 + 31 * 4), std::vector<int32_t>{0});
  EXPECT_EQ(CellsAt(blits, 80, 38 + 31 * 5), std::vector<int32_t>{40});
  // Exactly two cells prove that id 8's job is left out, and that the zeros filling the rest of
  // the plan draw nothing.
  EXPECT_EQ(Of(blits, ScheduleSheet::kCells).size(), 2u);
}

// Three further lines at y 225, 256 and 287 get cells without any plan. On 815 they cover days 1
// to 3, from x 148 to 284; on 829 days 3 to 6, and one cell of row 140 on day 2 comes last.
TEST(WeekSchedule, ExtraLinesOnClosedAndLastDays) {
  struct Case {
    int32_t date;
    std::vector<std::vector<int32_t>> expected;  // x, y, row
  } cases[] = {
      {814, {}},
      {815,
       {{148, 225, 60}, {216, 225, 60}, {284, 225, 60}, {148, 256, 60}, {216, 256, 60}, {284, 256, 60},
        {148, 287, 60}, {216, 287, 60}, {284, 287, 60}}},
      {829,
       {{284, 225, 120}, {352, 225, 120}, {420, 225, 120}, {488, 225, 120}, {284, 256, 120}, {352, 256, 120},
        {420, 256, 120}, {488, 256, 120}, {284, 287, 120}, {352, 287, 120}, {420, 287, 120}, {488, 287, 120},
        {216, 225, 140}}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<int32_t>> extra;
    // The sixth staff line lies at 38 + 31 * 5 = 193, so a y of 225 or more separates the extra
    // lines from the staff cells.
    for (const ScheduleBlit& b : Of(WeekScheduleBlits(c.date, 1, StatusSnapshot{}, WeekPlanJobs{}), ScheduleSheet::kCells))
      if (b.y >= 225) extra.push_back({b.x, b.y, b.sourceY});
    EXPECT_EQ(extra, c.expected) << c.date;
  }
}

}  // namespace
