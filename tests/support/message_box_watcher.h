#pragma once
// Watches for the program's message boxes (titles beginning with "[QX-14]"),
// records their title and text, and presses OK so that no run blocks.
#include <atomic>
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
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<SeenBox> Boxes() const;

 private:
  void Poll();

  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::vector<void*> answered_;
  std::thread thread_;
};

}  // namespace testsupport
