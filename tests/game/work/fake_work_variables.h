#pragma once
// Registers and flags in maps; reads of unset variables succeed with 0 unless
// listed as failing.
#include <map>
#include <set>

#include "game/work/work_variables.h"

class FakeWorkVariables : public WorkVariables {
 public:
  bool GetRegister(uint32_t index, int32_t* out) const override { return Get(registers, failingRegisters, index, out); }
  void SetRegister(uint32_t index, int32_t value) override { registers[index] = value; }
  bool GetFlag(uint32_t index, int32_t* out) const override { return Get(flags, failingFlags, index, out); }
  void SetFlag(uint32_t index, int32_t value) override { flags[index] = value != 0; }

  std::map<uint32_t, int32_t> registers, flags;
  std::set<uint32_t> failingRegisters, failingFlags;

 private:
  static bool Get(const std::map<uint32_t, int32_t>& bank, const std::set<uint32_t>& failing,
                  uint32_t index, int32_t* out) {
    if (failing.count(index)) return false;
    auto it = bank.find(index);
    *out = it == bank.end() ? 0 : it->second;
    return true;
  }
};
