// A game module whose Main runs the window tests on the game thread of the
// real host, with input sent through SendInput: the device sees it through
// GetAsyncKeyState and the host window's hook as it would a player's. The
// GoogleTest report goes to the file named by INPUT_PROBE_LOG; Main answers
// the failure count, which becomes the program's exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "devices/input/blank_cursor.h"
#include "game/system/input_state.h"
#include "plugin/module_entry.h"
#include "plugin/window.h"

namespace {

constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr int kSlotA = 36, kSlotB = 37;

ServiceTable& Services() { return *Host().services; }

HWND HostWindow() {
  void* window = nullptr;
  Services().Window()->GetHandle(&window);
  return static_cast<HWND>(window);
}

// The host keeps the address of its record in the window's extra bytes at offset 0. Reading it
// back through a LONG relies on pointers of 32 bits.
WindowRecord& Record() { return *reinterpret_cast<WindowRecord*>(GetWindowLongA(HostWindow(), 0)); }

// Lets the main thread pump what was sent.
void Settle(DWORD ms = 80) {
  // The time is spent in steps of 5 ms, and messages for this thread's own windows are dispatched
  // meanwhile, so that the game thread does not hold up anyone who sends to it.
  const DWORD end = GetTickCount() + ms;
  MSG message;
  while (GetTickCount() < end) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(5);
  }
}

// ASSERT_EQ returns from Send only: when the event is refused, the calling test is marked as
// failed but runs on.
void Send(INPUT input) { ASSERT_EQ(SendInput(1, &input, sizeof input), 1u); }

void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

void MouseEvent(DWORD flags, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  Send(input);
}

POINT ClientOrigin() {
  POINT origin{0, 0};
  ClientToScreen(HostWindow(), &origin);
  return origin;
}

// Takes client coordinates and adds the client area's origin on the screen, because SetCursorPos
// works in screen coordinates.
void MoveInside(int x = 100, int y = 100) {
  const POINT origin = ClientOrigin();
  SetCursorPos(origin.x + x, origin.y + y);
  Settle(30);
}

void BringToFront() {
  SetForegroundWindow(HostWindow());
  // Waits for at most 100 turns of 10 ms, about a second, and does not report a failure; callers
  // check the foreground window themselves. The Settle after it gives the host time to handle its
  // activation.
  for (int i = 0; i < 100 && GetForegroundWindow() != HostWindow(); ++i) Settle(10);
  Settle();
}

// What a cursor draws: its pixels over white and over black.
std::vector<COLORREF> Rendering(HCURSOR cursor) {
  // The first half of the result is the cursor over white, the second half the cursor over black,
  // each row by row. Transparent depends on this order.
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kBlankCursorSize, kBlankCursorSize);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, kBlankCursorSize, kBlankCursorSize};
  for (int background : {WHITE_BRUSH, BLACK_BRUSH}) {
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(background)));
    DrawIconEx(dc, 0, 0, cursor, kBlankCursorSize, kBlankCursorSize, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < kBlankCursorSize; ++y)
      for (int x = 0; x < kBlankCursorSize; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  // The bitmap has to be selected out of the device context first, since GDI does not delete a
  // bitmap that is still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// A cursor that draws nothing leaves both backgrounds as they were. One background would not be
// enough: a white pixel is lost on white and a black one on black, but neither is lost on both.
bool Transparent(const std::vector<COLORREF>& pixels) {
  const size_t half = pixels.size() / 2;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] != (i < half ? RGB(255, 255, 255) : RGB(0, 0, 0))) return false;
  return true;
}

HCURSOR WindowCursor() { return reinterpret_cast<HCURSOR>(GetClassLongA(HostWindow(), GCL_HCURSOR)); }

// Waits until the pump has shown the pending cursor.
HCURSOR ShownCursor() {
  for (int i = 0; i < 100; ++i) {
    WaitForSingleObject(Record().mutex, INFINITE);
    // Both fields are compared under the record's mutex, so a change made by another holder cannot
    // fall between the two reads. If they still differ after 100 turns, the loop ends and the
    // caller gets whatever cursor the class has.
    const bool applied = Record().pendingCursor == Record().windowClass.hCursor;
    ReleaseMutex(Record().mutex);
    if (applied) break;
    Settle(10);
  }
  return WindowCursor();
}

class InputWindow : public testing::Test {
 protected:
  // The tests need the host in front and the cursor over its client area, because input is blocked
  // while the cursor is outside. Doing this for each test also undoes a cursor position left by
  // the one before.
  void SetUp() override {
    BringToFront();
    ASSERT_EQ(GetForegroundWindow(), HostWindow());
    MoveInside();
  }
  // Polls the whole record, not just the slot it answers for, so an edge waiting in another slot
  // is used up as well.
  uint8_t Poll(_INPUTSTATE& input, int slot) {
    input.Poll();
    return input.keys[slot].state;
  }
};

TEST_F(InputWindow, PressAndReleaseBetweenTwoPollsGiveTheReleasedEdgeOnce) {
  _INPUTSTATE input;
  EXPECT_EQ(Poll(input, kSlotA), 0);
  Key('A', true);
  Key('A', false);
  Settle();
  std::vector<int> states;
  // Whether the first poll answers down or already the released edge is left open. Only the sum is
  // fixed: one edge in four polls, and nothing left in the last.
  for (int i = 0; i < 4; ++i) states.push_back(Poll(input, kSlotA));
  int edges = 0;
  for (int state : states) edges += (state & kKeyReleased) ? 1 : 0;
  EXPECT_EQ(edges, 1) << testing::PrintToString(states);
  EXPECT_EQ(states.back(), 0);

  // A press seen by a poll, then its release.
  Key('A', true);
  Settle();
  EXPECT_EQ(Poll(input, kSlotA), kKeyDown);
  Key('A', false);
  Settle();
  EXPECT_EQ(Poll(input, kSlotA), kKeyReleased);
  EXPECT_EQ(Poll(input, kSlotA), 0);
}

TEST_F(InputWindow, AltEnterNeverCountsAsEnter) {
  _INPUTSTATE input;
  std::vector<int> states;
  // Alt let go before Enter, so the host does not switch the display.
  Key(VK_MENU, true);
  Key(VK_RETURN, true);
  Settle();
  for (int i = 0; i < 3; ++i) states.push_back(Poll(input, kInputEnter));
  Key(VK_MENU, false);
  Settle();
  states.push_back(Poll(input, kInputEnter));
  Key(VK_RETURN, false);
  Settle();
  for (int i = 0; i < 2; ++i) states.push_back(Poll(input, kInputEnter));
  // Six polls, all 0: three with Alt and Enter held, one with Enter still held after Alt went up,
  // and two after Enter went up. So letting go of Alt does not turn the held Enter into a press,
  // and its release gives no edge.
  EXPECT_EQ(states, std::vector<int>(6, 0));

  // The rule ends with that release: a fresh Enter without Alt counts again.
  Key(VK_RETURN, true);
  Settle();
  EXPECT_EQ(Poll(input, kInputEnter), kKeyDown);
  Key(VK_RETURN, false);
  Settle();
  EXPECT_EQ(Poll(input, kInputEnter), kKeyReleased);
}

TEST_F(InputWindow, KeyHeldWhenTheRecordIsMadeStaysUpUntilPressedAgain) {
  Key('B', true);
  Settle();
  // The record has to be made after the key went down and was settled; made earlier, it would see
  // an ordinary press.
  _INPUTSTATE input;
  EXPECT_EQ(Poll(input, kSlotB), 0);
  EXPECT_EQ(Poll(input, kSlotB), 0);
  Key('B', false);
  Settle();
  EXPECT_EQ(Poll(input, kSlotB), 0);
  Key('B', true);
  Settle();
  EXPECT_EQ(Poll(input, kSlotB), kKeyDown);
  Key('B', false);
  Settle();
  EXPECT_EQ(Poll(input, kSlotB), kKeyReleased);
}

// Polls until SEEN holds for the record, for at most two seconds: what the
// hook adds arrives once the main thread has pumped the message.
template <typename Seen>
bool PollUntil(_INPUTSTATE& input, Seen seen) {
  for (int i = 0; i < 200; ++i) {
    input.Poll();
    // Stops at the first poll that satisfies SEEN, so the record still holds that poll's values
    // for the caller to check. One more poll would already have cleared a wheel step or a double
    // click.
    if (seen(input)) return true;
    Settle(10);
  }
  return false;
}

TEST_F(InputWindow, OneWheelNotchShowsInExactlyOnePoll) {
  _INPUTSTATE input;
  input.Poll();
  for (int notch : {WHEEL_DELTA, -WHEEL_DELTA}) {
    // A negative notch wraps around in the unsigned data field and is read back as signed, so
    // -WHEEL_DELTA arrives as one step down and the record shows -1.
    MouseEvent(MOUSEEVENTF_WHEEL, DWORD(notch));
    ASSERT_TRUE(PollUntil(input, [](const _INPUTSTATE& r) { return r.mouse.wheel != 0; }));
    EXPECT_EQ(input.mouse.wheel, notch > 0 ? 1 : -1);
    EXPECT_EQ(input.IsWheel(notch > 0 ? kInputWheelUp : kInputWheelDown), 1);
    Settle();
    for (int i = 0; i < 2; ++i) {
      input.Poll();
      EXPECT_EQ(input.mouse.wheel, 0) << i;
    }
  }
}

TEST_F(InputWindow, DoubleClickSetsItsBitForOnePoll) {
  _INPUTSTATE input;
  input.Poll();
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  MouseEvent(MOUSEEVENTF_LEFTUP);
  // The second press completes the double click and is not released yet, which is why the button
  // must read as down together with the double click bit. The three events follow each other
  // without a wait to stay within the system's double click time.
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PollUntil(input, [](const _INPUTSTATE& r) { return r.WasDoubleClicked(kInputLeftButton) != 0; }));
  EXPECT_TRUE(input.IsDown(kInputLeftButton));
  input.Poll();
  EXPECT_FALSE(input.WasDoubleClicked(kInputLeftButton));
  MouseEvent(MOUSEEVENTF_LEFTUP);
  Settle();
  input.Poll();
  EXPECT_FALSE(input.WasDoubleClicked(kInputLeftButton));
  EXPECT_TRUE(input.WasReleased(kInputLeftButton));
}

TEST_F(InputWindow, CursorOutsideTheClientAreaBlocksInput) {
  _INPUTSTATE input;
  Key('A', true);
  Settle();
  const POINT origin = ClientOrigin();
  // The point is 20 pixels to the right of the client area's right edge, at a height that would be
  // inside.
  SetCursorPos(origin.x + kClientWidth + 20, origin.y + 10);
  Settle(30);
  MouseState state;
  // The filler makes the zeros below mean something: GetState has to clear the state even when it
  // answers -1.
  std::memset(&state, 0x55, sizeof state);
  EXPECT_EQ(Services().Mouse()->GetState(&state), -1);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.left, 0);
  EXPECT_EQ(Poll(input, kSlotA), 0);
  MoveInside();
  // The key is still physically down here, but it was held while input was blocked, so it stays up
  // in the record, and its release below gives no edge either.
  EXPECT_EQ(Poll(input, kSlotA), 0) << "held while outside";
  Key('A', false);
  Settle();
  EXPECT_EQ(Poll(input, kSlotA), 0);
}

TEST_F(InputWindow, SetPositionMovesInsideTheClientAreaOnly) {
  EXPECT_EQ(Services().Mouse()->SetPosition(30, 40), 0);
  const POINT origin = ClientOrigin();
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, origin.x + 30);
  EXPECT_EQ(at.y, origin.y + 40);
  // One point just past each edge. Valid positions run from 0 to 639 and from 0 to 479, so the
  // width and the height themselves are already outside. After each refusal the cursor must still
  // be at 30, 40.
  for (POINT outside : {POINT{-1, 5}, POINT{5, -1}, POINT{kClientWidth, 5}, POINT{5, kClientHeight}}) {
    EXPECT_EQ(Services().Mouse()->SetPosition(outside.x, outside.y), -1) << outside.x << "," << outside.y;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, origin.x + 30);
    EXPECT_EQ(at.y, origin.y + 40);
  }
}

TEST_F(InputWindow, HideCursorShowsTheBlankCursorAndBringsTheEarlierOneBack) {
  // A cursor of our own, recognisable by its pixels: a striped mask.
  std::vector<uint8_t> file = BlankCursorFile();
  // The mask has one bit for each pixel, hence the division by 8, and it is the last part of the
  // file.
  const size_t mask = kBlankCursorSize * kBlankCursorSize / 8;
  // 0xAA is 10101010 in binary, so every second pixel has its mask bit cleared and gets drawn,
  // which gives the stripes.
  std::memset(file.data() + file.size() - mask, 0xAA, mask);
  char path[MAX_PATH];
  GetTempPathA(sizeof path, path);
  std::strcat(path, "input_probe.cur");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  // Made pending as the host's SetCursorFile does (which reads through the
  // file device, absent here).
  HCURSOR striped = static_cast<HCURSOR>(LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(striped, nullptr);
  WaitForSingleObject(Record().mutex, INFINITE);
  Record().pendingCursor = striped;
  ReleaseMutex(Record().mutex);
  const std::vector<COLORREF> earlier = Rendering(ShownCursor());
  // If the striped cursor drew nothing, it could not be told from the blank one and the checks
  // below would prove nothing.
  ASSERT_FALSE(Transparent(earlier));

  EXPECT_EQ(Services().Mouse()->HideCursor(1), 0);
  const HCURSOR blank = ShownCursor();
  EXPECT_TRUE(Transparent(Rendering(blank)));
  // The second call must not take the blank cursor for the earlier one, or HideCursor(0) could not
  // bring the stripes back.
  EXPECT_EQ(Services().Mouse()->HideCursor(1), 0);
  Settle();
  EXPECT_EQ(ShownCursor(), blank) << "hiding twice changes the cursor once";

  EXPECT_EQ(Services().Mouse()->HideCursor(0), 0);
  const HCURSOR back = ShownCursor();
  EXPECT_NE(back, blank);
  // Compared by pixels, so it is the picture that has to come back, whatever handle carries it.
  EXPECT_EQ(Rendering(back), earlier);
  DeleteFileA(path);
}

// A window of its own thread that takes the foreground from the host's while
// it lives.
class OtherWindow {
 public:
  OtherWindow() {
    // The event must exist before the thread starts, since Run signals it. Waiting for it here
    // means that handle() has its value, and the thread its message queue, once the constructor is
    // done; the wait gives up after five seconds.
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 5000);
  }
  ~OtherWindow() {
    // WM_QUIT makes GetMessageA answer 0, which ends the loop in Run. The thread then destroys the
    // window itself, because only the thread that created a window may destroy it. The handles are
    // closed after the wait.
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }
  HWND handle() const { return window_; }

 private:
  static DWORD WINAPI Run(void* parameter) {
    auto* self = static_cast<OtherWindow*>(parameter);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "input probe other";
    RegisterClassA(&windowClass);
    self->window_ = CreateWindowExA(0, windowClass.lpszClassName, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700,
                                    500, 200, 150, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(self->window_);
    SetEvent(self->ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DestroyWindow(self->window_);
    UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
    return 0;
  }
  HANDLE ready_;
  HANDLE thread_;
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(InputWindow, DeactivationReleasesTheClipAndActivationAppliesWhatWaited) {
  const POINT origin = ClientOrigin();
  const RECT client{origin.x, origin.y, origin.x + kClientWidth, origin.y + kClientHeight};
  RECT unclipped{};
  GetClipCursor(&unclipped);
  // Were the unclipped area equal to the client area, the later comparisons could not tell a clip
  // from its release.
  ASSERT_FALSE(SameRect(unclipped, client));

  EXPECT_EQ(Services().Mouse()->ClipCursor(1), 0);
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_TRUE(SameRect(clip, client)) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;

  {
    OtherWindow other;
    for (int i = 0; i < 100 && GetForegroundWindow() != other.handle(); ++i) Settle(10);
    Settle();
    ASSERT_EQ(GetForegroundWindow(), other.handle());
    GetClipCursor(&clip);
    EXPECT_TRUE(SameRect(clip, unclipped)) << "deactivation releases the clip";
    POINT before{}, after{};
    GetCursorPos(&before);
    // In the background the call still answers 0, but the cursor stays where it is; the position
    // is kept and shows up after BringToFront.
    EXPECT_EQ(Services().Mouse()->SetPosition(50, 60), 0);
    GetCursorPos(&after);
    EXPECT_TRUE(before.x == after.x && before.y == after.y) << "a position set in the background waits";
    // The other window is still alive here, so the host gets the foreground back through a real
    // activation and not because its rival has gone.
    BringToFront();
    GetCursorPos(&after);
    EXPECT_EQ(after.x, origin.x + 50);
    EXPECT_EQ(after.y, origin.y + 60);
    ASSERT_EQ(GetForegroundWindow(), HostWindow());
    GetClipCursor(&clip);
    EXPECT_TRUE(SameRect(clip, client)) << "activation clips again";
  }
  EXPECT_EQ(Services().Mouse()->ClipCursor(0), 0);
  GetClipCursor(&clip);
  EXPECT_TRUE(SameRect(clip, unclipped));
}

}  // namespace

// The answers 100 and 101 mean that no test ran: the window could not be shown, or the report file
// could not be opened. Otherwise the answer is the number of failed tests. Standard output goes to
// the file before GoogleTest starts, so the whole report lands there.
extern "C" __declspec(dllexport) int Main() {
  Services().Window()->SetTitle("input probe");
  if (Services().Window()->Show(kClientWidth, kClientHeight) != 0) return 100;
  char log[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("INPUT_PROBE_LOG", log, sizeof log) || !std::freopen(log, "w", stdout)) return 101;
  // Without a buffer each piece of output is written at once, so the report up to that point
  // survives if the process is ended in the middle of a test.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  int argc = 1;
  char name[] = "input_probe";
  char* argv[] = {name, nullptr};
  testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS() == 0 ? 0 : testing::UnitTest::GetInstance()->failed_test_count();
  std::fflush(stdout);
  return failed;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
