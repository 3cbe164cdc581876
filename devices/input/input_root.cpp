/*
 * Turns polled key states, the cursor and window messages into the mouse and keyboard answers a
 * game reads. A read first asks whether input is available; when it is not, the read answers zeros
 * and resets the key table, so a key held across the gap does not appear as a new press. Cursor
 * moves that must wait for the window to be in front, and clips released by a deactivation, are
 * remembered in flags_ and carried out by later messages. The wheel, the flags and the waiting
 * position are atomics shared by the hook and the reads.
 */
#include "devices/input/input_root.h"

#include <cstring>

namespace {

constexpr uint32_t kFlagClipped = 1u << 0;
constexpr uint32_t kFlagClipAgain = 1u << 1;  // released by a deactivation
constexpr uint32_t kFlagPositionPending = 1u << 2;
constexpr uint32_t kFlagMenuOpen = 1u << 31;

constexpr int kKeyLeftButton = 0x01;
constexpr int kKeyRightButton = 0x02;
constexpr int kKeyMiddleButton = 0x04;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyAlt = 0x12;

constexpr uint32_t kActivateInactive = 0;
constexpr uint32_t kActivateActive = 1;
constexpr uint32_t kActivateClick = 2;
constexpr uint32_t kHitCaption = 2;

constexpr uint16_t kAsyncDown = 0x8000;

uint32_t LowWord(uint32_t value) { return value & 0xFFFF; }
uint32_t HighWord(uint32_t value) { return value >> 16; }

// The casts through uint32_t keep a negative x from spreading its sign into y: (-1, 2) packs to
// 0x00000002FFFFFFFF.
uint64_t PackPosition(int x, int y) { return uint64_t(uint32_t(x)) | uint64_t(uint32_t(y)) << 32; }

}  // namespace

InputRoot::InputRoot(InputPlatform& platform, uint32_t wheelMessage)
    : platform_(platform), wheelMessage_(wheelMessage) {
  Reset();
}

InputRoot::~InputRoot() { ClipCursor(0); }

int InputRoot::Reset() {
  wheel_.store(0);
  // Only the top bit, down right now, marks a key as held; it then reads as up until released.
  keys_.Reset([this](int key) { return (platform_.AsyncKeyState(key) & kAsyncDown) != 0; });
  return 0;
}

int InputRoot::Enable(int on) {
  enabled_.store(on != 0);
  return 0;
}

bool InputRoot::Available() {
  if (!enabled_.load() || (flags_.load() & kFlagMenuOpen) || !platform_.WindowInFront()) return false;
  const ScreenRect client = platform_.ClientArea();
  const ScreenPoint cursor = platform_.CursorPosition();
  return client.left <= cursor.x && cursor.x < client.right && client.top <= cursor.y && cursor.y < client.bottom;
}

int InputRoot::GetState(MouseState* out) {
  if (!Available()) {
    if (out) std::memset(out, 0, sizeof *out);
    Reset();
    return -1;
  }
  if (!out) return 0;
  const ScreenRect client = platform_.ClientArea();
  const ScreenPoint cursor = platform_.CursorPosition();
  out->x = cursor.x - client.left;
  out->y = cursor.y - client.top;
  // Exchanging for 0 delivers a wheel step once, even if the hook stores a new one meanwhile.
  out->wheel = wheel_.exchange(0);
  platform_.YieldTimeSlice();
  // Any nonzero answer counts, including the low bit for a press since the last query, so a tap
  // between two reads can still be seen.
  const auto pressed = [this](int key) { return platform_.AsyncKeyState(key) != 0; };
  out->left = keys_.PollButton(kKeyLeftButton, pressed(kKeyLeftButton));
  out->right = keys_.PollButton(kKeyRightButton, pressed(kKeyRightButton));
  out->middle = keys_.PollButton(kKeyMiddleButton, pressed(kKeyMiddleButton));
  return 0;
}

int InputRoot::GetKeys(KeyPair* pairs, uint32_t count) {
  if (count == 0) return -2;
  if (GetState(nullptr) != 0) {
    for (uint32_t i = 0; i < count; ++i) pairs[i].state = 0;
    return -1;
  }
  platform_.YieldTimeSlice();
  for (uint32_t i = 0; i < count; ++i) {
    const int key = pairs[i].key;
    // Pairs before this one have already been polled, so their edges are used up; later ones keep
    // their old state.
    if (key == kKeyLeftButton || key == kKeyRightButton || key == kKeyMiddleButton) return -3;
    const bool pressed = platform_.AsyncKeyState(key) != 0;
    if (key == kKeyEnter && pressed && (platform_.AsyncKeyState(kKeyAlt) & kAsyncDown)) {
      // Alt+Enter switches the display in the host. For the game Enter is up,
      // whatever the pair held from the last read, and stays up until it is
      // released and pressed anew, even when Alt is let go first.
      keys_.Withhold(key);
      pairs[i].state = 0;
      continue;
    }
    pairs[i].state = keys_.PollKey(key, pressed);
  }
  return 0;
}

int InputRoot::SetPosition(int x, int y) {
  if (!(flags_.load() & kFlagPositionPending) && platform_.WindowInFront()) {
    const ScreenRect client = platform_.ClientArea();
    // Every edge: the client coordinates must lie inside the client area.
    if (x < 0 || y < 0 || x >= client.right - client.left || y >= client.bottom - client.top) return -1;
    platform_.MoveCursor({client.left + x, client.top + y});
    return 0;
  }
  pendingPosition_.store(PackPosition(x, y));
  flags_.fetch_or(kFlagPositionPending);
  return 0;
}

int InputRoot::ClipCursor(int on) {
  // A request of the game replaces a clip remembered across a deactivation.
  flags_.fetch_and(~(kFlagClipped | kFlagClipAgain));
  if (on) {
    const ScreenRect client = platform_.ClientArea();
    platform_.Clip(&client);
    flags_.fetch_or(kFlagClipped);
  } else {
    platform_.Clip(nullptr);
  }
  return 0;
}

int InputRoot::HideCursor(int hide) {
  const bool shown = hide == 0;
  // Repeated calls must not reach SwapCursor: a second hide would save a copy of the blank cursor
  // in place of the real one.
  if (shown_ == shown) return 0;
  shown_ = shown;
  platform_.SwapCursor(!shown);
  return 0;
}

void InputRoot::ApplyDeferred() {
  if (flags_.load() & kFlagPositionPending) {
    // Cleared first, since SetPosition would otherwise only store the position again; if the
    // window is still not in front, it does so and the flag returns.
    flags_.fetch_and(~kFlagPositionPending);
    const uint64_t position = pendingPosition_.load();
    SetPosition(int32_t(uint32_t(position)), int32_t(uint32_t(position >> 32)));
  }
  if (flags_.load() & kFlagClipAgain) ClipCursor(1);
}

void InputRoot::OnWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case kMessageActivate: {
      const uint32_t state = LowWord(wParam);
      if (state == kActivateActive || state == kActivateClick) Reset();
      if (state != kActivateInactive) {
        ApplyDeferred();
      } else if (flags_.load() & kFlagClipped) {
        ClipCursor(0);
        // Set after ClipCursor(0), which clears both clip flags.
        flags_.fetch_or(kFlagClipAgain);
      }
      return;
    }
    case kMessageSetCursor:
      if (LowWord(lParam) == kHitCaption && platform_.WindowInFront()) ApplyDeferred();
      return;
    case kMessageInitMenuPopup:
      flags_.fetch_or(kFlagMenuOpen);
      return;
    case kMessageMenuSelect:
      if (HighWord(wParam) == 0xFFFF) flags_.fetch_and(~kFlagMenuOpen);
      return;
    case kMessageLeftDoubleClick:
    case kMessageRightDoubleClick:
    case kMessageMiddleDoubleClick:
      if (GetState(nullptr) == 0) {
        const int key = message == kMessageLeftDoubleClick    ? kKeyLeftButton
                        : message == kMessageRightDoubleClick ? kKeyRightButton
                                                              : kKeyMiddleButton;
        keys_.MarkDoubleClick(key);
      }
      return;
    case kMessageExitSizeMove:
      ApplyDeferred();
      return;
  }
  // The sign of wParam gives the direction: a delta of -120 sits in the high word as 0xFF88,
  // making the whole value negative. Steps between two reads do not add up; the last one wins. A
  // failed registration leaves wheelMessage_ at 0, which must not match message 0.
  if ((message == kMessageMouseWheel || (wheelMessage_ != 0 && message == wheelMessage_)) && GetState(nullptr) == 0)
    wheel_.store(int32_t(wParam) > 0 ? 1 : -1);
}
