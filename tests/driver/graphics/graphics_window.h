#pragma once
// A real window and a graphics device on it, for the tests that draw and
// capture in process; and the host the device sees.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/graphics_host.h"

namespace graphicstest {

class TestHost final : public GraphicsHost {
 public:
  HWND Window() override { return window; }
  bool IsEnding() override { return ending; }
  void RaiseQuit() override { quitRaised = true; }
  void Sleep(uint32_t ms) override { ::Sleep(ms); }

  HWND window = nullptr;
  std::atomic<bool> ending{false};
  std::atomic<bool> quitRaised{false};
};

// A visible pop-up window with the given client size at (x, y).
HWND MakeWindow(int clientWidth, int clientHeight, int x = 50, int y = 50);

// A device on its own window, made current for the device's host calls;
// `graphics` must outlive it (it is shut down here).
class DeviceOnWindow {
 public:
  DeviceOnWindow(DirectGraphics* graphics, int clientWidth, int clientHeight, int x = 50,
                 int y = 50);
  ~DeviceOnWindow();
  DeviceOnWindow(const DeviceOnWindow&) = delete;
  DeviceOnWindow& operator=(const DeviceOnWindow&) = delete;

  int initialized = -99;  // Initialize's answer
  int created = -99;      // CreateDevice's answer
  TestHost host;

 private:
  DirectGraphics* graphics_;
};

// A top-down 32-bit picture and the BITMAPINFO-with-masks header that
// Upload takes.
struct Picture {
  Picture(int width, int height, int bits = 32);
  int width, height, bits;
  std::vector<uint8_t> pixels;
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info;
  const BITMAPINFOHEADER* Header() const { return &info.header; }
  void Fill(uint32_t bgra);
  void Set(int x, int y, uint32_t bgra);
};

// The back buffer read back through a capture, as 32-bit pixels.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Has Wine leave `library` out of the program named `program` (a file name)
// for as long as it lives.
class DisabledLibrary {
 public:
  DisabledLibrary(const std::string& program, const char* library);
  ~DisabledLibrary();
  DisabledLibrary(const DisabledLibrary&) = delete;
  DisabledLibrary& operator=(const DisabledLibrary&) = delete;

 private:
  std::string key_;
};

}  // namespace graphicstest
