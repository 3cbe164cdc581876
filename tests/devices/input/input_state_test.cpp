// The game's input record over the device rules and a fake system: the key
// column, the queries by code, one edge per poll and the resets.
#include <gtest/gtest.h>

#include <set>

#include "devices/input/input_root.h"
#include "game/system/input_state.h"
#include "tests/devices/input/fake_platform.h"

namespace {

FakePlatform* platform = nullptr;
// The entry function below is a free function and cannot see the fixture, so the device reaches it
// through this pointer.
InputRoot* device = nullptr;

// A fresh device for each test, which the record finds.
class InputStateTest : public testing::Test {
 protected:
  // Runs before the test body, where each record is constructed and looks up its device.
  void SetUp() override {
    platform = &platform_;
    device = &device_;
  }
  void TearDown() override {
    // Cleared because the device dies with the fixture.
    device = nullptr;
    platform = nullptr;
  }
  FakePlatform platform_;
  // Must follow the platform, which it refers to until its destruction.
  InputRoot device_{platform_, 0};
};

constexpr int kEnterKey = 13, kEscKey = 27, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

}  // namespace

// Outside the unnamed namespace, so that the record's code can link to it. One device fills all
// three entries, each converted to its own interface.
InputEntries InputStateEntries() { return {device, device, device}; }

namespace {

TEST(InputStateKeys, ColumnHoldsEachKeyOnceInItsSlot) {
  // The set drops duplicates, so equal counts prove that each key appears once.
  const std::set<int> keys(kInputKeys, kInputKeys + kInputKeyCount);
  EXPECT_EQ(keys.size(), size_t(kInputKeyCount));
  EXPECT_EQ(keys.count(0), 0u);
  for (int button : {1, 2, 4}) EXPECT_EQ(keys.count(button), 0u) << "the device refuses buttons";
  // Samples that pin the ends of runs: slots 36 to 61 are just wide enough for A to Z, and 112 is
  // the last before the mouse buttons begin at 113.
  const struct {
    int slot, key;
  } named[] = {{0, 8},           {kInputEnter, 13}, {kInputCtrl, 17},   {kInputEsc, 27},  {kInputSpace, 32},
               {kInputLeft, 37}, {kInputUp, 38},    {kInputRight, 39},  {kInputDown, 40}, {25, 47},
               {26, '0'},        {35, '9'},         {36, 'A'},          {61, 'Z'},        {62, 96},
               {77, 111},        {78, 112},         {kInputF12, 123},   {101, 135},       {102, 144},
               {104, 91},        {107, 160},        {112, 165}};
  for (const auto& n : named) EXPECT_EQ(kInputKeys[n.slot], n.key) << n.slot;
}

TEST_F(InputStateTest, ConstructionWritesTheColumnAndHeldKeysStayUp) {
  // Pressed before the record exists, so its construction must make the device forget them.
  platform_.Press(kEnterKey);
  platform_.Press(kLeftButton);
  _INPUTSTATE input;
  // The record holds its own key column, which each poll passes to the device to have the states
  // filled in.
  for (int slot = 0; slot < kInputKeyCount; ++slot) ASSERT_EQ(input.keys[slot].key, kInputKeys[slot]);
  input.Poll();
  EXPECT_FALSE(input.IsDown(kInputEnter));
  EXPECT_FALSE(input.IsDown(kInputLeftButton));
  platform_.Release(kEnterKey);
  platform_.Release(kLeftButton);
  input.Poll();
  EXPECT_FALSE(input.WasReleased(kInputEnter)) << "no click from a key held at construction";
  EXPECT_FALSE(input.WasReleased(kInputLeftButton));
  // The poll with the key up makes this press count as new.
  platform_.Press(kEnterKey);
  input.Poll();
  EXPECT_TRUE(input.IsDown(kInputEnter));
}

TEST_F(InputStateTest, QueriesByCodeReadTheirOwnByte) {
  _INPUTSTATE input;
  // Screen 107, 59, which the record reports in client coordinates as 7, 9.
  platform_.cursor = {platform_.client.left + 7, platform_.client.top + 9};
  platform_.Press(kRightButton);
  platform_.Press(kEscKey);
  input.Poll();
  EXPECT_TRUE(input.IsDown(kInputRightButton)) << "113 is the right button";
  EXPECT_FALSE(input.IsDown(kInputLeftButton));
  EXPECT_TRUE(input.IsDown(kInputEsc));
  int x = 0, y = 0;
  EXPECT_EQ(input.GetPosition(&x, &y), 1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);

  platform_.Release(kRightButton);
  platform_.Release(kEscKey);
  // Swapped with the right button in the same poll, so a mix-up of the two codes would show.
  platform_.Press(kLeftButton);
  input.Poll();
  EXPECT_TRUE(input.WasReleased(kInputRightButton));
  EXPECT_TRUE(input.WasReleased(kInputEsc));
  EXPECT_TRUE(input.IsDown(kInputLeftButton)) << "114 is the left button";
  EXPECT_FALSE(input.IsDown(kInputRightButton));

  // Both messages wait in the device until the next poll, which collects them together.
  device_.OnWindowMessage(kMessageLeftDoubleClick, 0, 0);
  device_.OnWindowMessage(kMessageMouseWheel, uint32_t(120) << 16, 0);
  input.Poll();
  EXPECT_TRUE(input.WasDoubleClicked(kInputLeftButton));
  EXPECT_FALSE(input.WasDoubleClicked(kInputRightButton));
  EXPECT_EQ(input.IsWheel(kInputWheelUp), 1);
  EXPECT_EQ(input.IsWheel(kInputWheelDown), 0);
  // Nothing new has arrived, so this poll overwrites the one-time bits with zeros.
  input.Poll();
  EXPECT_FALSE(input.WasDoubleClicked(kInputLeftButton)) << "one poll only";
  EXPECT_EQ(input.IsWheel(kInputWheelUp), 0) << "one poll only";
  EXPECT_FALSE(input.WasReleased(kInputEsc));

  device_.OnWindowMessage(kMessageMouseWheel, uint32_t(-120) << 16, 0);
  input.Poll();
  EXPECT_EQ(input.IsWheel(kInputWheelDown), 1);
  EXPECT_EQ(input.IsWheel(kInputWheelUp), 0);

  // A key slot's double-click bit means nothing; codes past 117 answer 0.
  input.keys[kInputEnter].state = 0xFF;
  input.mouse.middle = 0xFF;
  EXPECT_EQ(input.WasDoubleClicked(kInputEnter), 0);
  EXPECT_NE(input.WasDoubleClicked(kInputMiddleButton), 0);
  // One below the first code, one past the last and one far beyond; none may index the record.
  for (int code : {-1, 118, 1000}) {
    EXPECT_EQ(input.IsDown(code), 0) << code;
    EXPECT_EQ(input.WasReleased(code), 0) << code;
    EXPECT_EQ(input.IsWheel(code), 0) << code;
  }
}

TEST_F(InputStateTest, OutsideTheWindowEveryStateIsZero) {
  _INPUTSTATE input;
  platform_.Press(kMiddleButton);
  platform_.Press(kEnterKey);
  input.Poll();
  // Proves that the states were set, so the zeros after leaving the window are a real change.
  ASSERT_TRUE(input.IsDown(kInputMiddleButton));
  platform_.cursor.x = platform_.client.right + 1;
  input.Poll();
  EXPECT_EQ(input.mouse.x, 0);
  EXPECT_EQ(input.mouse.y, 0);
  // Stops before the wheel codes, which are asked through IsWheel.
  for (int code = 0; code < kInputWheelUp; ++code) EXPECT_EQ(input.IsDown(code), 0) << code;
}

TEST_F(InputStateTest, ResetForgetsTheClickThatOpenedAScreen) {
  _INPUTSTATE input;
  platform_.Press(kLeftButton);
  input.Poll();
  ASSERT_TRUE(input.IsDown(kInputLeftButton));
  // Clears the record itself as well as the device, so the answer changes without another poll.
  EXPECT_EQ(input.Reset(), 1);
  EXPECT_FALSE(input.IsDown(kInputLeftButton));
  platform_.Release(kLeftButton);
  input.Poll();
  // The release of that same click gives no edge, so the new screen does not react to it.
  EXPECT_FALSE(input.WasReleased(kInputLeftButton));
}

// The record answers 1 for success and 0 for failure, where the device answers 0 and a negative
// number.
TEST_F(InputStateTest, SmallOperationsAnswerOneOnSuccess) {
  _INPUTSTATE input;
  EXPECT_EQ(input.SetPosition(10, 10), 1);
  EXPECT_EQ(input.SetPosition(-1, 10), 0);
  EXPECT_EQ(input.ClipCursor(1), 1);
  EXPECT_EQ(input.Enable(0), 1);
  // Pressed while disabled, so the device treats it as a forgotten key even after it is enabled
  // again.
  platform_.Press(kEnterKey);
  input.Poll();
  EXPECT_FALSE(input.IsDown(kInputEnter)) << "disabled";
  EXPECT_EQ(input.Enable(1), 1);
  platform_.Release(kEnterKey);
  // Needed between release and press: without a poll that sees the key up, the next press would
  // not count.
  input.Poll();
  platform_.Press(kEnterKey);
  input.Poll();
  EXPECT_TRUE(input.IsDown(kInputEnter));
}

}  // namespace
