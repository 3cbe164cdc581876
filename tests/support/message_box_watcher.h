#pragma once
// Watches for the program's message boxes (titles beginning with "[QX-14]")
// of one process (this one unless told otherwise), records their title and
// text, and presses OK so that no run blocks. Boxes of other processes, such
// as tests running beside this one, are left alone.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SeenBox {
  std::string title;  // Shift-JIS, as the box shows it
  std::string text;
};

class MessageBoxWatcher {
 public:
  MessageBoxWatcher();
  ~MessageBoxWatcher();
  // Watches the boxes of another process from now on.
  void WatchProcess(uint32_t processId) { processId_ = processId; }
  // Presses this button (a dialog command id such as IDYES) instead of OK.
  void AnswerWith(int button) { button_ = button; }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<SeenBox> Boxes() const;

 private:
  void Poll();

  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> processId_;
  std::atomic<int> button_{1};  // IDOK
  mutable std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::vector<void*> answered_;
  std::thread thread_;
};

}  // namespace testsupport
