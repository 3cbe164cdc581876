/*
 * Stands in for the system under the input device. A test sets keys, focus, client area and cursor
 * directly, and the device reads them back through the overrides. Requests to move, clip or swap
 * the cursor are appended in order, so tests can check both their number and their content.
 */
#pragma once
// An InputPlatform whose keys, window and cursor the test sets, and which
// records what the device asked of it.
#include <optional>
#include <vector>

#include "devices/input/input_platform.h"

struct FakePlatform final : InputPlatform {
  uint16_t keys[256] = {};
  bool inFront = true;
  // 800 by 600 and away from the origin, so screen and client coordinates cannot be confused.
  ScreenRect client{100, 50, 900, 650};
  ScreenPoint cursor{300, 200};
  std::vector<ScreenPoint> moves;
  std::vector<std::optional<ScreenRect>> clips;
  std::vector<bool> swaps;
  int yields = 0;

  // The high bit marks a key as down, as in the system's own call.
  void Press(int key) { keys[key] = 0x8000; }
  void Release(int key) { keys[key] = 0; }

  uint16_t AsyncKeyState(int key) override { return keys[key & 0xFF]; }
  bool WindowInFront() override { return inFront; }
  ScreenRect ClientArea() override { return client; }
  ScreenPoint CursorPosition() override { return cursor; }
  void MoveCursor(ScreenPoint to) override {
    moves.push_back(to);
    // The move takes effect, so later position reads see it.
    cursor = to;
  }
  void Clip(const ScreenRect* area) override {
    // An empty entry records a release of the clip.
    clips.push_back(area ? std::optional<ScreenRect>(*area) : std::nullopt);
  }
  void YieldTimeSlice() override { ++yields; }
  void SwapCursor(bool hide) override { swaps.push_back(hide); }
};
