/*
 * Stands in for the game's variables: a test seeds the public maps, runs code against the
 * WorkVariables interface and reads the maps back. Registers and flags are separate banks that
 * share the lookup in Read.
 */
#pragma once
// Registers and flags in maps; reads of unset variables succeed with 0 unless
// listed as failing (a failing flag reads 0).
#include <map>
#include <set>

#include "game/work/work_variables.h"

class FakeWorkVariables : public WorkVariables {
 public:
  bool GetRegister(uint32_t index, int32_t* out) const override { return Read(registers, failingRegisters, index, out); }
  void SetRegister(uint32_t index, int32_t value) override { registers[index] = value; }
  int32_t Get(uint32_t flag) const override {
    int32_t value = 0;
    Read(flags, failingFlags, flag, &value);
    return value;
  }
  void Set(uint32_t flag, int32_t value) override { flags[flag] = value; }

  std::map<uint32_t, int32_t> registers, flags;
  std::set<uint32_t> failingRegisters, failingFlags;

 private:
  static bool Read(const std::map<uint32_t, int32_t>& bank, const std::set<uint32_t>& failing,
                  uint32_t index, int32_t* out) {
    // A failing read leaves *out untouched, which is why Get starts its value at 0.
    if (failing.count(index)) return false;
    // find adds no entry on a miss, so the map sizes tests compare count only seeds and writes.
    auto it = bank.find(index);
    *out = it == bank.end() ? 0 : it->second;
    return true;
  }
};
