#pragma once
// The input device's root object: _IInput, _IMouse and _IKeyboard at +0, +4
// and +8 over one module-wide state, and the window hook's handling. The
// system is reached only through InputPlatform.
#include <atomic>
#include <cstdint>

#include "devices/input/input_platform.h"
#include "devices/input/key_states.h"
#include "plugin/input.h"

// Window messages the hook handles (their Win32 numbers).
enum InputMessage : uint32_t {
  kMessageActivate = 0x0006,
  kMessageSetCursor = 0x0020,
  kMessageInitMenuPopup = 0x0117,
  kMessageMenuSelect = 0x011F,
  kMessageLeftDoubleClick = 0x0203,
  kMessageRightDoubleClick = 0x0206,
  kMessageMiddleDoubleClick = 0x0209,
  kMessageMouseWheel = 0x020A,
  kMessageExitSizeMove = 0x0232,
};

class InputRoot final : public _IInput, public _IMouse, public _IKeyboard {
 public:
  // WHEEL_MESSAGE: the registered number of "MSWHEEL_ROLLMSG".
  InputRoot(InputPlatform& platform, uint32_t wheelMessage);
  ~InputRoot();  // releases the clip
  InputRoot(const InputRoot&) = delete;
  InputRoot& operator=(const InputRoot&) = delete;

  int Destroy() override { return 0; }
  int Reset() override;
  int Enable(int on) override;
  int GetState(MouseState* out) override;
  int SetPosition(int x, int y) override;
  int ClipCursor(int on) override;
  int HideCursor(int hide) override;
  int GetKeys(KeyPair* pairs, uint32_t count) override;

  // The window hook, on the main thread.
  void OnWindowMessage(uint32_t message, uint32_t wParam, uint32_t lParam);

 private:
  bool Available();
  void ApplyDeferred();

  InputPlatform& platform_;
  const uint32_t wheelMessage_;
  KeyStates keys_;
  std::atomic<int32_t> wheel_{0};
  std::atomic<bool> enabled_{true};
  std::atomic<uint32_t> flags_{0};
  std::atomic<uint64_t> pendingPosition_{0};  // x in the low word, y in the high word
  bool shown_ = true;
};
