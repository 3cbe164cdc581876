#pragma once
// A host window that records the cursor and display calls and answers
// GetFullScreen as told.
#include <string>
#include <vector>

#include "plugin/host_services.h"

namespace frameworktest {

class FakeWindow final : public _IWindow {
 public:
  int Destroy() override { return 0; }
  int GetHandle(void**) override { return -1; }
  int Show(int, int) override { return 0; }
  int SetTitle(const char*) override { return 0; }
  int SetIconFile(const char*) override { return 0; }
  int SetCursorFile(const char* file) override {
    cursor = file ? file : "(arrow)";
    cursors.push_back(cursor);
    return 0;
  }
  int SetFullScreen(int on) override {
    fullScreen = on;
    return 0;
  }
  int GetFullScreen(int* out) override {
    *out = reportFullScreen;
    return fullScreenAnswer;
  }
  int GetDC(void**) override { return -1; }
  int ReleaseDC(void*) override { return -1; }

  std::string cursor;                // the last cursor file, "(arrow)" for none
  std::vector<std::string> cursors;  // every one in order
  int fullScreen = -1;
  int reportFullScreen = 0;
  int fullScreenAnswer = 0;
};

}  // namespace frameworktest
