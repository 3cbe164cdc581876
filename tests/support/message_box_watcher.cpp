/*
 * Answers message boxes from a background thread so that a test never waits for a person. Every 20
 * ms Poll walks the top-level windows, picks dialogs of the watched process with the right title,
 * records title and text, and posts the button press. The mutex guards the recorded boxes; the
 * process id and button are atomics, so they can change while the thread runs.
 */
#include "tests/support/message_box_watcher.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace testsupport {
namespace {

constexpr char kTitlePrefix[] = "[QX-14]";
constexpr int kMessageBoxTextId = 0xFFFF;  // the static control that holds a message box's text

std::string WindowText(HWND window) {
  char buffer[1024] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// thread_ is declared last in the class, so the fields Poll uses are already built when the thread
// starts.
MessageBoxWatcher::MessageBoxWatcher() : processId_(GetCurrentProcessId()), thread_([this] { Poll(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenBox> MessageBoxWatcher::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

void MessageBoxWatcher::Poll() {
  while (!stop_) {
    // The callback captures nothing, as a Windows callback must, and gets the watcher through the
    // LPARAM. Returning TRUE moves on to the next window.
    EnumWindows(
        [](HWND window, LPARAM self) WINAPI -> BOOL {
          auto* watcher = reinterpret_cast<MessageBoxWatcher*>(self);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != watcher->processId_) return TRUE;
          char className[64] = {};
          GetClassNameA(window, className, sizeof className);
          // "#32770" is the window class Windows gives to dialogs, message boxes included.
          if (std::string(className) != "#32770") return TRUE;
          const std::string title = WindowText(window);
          if (title.rfind(kTitlePrefix, 0) != 0) return TRUE;
          // A box is shown once its dialog set-up has filled the text; until
          // then it is looked at again on the next poll.
          const HWND text = GetDlgItem(window, kMessageBoxTextId);
          if (!IsWindowVisible(window) || text == nullptr) return TRUE;
          std::lock_guard lock(watcher->mutex_);
          auto& answered = watcher->answered_;
          if (std::find(answered.begin(), answered.end(), window) != answered.end()) return TRUE;
          // A box can outlive the posted press by a poll or more; remembering its window keeps it
          // from being recorded twice.
          answered.push_back(window);
          watcher->boxes_.push_back({title, WindowText(text)});
          PostMessageA(window, WM_COMMAND, MAKEWPARAM(watcher->button_.load(), BN_CLICKED), 0);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace testsupport
