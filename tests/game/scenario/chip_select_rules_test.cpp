// Which chips each chip-select command offers, what it settles when it offers
// none, and where a pick is stored.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/scenario/chip_select_rules.h"
#include "tests/game/work/fake_work_variables.h"

namespace {

using Variables = std::map<uint32_t, int32_t>;

// A case gives the variables before the offer and what must hold after it. The order of chips
// counts. The two After maps list just the indexes worth checking, so an empty map there checks
// nothing.
struct OfferCase {
  const char* name;
  int32_t command;
  Variables registers, flags;
  std::vector<int32_t> chips;  // empty: settled
  Variables registersAfter, flagsAfter;  // checked after the offer
};

// Copies the first count entries, so that one comparison covers number, order and values. A count
// of 0 gives an empty vector, which is how a settled case is written.
std::vector<int32_t> Chips(const ChipOffer& offer) { return {offer.chips, offer.chips + offer.count}; }

// A variable that was never written reads as -1 here, so an expected -1 states that the call left
// it alone, as {223, -1} does for chip 16 of command 8. Indexes that are not listed are not looked
// at.
void ExpectVariables(const FakeWorkVariables& vars, const Variables& registers, const Variables& flags,
                     const std::string& name) {
  for (const auto& [index, value] : registers) {
    const auto it = vars.registers.find(index);
    EXPECT_EQ(it == vars.registers.end() ? -1 : it->second, value) << name << " register " << index;
  }
  for (const auto& [index, value] : flags) {
    const auto it = vars.flags.find(index);
    EXPECT_EQ(it == vars.flags.end() ? -1 : it->second, value) << name << " flag " << index;
  }
}

// The variables are built anew for each case, so what one offer writes cannot reach the next.
void RunOffers(const std::vector<OfferCase>& cases) {
  for (const OfferCase& c : cases) {
    FakeWorkVariables vars;
    vars.registers = c.registers;
    vars.flags = c.flags;
    // The offer may itself write to vars: with command 6 on 807 and row 3 off, it replaces the 9
    // in register 169 by 0. The variables are therefore compared after the call.
    const ChipOffer offer = ChipSelectOffer(c.command, vars);
    EXPECT_EQ(Chips(offer), c.chips) << c.name;
    // This holds for settled cases too: an offer without chips still has flipIn set unless the
    // command is 16.
    EXPECT_EQ(offer.flipIn, c.command != 16) << c.name;
    ExpectVariables(vars, c.registersAfter, c.flagsAfter, c.name);
  }
}

// Chip n stands for row n - 1 and needs flag 100 + n to work; a part-timer also needs flag 2595 +
// n to be hired. On 821, flag 2605 hires chip 10 and flag 111 has chip 11 working, so neither has
// both and register 169 becomes 0. Chip 18 comes only along with another chip.
TEST(ChipSelectOfferTest, Command6OffersRow3AndThePeriodsPartTimersWhoWork) {
  RunOffers({
      {"before 808, row 3 off", 6, {{253, 807}, {169, 9}}, {}, {}, {{169, 0}}, {}},
      {"before 808, row 3 works", 6, {{253, 807}, {169, 9}}, {{104, 1}}, {4, 18}, {{169, 9}}, {}},
      {"before 808 the second period's part-timers are not offered", 6, {{253, 807}},
       {{2605, 1}, {110, 1}, {2606, 1}, {111, 1}}, {}, {{169, 0}}, {}},
      {"808: hired and working", 6, {{253, 808}}, {{2605, 1}, {110, 1}, {2606, 1}, {111, 1}}, {10, 11, 18}, {}, {}},
      {"821: hired but not working", 6, {{253, 821}}, {{2605, 1}, {111, 1}}, {}, {{169, 0}}, {}},
      {"822: the third period", 6, {{253, 822}},
       {{104, 1}, {2605, 1}, {110, 1}, {2607, 1}, {112, 1}, {2609, 1}, {114, 1}}, {4, 12, 14, 18}, {}, {}},
      {"900: row 13 works but is not hired", 6, {{253, 900}}, {{2607, 1}, {112, 1}, {114, 1}}, {12, 18}, {}, {}},
  });
}

// Register 170 holds the earlier choice: 2 takes chip 2 off the list, while 18 stands for chip 19
// and removes nothing. The dates sit on both sides of the limits: 724 and 725, 820 and 821. On 821
// flag 1930 lets chip 10 in without its working flag 110.
TEST(ChipSelectOfferTest, Command7OffersTheStaffButTheEarlierChoiceAndTheDaysFurtherChips) {
  RunOffers({
      {"719 weekday 2", 7, {{253, 719}, {254, 2}}, {}, {16, 17, 19}, {}, {}},
      {"720 weekday 2", 7, {{253, 720}, {254, 2}}, {}, {17, 19}, {}, {}},
      {"722 weekday 6", 7, {{253, 722}, {254, 6}}, {}, {19}, {}, {}},
      {"722 weekday 3", 7, {{253, 722}, {254, 3}}, {}, {17, 19}, {}, {}},
      {"723 weekday 6", 7, {{253, 723}, {254, 6}}, {}, {16, 19}, {}, {}},
      {"rows 0-4 working, chip 2 chosen before; row 3 never", 7, {{253, 722}, {254, 6}, {170, 2}},
       {{101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}}, {1, 3, 5, 19}, {}, {}},
      {"chip 19 chosen before hides no staff chip", 7, {{253, 722}, {254, 6}, {170, 18}},
       {{101, 1}, {102, 1}}, {1, 2, 19}, {}, {}},
      {"725: first period part-timers hired and working", 7, {{253, 725}, {254, 6}},
       {{2601, 1}, {106, 1}, {2602, 1}, {2603, 1}, {108, 1}, {107, 0}}, {6, 8, 16, 19}, {}, {}},
      {"724: too early", 7, {{253, 724}, {254, 6}}, {{2601, 1}, {106, 1}}, {16, 19}, {}, {}},
      {"808: the first period is over", 7, {{253, 808}, {254, 6}}, {{2601, 1}, {106, 1}, {2604, 1}, {109, 1}},
       {9, 16, 19}, {}, {}},
      {"821: chip 10 by flag 1930", 7, {{253, 821}, {254, 6}}, {{2605, 1}, {1930, 1}}, {10, 16, 19}, {}, {}},
      {"820: no chip 10", 7, {{253, 820}, {254, 6}}, {{2605, 1}, {1930, 1}, {110, 1}}, {16, 19}, {}, {}},
      {"822: chip 13", 7, {{253, 822}, {254, 6}}, {{2608, 1}, {113, 1}, {2604, 1}, {109, 1}}, {13, 16, 19}, {}, {}},
  });
}

// For command 8, flags 223 to 226 mark chips 2 to 5 as done and 227 marks chip 16, so 224 and 227
// leave 2, 4 and 5. Command 9 leaves register 505 alone when there is a real choice; otherwise it
// writes 6 for flag 2601 alone and 7 in the other cases.
TEST(ChipSelectOfferTest, Commands8And9OfferWhatIsLeftOrSettle) {
  RunOffers({
      {"8: nothing done", 8, {}, {}, {2, 3, 4, 5, 16}, {}, {}},
      {"8: two done", 8, {}, {{224, 1}, {227, 1}}, {2, 4, 5}, {}, {}},
      {"8: all done", 8, {{505, 7}}, {{223, 1}, {224, 1}, {225, 1}, {226, 1}, {227, 1}, {228, 1}}, {},
       {{505, 0}}, {{228, 0}}},
      {"9: both hired", 9, {{505, 3}}, {{2601, 1}, {2602, 1}}, {6, 7}, {{505, 3}}, {}},
      {"9: only 2601", 9, {}, {{2601, 1}}, {}, {{505, 6}}, {}},
      {"9: only 2602", 9, {}, {{2602, 1}}, {}, {{505, 7}}, {}},
      {"9: neither", 9, {}, {}, {}, {{505, 7}}, {}},
  });
}

TEST(ChipSelectOfferTest, Command14StartsAfreshOrGoesOnOnlyAfterASeenStaffChip) {
  // Flag 130 + n records chip n as seen. The helper below takes its flags by value, so this base
  // set stays unchanged from case to case, and insert only adds indexes that are not there yet.
  const Variables seen = {{131, 1}, {133, 1}, {135, 1}, {141, 1}, {145, 1}, {228, 1}};
  auto with = [](Variables flags, Variables more) {
    flags.insert(more.begin(), more.end());
    return flags;
  };
  // Register 505 decides: 0 starts a round, and an earlier chip goes on only if its seen flag is
  // set, 133 for chip 3. Chip 16 settles even with flag 146 set. Seen chips 1, 5 and 11 drop out,
  // but chip 3 stays on offer despite flag 133.
  RunOffers({
      {"first round clears flags 131-145", 14, {{505, 0}}, with(seen, {{2604, 1}, {2605, 1}, {2606, 1}}),
       {1, 2, 3, 4, 5, 9, 10, 11, 16}, {}, {{131, 0}, {133, 0}, {135, 0}, {141, 0}, {145, 0}, {228, 1}}},
      {"chip 3 seen: on, without 1, 5 and 11", 14, {{505, 3}}, with(seen, {{2606, 1}}), {2, 3, 4, 16}, {{505, 3}},
       {{131, 1}, {228, 1}}},
      {"chip 3 not seen: settled", 14, {{505, 3}}, {{228, 1}}, {}, {{505, 0}}, {{228, 0}}},
      {"chip 15 seen", 14, {{505, 15}}, seen, {2, 3, 4, 16}, {{505, 15}}, {}},
      {"chip 16 is no staff chip", 14, {{505, 16}}, with(seen, {{146, 1}}), {}, {{505, 0}}, {{228, 0}}},
      {"a negative earlier choice", 14, {{505, -1}}, seen, {}, {{505, 0}}, {{228, 0}, {131, 1}}},
  });
}

// Row r from 2 to 13 is known by flag 1001 + 100 * r, and part-timers must be hired as well. In
// the second case flag 1601 makes row 6 known, but 2602 is not set, so chip 7 is missing.
TEST(ChipSelectOfferTest, Command16OffersTheKnownStaffAndCountsTheStrongOnes) {
  RunOffers({
      {"rows 0, 1 and 14 are always known", 16, {}, {}, {1, 2, 15}, {}, {{2614, 0}}},
      {"row 2 by 1201, rows 3-13 by 1301-2301", 16, {},
       {{1201, 1}, {1301, 1}, {1401, 1}, {1501, 1}, {2601, 1}, {1601, 1}, {2301, 1}, {2609, 1}},
       {1, 2, 3, 4, 5, 6, 14, 15}, {}, {}},
      {"known part-timers who are not hired", 16, {}, {{1501, 1}, {2301, 1}, {2602, 1}}, {1, 2, 15}, {}, {}},
  });
  struct Strength {
    const char* name;
    int32_t sums[4];  // of rows 1-4, put into parameter 0
    int32_t storeValue;
    int32_t flag;
  };
  // Three rows above 240 are enough by themselves; two need a store value of at least 400. In the
  // second case 240 does not count, which leaves two rows, and 399 is just too low.
  const Strength cases[] = {
      {"three rows above 240", {241, 300, 241, 0}, 0, 1},
      {"240 is not above", {240, 300, 241, 0}, 399, 0},
      {"two rows and the store value 400", {241, 0, 0, 241}, 400, 1},
      {"a negative store value counts as large", {241, 241, 0, 0}, -1, 1},
  };
  for (const Strength& c : cases) {
    FakeWorkVariables vars;
    // Starts at neither 0 nor 1, so a flag that the offer failed to write would show up in both
    // outcomes.
    vars.flags[2614] = 7;
    vars.registers[163] = c.storeValue;
    for (int32_t row = 1; row <= 4; ++row) {
      // Spread over the three parameters of the row.
      vars.registers[116 + uint32_t(row)] = c.sums[row - 1] - 2;
      // These two ones make up for the 2 taken off above. For a sum of 241, row 1 gets 239, 1 and
      // 1 in registers 117, 132 and 147, and passes 240 only if the three are added.
      vars.registers[131 + uint32_t(row)] = 1;
      vars.registers[146 + uint32_t(row)] = 1;
    }
    ChipSelectOffer(16, vars);
    EXPECT_EQ(vars.flags[2614], c.flag) << c.name;
  }
}

// Empty maps are a stricter check than zero values: even writing a 0 would leave an entry behind.
TEST(ChipSelectOfferTest, OtherCommandsOfferNothingAndWriteNothing) {
  for (int32_t command : {0, 5, 10, 15, 17, -1}) {
    FakeWorkVariables vars;
    EXPECT_EQ(ChipSelectOffer(command, vars).count, 0) << command;
    EXPECT_TRUE(vars.flags.empty()) << command;
    EXPECT_TRUE(vars.registers.empty()) << command;
  }
}

// Command 6 stores in register 169, command 7 in 170 and commands 8, 9, 14 and 16 in 505. With
// command 7 a staff chip clears flag 211, except that chip 5 on 819 sets it when flag 1450 is set
// and 2604 is not.
TEST(StoreChipPickTest, ResultRegistersAndFlags) {
  const struct {
    const char* name;
    int32_t command, picked;
    Variables registers, flags;
    Variables registersAfter, flagsAfter;
  } cases[] = {
      {"6: chip 18", 6, 17, {}, {}, {{169, 17}}, {}},
      {"7: chip 19 keeps flag 211", 7, 18, {}, {{211, 1}}, {{170, 18}}, {{211, 1}}},
      {"7: a staff chip clears flag 211", 7, 3, {}, {{211, 1}}, {{170, 3}}, {{211, 0}}},
      {"7: chip 5 on 819", 7, 5, {{253, 819}}, {{1450, 1}}, {{170, 5}}, {{211, 1}}},
      {"7: chip 5 on 819 with 2604 hired", 7, 5, {{253, 819}}, {{211, 1}, {1450, 1}, {2604, 1}}, {{170, 5}},
       {{211, 0}}},
      {"7: chip 5 on 819 without 1450", 7, 5, {{253, 819}}, {{211, 1}}, {{170, 5}}, {{211, 0}}},
      {"7: chip 5 on 818", 7, 5, {{253, 818}}, {{211, 1}, {1450, 1}}, {{170, 5}}, {{211, 0}}},
      {"8: chip 16", 8, 16, {}, {}, {{505, 16}}, {{227, 1}, {223, -1}}},
      {"8: chip 2", 8, 2, {}, {}, {{505, 2}}, {{223, 1}, {227, -1}}},
      {"8: chip 5", 8, 5, {}, {}, {{505, 5}}, {{226, 1}}},
      {"9", 9, 7, {}, {}, {{505, 7}, {169, -1}, {170, -1}}, {}},
      {"14", 14, 11, {}, {}, {{505, 11}}, {}},
      {"16", 16, 15, {}, {}, {{505, 15}}, {}},
  };
  for (const auto& c : cases) {
    FakeWorkVariables vars;
    vars.registers = c.registers;
    vars.flags = c.flags;
    // The pick is passed as the value to store, not always the chip's number: chip 18 comes as 17
    // and chip 19 as 18.
    StoreChipPick(c.command, c.picked, vars);
    ExpectVariables(vars, c.registersAfter, c.flagsAfter, c.name);
  }
  // Only the offered chips of command 8 have a done flag.
  FakeWorkVariables vars;
  // Chips 1 and 17 lie just outside the offered 2 to 5 and 16. Only the flags are checked, since
  // command 8 may still store the pick in its register.
  StoreChipPick(8, 1, vars);
  StoreChipPick(8, 17, vars);
  EXPECT_TRUE(vars.flags.empty());
  // Other commands write nothing.
  for (int32_t command : {0, 5, 10, 15}) {
    // A new set for each command, as the one above has already been through two picks.
    FakeWorkVariables other;
    StoreChipPick(command, 4, other);
    EXPECT_TRUE(other.registers.empty() && other.flags.empty()) << command;
  }
}

}  // namespace
