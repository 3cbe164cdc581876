/*
 * Checks which two part-time ids PeriodPartTimePair gives for a date, once with the hire flags
 * passed directly and once with them taken from a StatusSnapshot.
 */
#include "game/work/part_time_pair.h"

#include <gtest/gtest.h>

namespace {

TEST(PartTimePair, PeriodAndHireFlagsPickThePair) {
  struct Case {
    int32_t date;
    bool first, second;
    int32_t ids[2];
  } cases[] = {
      {724, true, true, {0, 0}},     {725, true, true, {6, 7}},     {807, true, false, {6, 8}},
      {730, false, true, {7, 8}},    {730, false, false, {7, 8}},   {808, true, true, {9, 10}},
      {821, true, false, {9, 11}},   {815, false, true, {10, 11}},  {822, true, true, {12, 13}},
      {831, true, false, {12, 14}},  {901, false, false, {13, 14}},
  };
  // A period has three ids. Both flags give the first two, the first flag alone gives first and
  // third, and otherwise it is second and third, so 730 gives 7 and 8 with or without the second
  // flag.
  for (const Case& c : cases) {
    const StaffIdPair pair = PeriodPartTimePair(c.date, c.first, c.second);
    EXPECT_EQ(pair.id[0], c.ids[0]) << c.date << " " << c.first << c.second;
    EXPECT_EQ(pair.id[1], c.ids[1]) << c.date << " " << c.first << c.second;
  }
}

TEST(PartTimePair, SnapshotWordsAreThePeriodsHireFlags) {
  struct Case {
    int32_t date;
    int32_t hiredWords[2];
    int32_t ids[2];
  } cases[] = {
      {726, {4, 5}, {6, 7}}, {726, {4, 6}, {6, 8}},   {726, {5, 6}, {7, 8}},
      {810, {7, 8}, {9, 10}}, {810, {4, 5}, {10, 11}}, {825, {10, 12}, {12, 14}},
  };
  for (const Case& c : cases) {
    StatusSnapshot snapshot = {};
    // The word is the id less 2, so words 4 and 5 stand for ids 6 and 7. On 810 they belong to the
    // earlier period and count for nothing, which leaves 10 and 11.
    for (int32_t w : c.hiredWords) snapshot.word[w] = 1;
    const StaffIdPair pair = PeriodPartTimePair(c.date, snapshot);
    EXPECT_EQ(pair.id[0], c.ids[0]) << c.date;
    EXPECT_EQ(pair.id[1], c.ids[1]) << c.date;
  }
}

}  // namespace
