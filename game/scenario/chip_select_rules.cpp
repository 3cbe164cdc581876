/*
 * Decides which chips are on offer and where a pick goes, working only on the story variables.
 * ChipSelectOffer builds an Offers object for a single call, fills its shift record from the
 * variables and runs the command's method; StoreChipPick is called later with the answer. The two
 * meet in the registers: commands 7 and 14 read their result register back as the earlier pick.
 */
#include "game/scenario/chip_select_rules.h"

#include <initializer_list>

#include "game/scenario/scene_presets.h"
#include "game/work/shift_records.h"

namespace {

// The part-time periods: 725-807 (PeriodOf 1), 808-821 (PeriodOf 2) and
// from this date on.
constexpr int32_t kDateThirdPeriod = 822;
constexpr int32_t kChip16 = 16, kChip17 = 17, kChip18 = 18, kChip19 = 19;
constexpr uint32_t kFirstStaffSeenFlag = 131;  // 131-145, chips 1-15 (command 14)
constexpr uint32_t kFirstDoneFlag = 223;       // 223-226 chips 2-5, 227 chip 16 (command 8)
constexpr uint32_t kChip16DoneFlag = 227;
constexpr uint32_t kChip10LateFlag = 1930;
constexpr uint32_t kChip5EventFlag = 1450;
constexpr uint32_t kCommand16ParamSum = 240;
constexpr uint32_t kCommand16StoreValue = 400;
constexpr int32_t StaffChip(int32_t row) { return row + 1; }

class Offers {
 public:
  explicit Offers(WorkVariables& vars) : vars_(vars) { InitShiftRecord(vars, &record_); }

  ChipOffer Command6();
  ChipOffer Command7();
  ChipOffer Command8();
  ChipOffer Command9();
  ChipOffer Command14();
  ChipOffer Command16();

 private:
  bool Flag(uint32_t flag) const { return vars_.Get(flag) != 0; }
  // Hire flags are counted from row 5, so row 8 asks for index 3. Rows below 5 have no hire flag
  // and must not be passed.
  bool Hired(int32_t row) const { return Flag(ShiftFlags::Hired(row - 5)); }
  bool Works(int32_t row) const { return Flag(ShiftFlags::WorksToday(row)); }
  bool HiredAndWorks(int32_t row) const { return Hired(row) && Works(row); }
  int32_t Register(uint32_t index) const {
    int32_t value = 0;
    vars_.GetRegister(index, &value);
    return value;
  }

  WorkVariables& vars_;
  ShiftRecord record_;
};

// Chip 18 joins only when a staff chip is on offer, so it never stands alone. On date 810, with
// row 3 working and row 9 hired and working, the offer is chips 4, 10 and 18. With no staff chip
// the register is settled to 0.
ChipOffer Offers::Command6() {
  const int32_t d = record_.date;
  ChipOffer offer;
  if (Works(3)) offer.Add(StaffChip(3));
  if (PeriodOf(d) == 2) {
    for (int32_t row : {9, 10})
      if (HiredAndWorks(row)) offer.Add(StaffChip(row));
  }
  if (d >= kDateThirdPeriod) {
    for (int32_t row : {11, 13})
      if (HiredAndWorks(row)) offer.Add(StaffChip(row));
  }
  if (offer.count == 0) {
    vars_.SetRegister(kChipSelect6Register, 0);
    return offer;
  }
  offer.Add(kChip18);
  return offer;
}

ChipOffer Offers::Command7() {
  const int32_t d = record_.date, w = record_.weekday;
  const int32_t earlier = Register(kChipSelect7Register);
  ChipOffer offer;
  // The chip picked last time is held back among these four rows only; the part-time rows below
  // are offered again whatever the register holds.
  for (int32_t row : {0, 1, 2, 4})
    if (Works(row) && StaffChip(row) != earlier) offer.Add(StaffChip(row));
  if (PeriodOf(d) == 1) {
    for (int32_t row : {5, 6, 7})
      if (HiredAndWorks(row)) offer.Add(StaffChip(row));
  }
  if (PeriodOf(d) == 2) {
    if (HiredAndWorks(8)) offer.Add(StaffChip(8));
    // Row 9 does not have to be working here: on 821 the hire flag and the late flag are enough.
    if (d == 821 && Hired(9) && Flag(kChip10LateFlag)) offer.Add(StaffChip(9));
  }
  if (d >= kDateThirdPeriod && HiredAndWorks(12)) offer.Add(StaffChip(12));
  // Weekday 2 gives chip 17 without 16, except on date 719, which takes the other branch. There
  // date 722 loses chip 16 and weekday 6 loses chip 17.
  if (w == 2 && d != 719) {
    offer.Add(kChip17);
  } else {
    if (d != 722) offer.Add(kChip16);
    if (w != 6) offer.Add(kChip17);
  }
  // Added in every case, so command 7 always has something to show and never settles by itself.
  offer.Add(kChip19);
  return offer;
}

ChipOffer Offers::Command8() {
  ChipOffer offer;
  for (int32_t chip = 2; chip <= 5; ++chip)
    if (!Flag(kFirstDoneFlag + uint32_t(chip - 2))) offer.Add(chip);
  if (!Flag(kChip16DoneFlag)) offer.Add(kChip16);
  // All five chips are done, so the result and the done flag both go to 0 and no panel appears.
  if (offer.count == 0) {
    vars_.SetRegister(kChipSelectResultRegister, 0);
    vars_.Set(kChipSelectDoneFlag, 0);
  }
  return offer;
}

ChipOffer Offers::Command9() {
  ChipOffer offer;
  // There is a choice only when both rows are hired, between chips 6 and 7. Otherwise the result
  // is stored at once: 6 when row 5 is hired, else 7.
  if (Hired(5) && Hired(6)) {
    offer.Add(StaffChip(5));
    offer.Add(StaffChip(6));
  } else {
    vars_.SetRegister(kChipSelectResultRegister, Hired(5) ? StaffChip(5) : StaffChip(6));
  }
  return offer;
}

ChipOffer Offers::Command14() {
  const int32_t earlier = Register(kChipSelectResultRegister);
  auto seen = [this](int32_t chip) { return Flag(kFirstStaffSeenFlag + uint32_t(chip - 1)); };
  // An earlier result of 0 starts a new round. The seen flags are cleared before the offers below
  // test them, so chips 1, 5 and 11 can come back.
  if (earlier == 0) {
    for (int32_t chip = 1; chip <= kStaffRows; ++chip) vars_.Set(kFirstStaffSeenFlag + uint32_t(chip - 1), 0);
  }
  // Only a staff chip already seen keeps the selection going.
  const bool earlierSeen = earlier >= 1 && earlier <= kStaffRows && seen(earlier);
  ChipOffer offer;
  // An earlier pick that is not a seen staff chip, chip 16 included, ends the round. Putting the
  // register back to 0 makes the next run start a new one.
  if (earlier != 0 && !earlierSeen) {
    vars_.Set(kChipSelectDoneFlag, 0);
    vars_.SetRegister(kChipSelectResultRegister, 0);
    return offer;
  }
  // Chips 1, 5 and 11 drop out once seen, while 2, 3, 4, 9 and 10 may be offered again. With flag
  // 135 set and an earlier pick of 5, the round goes on without chip 5.
  if (!seen(1)) offer.Add(1);
  for (int32_t chip : {2, 3, 4}) offer.Add(chip);
  if (!seen(5)) offer.Add(5);
  if (Hired(8)) offer.Add(StaffChip(8));
  if (Hired(9)) offer.Add(StaffChip(9));
  if (Hired(10) && !seen(11)) offer.Add(StaffChip(10));
  offer.Add(kChip16);
  return offer;
}

ChipOffer Offers::Command16() {
  StatusSnapshot snapshot;
  ReadStatusSnapshot(vars_, &snapshot);
  // Rows 2 and 3-13 are known by snapshot words 41 and 42-52, part-time
  // rows 5-13 hired by words 4-12.
  auto known = [&snapshot](int32_t row) {
    if (row <= 1 || row == 14) return true;
    return snapshot.word[row == 2 ? 41 : 42 + (row - 3)] != 0;
  };
  auto hired = [&snapshot](int32_t row) { return row < 5 || row > 13 || snapshot.word[4 + (row - 5)] != 0; };
  ChipOffer offer;
  offer.flipIn = false;
  // Row 0 passes both tests, so this offer is never empty and the flag written below always comes
  // with a panel.
  for (int32_t row = 0; row < kStaffRows; ++row)
    if (known(row) && hired(row)) offer.Add(StaffChip(row));

  ReadStaffParams(vars_, &record_);
  // Counts up to five points: one for each of rows 1-4 whose parameters add up to more than 240,
  // and one for a store value of at least 400. Three set the flag, so two strong rows and a store
  // value of 400 are enough; a sum of exactly 240 does not count.
  int32_t strong = 0;
  for (int32_t row = 1; row <= 4; ++row) {
    uint32_t sum = 0;
    for (int32_t k = 0; k < kStaffParams; ++k) sum += uint32_t(record_.Param(row, k));
    if (sum > kCommand16ParamSum) ++strong;
  }
  if (uint32_t(record_.storeValue) >= kCommand16StoreValue) ++strong;
  vars_.Set(kStaffAtHandFlag, strong >= 3 ? 1 : 0);
  return offer;
}

}  // namespace

ChipOffer ChipSelectOffer(int32_t commandId, WorkVariables& vars) {
  Offers offers(vars);
  switch (commandId) {
    case 6: return offers.Command6();
    case 7: return offers.Command7();
    case 8: return offers.Command8();
    case 9: return offers.Command9();
    case 14: return offers.Command14();
    case 16: return offers.Command16();
    default: return {};
  }
}

void StoreChipPick(int32_t commandId, int32_t pickedId, WorkVariables& vars) {
  switch (commandId) {
    case 6:
      vars.SetRegister(kChipSelect6Register, pickedId);
      break;
    case 7: {
      vars.SetRegister(kChipSelect7Register, pickedId);
      int32_t date = 0;
      vars.GetRegister(kDateRegister, &date);
      // On date 819 chip 5 decides the event flag afresh: 1 only when flag 1450 is set and row 8
      // is not hired, else 0.
      if (date == 819 && pickedId == 5) {
        const bool event = vars.Get(kChip5EventFlag) != 0 && vars.Get(ShiftFlags::Hired(8 - 5)) == 0;
        vars.Set(kChipSelect7EventFlag, event ? 1 : 0);
      } else if (pickedId != kChip19 - 1) {
        vars.Set(kChipSelect7EventFlag, 0);
      }
      break;
    }
    case 8:
      vars.SetRegister(kChipSelectResultRegister, pickedId);
      // Only the offered chips have a done flag.
      if (pickedId == kChip16) {
        vars.Set(kChip16DoneFlag, 1);
      } else if (pickedId >= 2 && pickedId <= 5) {
        vars.Set(kFirstDoneFlag + uint32_t(pickedId - 2), 1);
      }
      break;
    case 9:
    case 14:
    case 16:
      vars.SetRegister(kChipSelectResultRegister, pickedId);
      break;
    default:
      break;
  }
}
