// The input device's root against a fake system: availability, the mouse
// and key reads, Alt+Enter, the wheel and double clicks from the hook, and
// the cursor position, clip and hiding.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/input/input_root.h"
#include "tests/devices/input/fake_platform.h"

namespace {

// Given to the root at construction; it marks the second form in which a wheel step can arrive.
constexpr uint32_t kWheelMessage = 0xC123;
constexpr int kEnter = 0x0D, kAlt = 0x12, kKeyA = 0x41, kLeft = 0x01, kRight = 0x02, kMiddle = 0x04;

class InputRootTest : public testing::Test {
 public:
  FakePlatform platform;
  // Declared after the platform, so it is destroyed first: its destructor still calls the platform
  // to release the clip.
  InputRoot root{platform, kWheelMessage};

  _IInput* input() { return &root; }
  _IMouse* mouse() { return &root; }
  _IKeyboard* keyboard() { return &root; }

  // One read of one key. It uses up a released edge, so two calls in a row can answer differently.
  uint8_t Key(int key) {
    // The filler shows up in the result if GetKeys leaves the state unwritten.
    KeyPair pair{uint8_t(key), 0xEE};
    EXPECT_EQ(keyboard()->GetKeys(&pair, 1), 0);
    return pair.state;
  }
  // One read of the mouse, which likewise consumes edges, the wheel step and double clicks. The
  // filler tells written bytes from untouched ones.
  MouseState Mouse() {
    MouseState state;
    std::memset(&state, 0xAA, sizeof state);
    EXPECT_EQ(mouse()->GetState(&state), 0);
    return state;
  }
  void Hook(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0) {
    root.OnWindowMessage(message, wParam, lParam);
  }
};

// Pins the object layout: input, mouse and keyboard, each one pointer after the last.
TEST_F(InputRootTest, InterfacesSitOneWordApartFromTheRoot) {
  const auto* base = reinterpret_cast<const char*>(static_cast<_IInput*>(&root));
  EXPECT_EQ(reinterpret_cast<const char*>(mouse()), base + sizeof(void*));
  EXPECT_EQ(reinterpret_cast<const char*>(keyboard()), base + 2 * sizeof(void*));
}

TEST_F(InputRootTest, MouseInClientCoordinatesWithButtonEdges) {
  // Screen position 112, 84 less the client corner 100, 50 gives 12, 34.
  platform.cursor = {platform.client.left + 12, platform.client.top + 34};
  platform.Press(kLeft);
  MouseState state = Mouse();
  EXPECT_EQ(state.x, 12);
  EXPECT_EQ(state.y, 34);
  EXPECT_EQ(state.wheel, 0);
  // State bits: 0x80 is down, 0x01 released since the last read, 0x02 double-clicked.
  EXPECT_EQ(state.left, 0x80);
  EXPECT_EQ(state.right, 0);
  EXPECT_EQ(state.middle, 0);
  EXPECT_EQ(state.unused, 0xAA) << "the fourth byte is not written";
  platform.Release(kLeft);
  platform.Press(kMiddle);
  state = Mouse();
  EXPECT_EQ(state.left, 0x01);
  EXPECT_EQ(state.middle, 0x80);
  // The released edge lasted for one read.
  EXPECT_EQ(Mouse().left, 0);
  EXPECT_GT(platform.yields, 0);
  // A null state is allowed and simply asks whether input is available.
  EXPECT_EQ(mouse()->GetState(nullptr), 0);
}

// For each reason that blocks input, checks the refused reads first and then the return to normal,
// where keys pressed meanwhile must not count.
TEST_F(InputRootTest, BlockedInputAnswersMinusOneZeroesAndForgetsHeldKeys) {
  struct Block {
    const char* name;
    void (*apply)(InputRootTest&);
    void (*lift)(InputRootTest&);
  };
  const ScreenPoint inside{300, 200};
  // The edges are half-open: x of 99 and 900 are both outside a client area that runs from 100 to
  // 900. Rows without a lift are undone by moving the cursor back.
  const Block blocks[] = {
      {"not in front", [](InputRootTest& t) { t.platform.inFront = false; },
       [](InputRootTest& t) { t.platform.inFront = true; }},
      {"left of the client area", [](InputRootTest& t) { t.platform.cursor.x = t.platform.client.left - 1; }, nullptr},
      {"on the right edge", [](InputRootTest& t) { t.platform.cursor.x = t.platform.client.right; }, nullptr},
      {"above the client area", [](InputRootTest& t) { t.platform.cursor.y = t.platform.client.top - 1; }, nullptr},
      {"on the bottom edge", [](InputRootTest& t) { t.platform.cursor.y = t.platform.client.bottom; }, nullptr},
      {"menu open", [](InputRootTest& t) { t.Hook(kMessageInitMenuPopup); },
       [](InputRootTest& t) { t.Hook(kMessageMenuSelect, 0xFFFF0000u); }},
      {"disabled", [](InputRootTest& t) { t.input()->Enable(0); }, [](InputRootTest& t) { t.input()->Enable(1); }},
  };
  for (const Block& block : blocks) {
    SCOPED_TRACE(block.name);
    platform.cursor = inside;
    block.apply(*this);
    // Pressed before the refused reads, so those reads have held keys to forget.
    platform.Press(kKeyA);
    platform.Press(kLeft);
    MouseState state;
    std::memset(&state, 0xAA, sizeof state);
    EXPECT_EQ(mouse()->GetState(&state), -1);
    const MouseState zero{};
    // The whole record is zeroed, including the fourth byte that a successful read leaves alone.
    EXPECT_EQ(std::memcmp(&state, &zero, sizeof state), 0);
    EXPECT_EQ(mouse()->GetState(nullptr), -1);
    // Both states start non-zero, so the zeros below must have been written.
    KeyPair pairs[2] = {{kKeyA, 0x80}, {kEnter, 0x01}};
    EXPECT_EQ(keyboard()->GetKeys(pairs, 2), -1);
    EXPECT_EQ(pairs[0].state, 0);
    EXPECT_EQ(pairs[1].state, 0);

    // Back inside: what was held meanwhile reads up until pressed again.
    platform.cursor = inside;
    if (block.lift) block.lift(*this);
    EXPECT_EQ(Key(kKeyA), 0);
    EXPECT_EQ(Mouse().left, 0);
    // Letting go of a forgotten key gives no released edge either; it only makes the next press
    // count.
    platform.Release(kKeyA);
    platform.Release(kLeft);
    EXPECT_EQ(Key(kKeyA), 0);
    EXPECT_EQ(Mouse().left, 0);
    platform.Press(kKeyA);
    EXPECT_EQ(Key(kKeyA), 0x80);
    // The release and the read after it use up the edge, so the next row starts with the key up.
    platform.Release(kKeyA);
    EXPECT_EQ(Key(kKeyA), 0x01);
  }
}

TEST_F(InputRootTest, TopLeftCornerIsInsideAndOnlyClosingTheMenuUnblocks) {
  // The left and top edges belong to the client area, unlike the right and bottom ones.
  platform.cursor = {platform.client.left, platform.client.top};
  EXPECT_EQ(mouse()->GetState(nullptr), 0);
  Hook(kMessageInitMenuPopup);
  Hook(kMessageMenuSelect, 0x00800005u);  // an item highlighted: still open
  EXPECT_EQ(mouse()->GetState(nullptr), -1);
  // All flag bits set with no menu handle is how the system reports a closed menu; the helper
  // passes 0 as lParam.
  Hook(kMessageMenuSelect, 0xFFFF0000u);
  EXPECT_EQ(mouse()->GetState(nullptr), 0);
}

TEST_F(InputRootTest, KeyHeldAtResetStaysUpUntilPressedAgain) {
  platform.Press(kKeyA);
  EXPECT_EQ(input()->Reset(), 0);
  // Read twice, because the first read must not turn the held key into a fresh press for the
  // second.
  EXPECT_EQ(Key(kKeyA), 0);
  EXPECT_EQ(Key(kKeyA), 0);
  platform.Release(kKeyA);
  EXPECT_EQ(Key(kKeyA), 0) << "a key held since the reset gives no released edge";
  platform.Press(kKeyA);
  EXPECT_EQ(Key(kKeyA), 0x80);
}

TEST_F(InputRootTest, KeysAreReadInPlaceAndMouseButtonsAreRefused) {
  KeyPair none{kKeyA, 0x55};
  // A count of zero is an error of its own, and the pair is not touched.
  EXPECT_EQ(keyboard()->GetKeys(&none, 0), -2);
  EXPECT_EQ(none.state, 0x55);
  for (int button : {kLeft, kRight, kMiddle}) {
    platform.Press(kKeyA);
    KeyPair pairs[3] = {{kKeyA, 0x55}, {uint8_t(button), 0x55}, {kEnter, 0x55}};
    // The list is handled in order and stops at the button: A is answered, while the button and
    // Enter keep 0x55.
    EXPECT_EQ(keyboard()->GetKeys(pairs, 3), -3) << button;
    EXPECT_EQ(pairs[0].state, 0x80) << "pairs before the button keep their answers";
    EXPECT_EQ(pairs[1].state, 0x55);
    EXPECT_EQ(pairs[2].state, 0x55);
    platform.Release(kKeyA);
    // The refused call still recorded A as down, which is why its release shows an edge here.
    EXPECT_EQ(Key(kKeyA), 0x01);
  }
}

TEST_F(InputRootTest, AltEnterNeverCountsAsEnter) {
  // A released edge left in the pair by the last read must not show again.
  platform.Press(kEnter);
  EXPECT_EQ(Key(kEnter), 0x80);
  platform.Release(kEnter);
  // This pair is reused below instead of going through Key, whose filler would hide a stale 0x01.
  KeyPair pair{kEnter, 0};
  ASSERT_EQ(keyboard()->GetKeys(&pair, 1), 0);
  EXPECT_EQ(pair.state, 0x01);
  platform.Press(kAlt);
  platform.Press(kEnter);
  // Repeated, since the combination must stay hidden for as long as it is held and not just in the
  // first read.
  for (int poll = 0; poll < 3; ++poll) {
    ASSERT_EQ(keyboard()->GetKeys(&pair, 1), 0);
    EXPECT_EQ(pair.state, 0) << poll;
  }
  platform.Release(kEnter);
  EXPECT_EQ(Key(kEnter), 0) << "releasing Enter after Alt+Enter is no click";
  platform.Release(kAlt);
  EXPECT_EQ(Key(kEnter), 0);

  // Alt let go first: Enter, still held, is not a new press.
  platform.Press(kAlt);
  platform.Press(kEnter);
  // Hidden again here, so the Enter that stays down after Alt is released is already a forgotten
  // key.
  EXPECT_EQ(Key(kEnter), 0);
  platform.Release(kAlt);
  EXPECT_EQ(Key(kEnter), 0);
  platform.Release(kEnter);
  EXPECT_EQ(Key(kEnter), 0);

  // A full release ends the suppression, and a plain Enter gives its press and edge as usual.
  platform.Press(kEnter);
  EXPECT_EQ(Key(kEnter), 0x80);
  platform.Release(kEnter);
  EXPECT_EQ(Key(kEnter), 0x01);
}

TEST_F(InputRootTest, WheelStepShowsInOneReadAndOnlyWhenAvailable) {
  // The step is the signed high word of wParam: 120 gives 1, and -120, stored as 0xFF88, gives -1.
  Hook(kMessageMouseWheel, uint32_t(120) << 16);
  EXPECT_EQ(Mouse().wheel, 1);
  EXPECT_EQ(Mouse().wheel, 0);
  Hook(kMessageMouseWheel, uint32_t(-120) << 16);
  EXPECT_EQ(Mouse().wheel, -1);
  // This form carries the signed step in the whole of wParam, without the shift.
  Hook(kWheelMessage, 120);
  EXPECT_EQ(Mouse().wheel, 1);
  Hook(kWheelMessage, uint32_t(-120));
  EXPECT_EQ(Mouse().wheel, -1);
  EXPECT_EQ(Mouse().wheel, 0);

  platform.inFront = false;
  // Availability is judged when the message arrives. The step is dropped, not kept until the
  // window is in front again.
  Hook(kMessageMouseWheel, uint32_t(120) << 16);
  platform.inFront = true;
  EXPECT_EQ(Mouse().wheel, 0);
  Hook(kMessageMouseWheel, uint32_t(120) << 16);
  EXPECT_EQ(input()->Reset(), 0);
  EXPECT_EQ(Mouse().wheel, 0) << "a reset drops the step";
}

// Each button takes its double click from its own message and its held state from the key table;
// one read merges the two.
TEST_F(InputRootTest, DoubleClickSetsItsButtonForOneRead) {
  struct Click {
    uint32_t message;
    int key;
    // A pointer to member lets one loop body check three different fields.
    uint8_t MouseState::*field;
  };
  const Click clicks[] = {{kMessageLeftDoubleClick, kLeft, &MouseState::left},
                          {kMessageRightDoubleClick, kRight, &MouseState::right},
                          {kMessageMiddleDoubleClick, kMiddle, &MouseState::middle}};
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.key);
    platform.Press(click.key);
    EXPECT_EQ(Mouse().*click.field, 0x80);
    Hook(click.message);
    // Down and double-clicked together: 0x80 with 0x02. The next read keeps only 0x80.
    EXPECT_EQ(Mouse().*click.field, 0x82);
    EXPECT_EQ(Mouse().*click.field, 0x80);
    Hook(click.message);
    platform.Release(click.key);
    // The release falls before the read, so its edge 0x01 joins the double click 0x02.
    EXPECT_EQ(Mouse().*click.field, 0x03);
    EXPECT_EQ(Mouse().*click.field, 0);
    platform.cursor.x = platform.client.right + 5;  // outside: ignored
    Hook(click.message);
    // Back inside before the read, so a 0 can only mean that the message itself was ignored.
    platform.cursor.x = platform.client.left + 5;
    EXPECT_EQ(Mouse().*click.field, 0);
  }
}

TEST_F(InputRootTest, SetPositionInsideTheClientAreaOnly) {
  struct Case {
    int x, y, answer;
  };
  // Client coordinates for an 800 by 600 area: 799, 599 is the last point inside. The largest int
  // would overflow if the client's top of 50 were added before the range check.
  const Case cases[] = {{0, 0, 0}, {799, 599, 0}, {-1, 0, -1}, {0, -1, -1}, {800, 0, -1}, {0, 600, -1},
                        {-100000, 5, -1}, {5, 0x7FFFFFFF, -1}};
  for (const Case& c : cases) {
    platform.moves.clear();
    EXPECT_EQ(mouse()->SetPosition(c.x, c.y), c.answer) << c.x << "," << c.y;
    if (c.answer == 0) {
      // An accepted position moves the cursor at once, translated to the screen: 799, 599 becomes
      // 899, 649.
      ASSERT_EQ(platform.moves.size(), 1u);
      EXPECT_EQ(platform.moves[0].x, platform.client.left + c.x);
      EXPECT_EQ(platform.moves[0].y, platform.client.top + c.y);
    } else {
      EXPECT_TRUE(platform.moves.empty()) << c.x << "," << c.y;
    }
  }
}

TEST_F(InputRootTest, PositionSetInTheBackgroundMovesOnActivation) {
  // Without focus the call still answers 0, but the position is stored and the cursor left to
  // whoever has it.
  platform.inFront = false;
  EXPECT_EQ(mouse()->SetPosition(10, 20), 0);
  EXPECT_EQ(mouse()->SetPosition(30, 40), 0) << "the latest position wins";
  EXPECT_TRUE(platform.moves.empty());
  Hook(kMessageActivate, 0);  // deactivation applies nothing
  EXPECT_TRUE(platform.moves.empty());
  platform.inFront = true;
  Hook(kMessageActivate, 1);
  ASSERT_EQ(platform.moves.size(), 1u);
  EXPECT_EQ(platform.moves[0].x, platform.client.left + 30);
  EXPECT_EQ(platform.moves[0].y, platform.client.top + 40);
  // Applying the stored position clears it, so a second activation has nothing to move.
  Hook(kMessageActivate, 1);
  EXPECT_EQ(platform.moves.size(), 1u) << "applied once";

  // Also applied by a click on the caption and the end of a move.
  platform.inFront = false;
  mouse()->SetPosition(1, 2);
  platform.inFront = true;
  // The low word of lParam is the hit code: 1 for the client area, 2 for the caption.
  Hook(kMessageSetCursor, 0, 1);  // client area: not yet
  EXPECT_EQ(platform.moves.size(), 1u);
  Hook(kMessageSetCursor, 0, 2);
  EXPECT_EQ(platform.moves.size(), 2u);
  platform.inFront = false;
  mouse()->SetPosition(3, 4);
  platform.inFront = true;
  Hook(kMessageExitSizeMove);
  ASSERT_EQ(platform.moves.size(), 3u);
  // Client 3 is screen 103, the position stored last and not the earlier 1, 2.
  EXPECT_EQ(platform.moves[2].x, platform.client.left + 3);
}

TEST_F(InputRootTest, ActivationResetsKeys) {
  platform.Press(kKeyA);
  // Activation by a mouse click; any non-zero code counts as activation.
  Hook(kMessageActivate, 2);
  EXPECT_EQ(Key(kKeyA), 0);
}

// The game's request and the clip in force are separate: losing focus drops the clip but keeps the
// request for the next activation.
TEST_F(InputRootTest, ClipFollowsDeactivationAndTheGamesLastRequest) {
  EXPECT_EQ(mouse()->ClipCursor(1), 0);
  ASSERT_EQ(platform.clips.size(), 1u);
  ASSERT_TRUE(platform.clips[0]);
  EXPECT_EQ(platform.clips[0]->left, platform.client.left);
  EXPECT_EQ(platform.clips[0]->bottom, platform.client.bottom);
  Hook(kMessageActivate, 0);
  ASSERT_EQ(platform.clips.size(), 2u);
  EXPECT_FALSE(platform.clips[1]) << "deactivation releases the clip";
  Hook(kMessageActivate, 1);
  ASSERT_EQ(platform.clips.size(), 3u);
  EXPECT_TRUE(platform.clips[2]) << "activation clips again";
  // The clip is already in force, so a repeated activation asks for nothing.
  Hook(kMessageActivate, 1);
  EXPECT_EQ(platform.clips.size(), 3u);

  // Released by the game while in the background: activation leaves it so.
  Hook(kMessageActivate, 0);
  EXPECT_EQ(mouse()->ClipCursor(0), 0);
  // Counted after the call, so the test does not depend on whether a release in the background
  // reaches the platform.
  const size_t released = platform.clips.size();
  Hook(kMessageActivate, 1);
  EXPECT_EQ(platform.clips.size(), released);
}

TEST_F(InputRootTest, HideCursorSwapsOnlyOnAChange) {
  // The cursor starts out shown, so asking to show it is no change.
  EXPECT_EQ(mouse()->HideCursor(0), 0);
  EXPECT_TRUE(platform.swaps.empty());
  EXPECT_EQ(mouse()->HideCursor(1), 0);
  EXPECT_EQ(mouse()->HideCursor(1), 0);
  EXPECT_EQ(mouse()->HideCursor(0), 0);
  EXPECT_EQ(mouse()->HideCursor(0), 0);
  // Five calls lead to two swaps, one for each real change.
  EXPECT_EQ(platform.swaps, (std::vector<bool>{true, false}));
}

TEST(InputRoot, DestructionReleasesTheClip) {
  // Outlives the root in the inner scope, so the release made by its destructor can be inspected.
  FakePlatform platform;
  {
    InputRoot root(platform, kWheelMessage);
    static_cast<_IMouse&>(root).ClipCursor(1);
  }
  ASSERT_EQ(platform.clips.size(), 2u);
  EXPECT_FALSE(platform.clips[1]);
}

}  // namespace
