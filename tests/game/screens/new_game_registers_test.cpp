// A new game's variables over the real script engine.
#include "game/screens/new_game_registers.h"

#include <gtest/gtest.h>

#include "game/system/script_context.h"
#include "tests/game/screens/game_context_fixture.h"

namespace {

class NewGameRegistersTest : public GameContextTest {};

// Starts at -1, a value none of the checks below expects, so a read that leaves the output
// untouched fails instead of passing as 0.
int32_t Int(const ScriptContext& context, int bank, uint32_t index) {
  int32_t value = -1;
  context.GetInt(bank, index, &value);
  return value;
}

TEST_F(NewGameRegistersTest, StartValuesAndOnlyTheUnlocksSurvive) {
  ScriptContext context;
  // Leftovers of an earlier game: 0, 146, 2601 and 9999 have no word set below and must drop to 0,
  // while 3001 and 3501 have one and must end at 1.
  for (uint32_t flag : {0u, 146u, 2601u, 3001u, 3501u, 9999u}) context.SetInt(kScriptFlag, flag, 1);
  for (uint32_t reg : {0u, 170u, 700u, 3999u}) context.SetInt(kScriptRegister, reg, 5);
  context.SetString(kScriptString, 99, "old");
  PersistentFlags persistent{};
  persistent.word[3] = 1;     // heroine 4 unlocked: flag 149
  persistent.word[315] = 1;   // the first picture: flag 3501
  persistent.word[15] = 1;    // the first event group's first word: flag 3001
  persistent.word[631] = 1;   // flag 307

  ASSERT_EQ(InitNewGameRegisters(context, persistent), 1);
  // Each parameter takes fifteen registers, one per staff number: 116 + 15 * parameter + (staff -
  // 1), so staff 13 with parameter 2 is 116 + 30 + 12 = 158.
  EXPECT_EQ(Int(context, kScriptRegister, 116), 90);
  EXPECT_EQ(Int(context, kScriptRegister, 130), 0);   // staff 15
  EXPECT_EQ(Int(context, kScriptRegister, 131), 80);
  EXPECT_EQ(Int(context, kScriptRegister, 158), 90);  // staff 13, parameter 2
  // The 45 start parameters are mirrored 485 registers higher: 116 at 601, 160 at 645.
  for (uint32_t r = 116; r <= 160; ++r) {
    EXPECT_EQ(Int(context, kScriptRegister, 485 + r), Int(context, kScriptRegister, r)) << r;
  }
  // The final four registers held 5 before the call, so their 0 proves that old values are
  // cleared.
  const std::pair<uint32_t, int32_t> values[] = {{161, 70}, {162, 20000}, {163, 10030}, {253, 710}, {254, 7},
                                                 {506, 24}, {264, 3},     {265, 1},     {266, 4},   {267, 1},
                                                 {268, 1},  {269, 2},     {263, 0},     {270, 0},   {272, 1},
                                                 {293, 3},  {385, 2},     {389, 3},     {393, 1},   {397, 6},
                                                 {384, 0},  {390, 0},     {0, 0},       {170, 0},   {700, 0},
                                                 {3999, 0}};
  for (const auto& [reg, value] : values) EXPECT_EQ(Int(context, kScriptRegister, reg), value) << reg;
  const char* text = nullptr;
  ASSERT_EQ(context.GetString(kScriptString, 99, &text), 1);
  EXPECT_STREQ(text, "");

  // Walks the whole range to catch stray flags; the assertion ends the test at the first wrong
  // one.
  for (uint32_t flag = 0; flag <= 9999; ++flag) {
    const bool unlock = flag == 149 || flag == 3501 || flag == 3001 || flag == 307;
    ASSERT_EQ(Int(context, kScriptFlag, flag), unlock ? 1 : 0) << flag;
  }
}

}  // namespace
