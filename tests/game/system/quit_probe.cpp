// The quit confirmation in the real program, over a scene of the probe's own:
// frames are counted by a frame pump that forwards to the video device's and
// captures the screen after each frame; the player's answers are sent through
// SendInput from the scene's sound-fade step, which the dialog calls once a
// frame while it waits. The farewell is the probe's: it notes the voice.
#include "tests/game/system/quit_probe.h"

#include <windows.h>

#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/system/dialogs.h"
#include "game/system/framework_host.h"
#include "game/system/game_surfaces.h"
#include "game/system/script_context.h"
#include "tests/support/probe_check.h"

namespace {

// Screen points of the quit box: its corners and its buttons' centres.
constexpr int kLeft = 190, kTop = 206, kRight = 190 + 419, kBottom = 206 + 105;
constexpr int kYesX = 190 + 63 + 69, kNoX = 190 + 219 + 69, kButtonY = 206 + 75 + 12;

HWND HostWindow() {
  void* window = nullptr;
  Framework().window->GetHandle(&window);
  return static_cast<HWND>(window);
}

// Lets the host's main thread take in what was sent.
void Settle() { Sleep(60); }

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void MoveTo(int x, int y) {
  POINT at{x, y};
  ClientToScreen(HostWindow(), &at);
  SetCursorPos(at.x, at.y);
  Settle();
}

void Click() {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  Send(input);
  Settle();
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send(input);
  Settle();
}

void PressKey(WORD key) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  Send(input);
  Settle();
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(input);
  Settle();
}

// A pixel of a picture (every channel of the demo pictures is 80 or more)
// and one of the empty screen.
bool Drawn(uint32_t pixel) { return (pixel & 0xFF) > 60 || (pixel >> 8 & 0xFF) > 60 || (pixel >> 16 & 0xFF) > 60; }
bool Dark(uint32_t pixel) { return (pixel & 0xFF) < 30 && (pixel >> 8 & 0xFF) < 30 && (pixel >> 16 & 0xFF) < 30; }

uint32_t PixelAt(_FILESURFACE& surface, int x, int y) {
  LockInfo* lock = nullptr;
  const SurfaceRect rect{x, y, x + 1, y + 1};
  if (Framework().surface->Lock(surface.GetHandle(), &lock, &rect, kLockRead) != 0) return 0x808080;
  const uint32_t pixel = *static_cast<uint32_t*>(lock->pixels);
  Framework().surface->Unlock(lock);
  return pixel;
}

// Drawn just inside its corners and dark just outside them: the box at
// full size at (190, 206) (at 95 % it starts 10 pixels further in).
bool BoxOnScreen() {
  _FILESURFACE screen(800, 600);
  if (!screen.CaptureScreen(kCaptureLastFrame)) return false;
  return Drawn(PixelAt(screen, kLeft + 1, kTop + 1)) && Drawn(PixelAt(screen, kRight - 1, kBottom - 1)) &&
         Dark(PixelAt(screen, kLeft - 2, kTop - 2)) && Dark(PixelAt(screen, kRight + 2, kBottom + 2));
}

bool ScreenDark() {
  _FILESURFACE screen(800, 600);
  if (!screen.CaptureScreen(kCaptureLastFrame)) return false;
  return Dark(PixelAt(screen, kLeft, kTop)) && Dark(PixelAt(screen, 400, 258)) && Dark(PixelAt(screen, kRight, kBottom));
}

// The video device's frame pump, counting frames and noting the first after
// which the box shows.
class CountingPump final : public _IVideoLayer {
 public:
  explicit CountingPump(_IVideoLayer* device) : device_(device) {}
  int Open(uint32_t flags) override { return device_->Open(flags); }
  int Reserved(int32_t a, int32_t b) override { return device_->Reserved(a, b); }
  int DeleteLayer(uint32_t number) override { return device_->DeleteLayer(number); }
  int SwapLayers(uint32_t a, uint32_t b) override { return device_->SwapLayers(a, b); }
  int Update(int32_t value) override {
    const int answer = device_->Update(value);
    ++frames;
    if (!boxFrame && BoxOnScreen()) boxFrame = frames;
    return answer;
  }
  int Destroy() override { return 0; }
  int CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name) override {
    return device_->CreateLayer(number, shown, name);
  }
  int GetLayerInfoBySurface(_MEDIARESOURCE* shown, LayerInfo* out) override {
    return device_->GetLayerInfoBySurface(shown, out);
  }
  int GetLayerInfoByName(const char* name, LayerInfo* out) override { return device_->GetLayerInfoByName(name, out); }
  int GetLayerInfo(uint32_t number, LayerInfo* out) override { return device_->GetLayerInfo(number, out); }
  int SetBrightness(int32_t level, uint32_t from, uint32_t to) override {
    return device_->SetBrightness(level, from, to);
  }
  int SetClearFrame(int32_t on) override { return device_->SetClearFrame(on); }

  int frames = 0;
  int boxFrame = 0;

 private:
  _IVideoLayer* device_;
};

// What the player does at the dialog's first waiting frames: point at a
// button, then answer over it.
enum class Answer { ClickNo, EnterOnYes };

class ProbeScene final : public DialogScene {
 public:
  _INPUTSTATE& Input() override { return input_; }
  _AUDIOCHANNEL& SystemVoice() override { return voice_; }
  void StepSoundFades() override {
    ++steps;
    const bool yes = answer == Answer::EnterOnYes;
    if (steps == 1) MoveTo(yes ? kYesX : kNoX, kButtonY);
    // Again after a while should the first answer not have reached the device.
    if (steps % 30 == 2) yes ? PressKey(VK_RETURN) : Click();
  }
  int PlayFarewell(ScriptContext&, const char* voice) override {
    farewells.push_back(voice);
    return 1;
  }

  Answer answer = Answer::ClickNo;
  int steps = 0;
  std::vector<std::string> farewells;

 private:
  _INPUTSTATE input_;
  _AUDIOCHANNEL voice_{1000, "MM_SYSTEMSE"};
};

}  // namespace

int ProbeQuitConfirmation() {
  FrameworkHost& host = Framework();
  int check = 0;
  PROBE_CHECK(host.window->Show(800, 600) == 0);
  PROBE_CHECK(host.videoLayer->Open(0xB0000001u) == 0);
  PROBE_CHECK(host.audioLayer->Open(0) == 0);
  SetForegroundWindow(HostWindow());
  Settle();
  _IVideoLayer* const device = host.videoLayer;
  CountingPump pump(device);
  host.videoLayer = &pump;

  AllocateGameRecords();
  Records().state->mainState = kMainStateTitle;
  *Records().config = DefaultConfig();
  int failed = 0;
  {
    ScriptContext context;
    ProbeScene scene;
    // A click on No: the box was there by the eleventh frame and is gone.
    const int first = ConfirmQuit(scene, context);
    const int boxFrame = pump.boxFrame;
    failed = [&] {
      PROBE_CHECK(first == 0);
      PROBE_CHECK(boxFrame >= 1 && boxFrame <= 11);
      PROBE_CHECK(scene.steps >= 2);
      PROBE_CHECK(ScreenDark());
      PROBE_CHECK(scene.farewells.empty() && Records().state->mainState == kMainStateTitle);

      // Enter over Yes: the farewell of the heroine who spoke, and the program ends.
      scene.answer = Answer::EnterOnYes;
      scene.steps = 0;
      PROBE_CHECK(ConfirmQuit(scene, context) == 1);
      PROBE_CHECK(scene.farewells == std::vector<std::string>{"SY03509B.wav"});
      PROBE_CHECK(Records().state->mainState == kMainStateLeave);
      return 0;
    }();
  }
  FreeGameRecords();
  host.videoLayer = device;
  return failed;
}
