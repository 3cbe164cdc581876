#include "video/win32_frame_pump_platform.h"

#include <windows.h>

#include "plugin/host_services.h"
#include "plugin/module_entry.h"

namespace {

// Signal 2 is the close request; bit 31 only tests it.
constexpr uint32_t kTestCloseRequest = 0x80000002u;

// _IAudioLayer slot 4 is Update(mode). The audio interfaces are declared
// with the audio device; until then the slot is called by its number.
constexpr int kAudioLayerUpdateSlot = 4;
using AudioUpdateSlot = int(__thiscall*)(void* self, int mode);

}  // namespace

bool OnMainThread() {
  ServiceTable* services = Host().services;
  uint32_t main = 0, self = 0;
  return services && services->Process()->GetMainThreadId(&main) == 0 &&
         services->Process()->GetCurrentThreadId(&self) == 0 && main == self;
}

void Win32FramePumpPlatform::Sleep(uint32_t ms) { Host().services->Timer()->Sleep(ms); }

uint32_t Win32FramePumpPlatform::Clock() {
  uint32_t now = 0;
  Host().services->Timer()->GetClock(&now);
  return now;
}

bool Win32FramePumpPlatform::Ending() { return Host().services->Signal()->IsEnding() == 0; }

bool Win32FramePumpPlatform::CloseRaised() {
  return Host().services->Signal()->Raise(kTestCloseRequest) == 0;
}

void Win32FramePumpPlatform::ClearClose() { Host().services->Signal()->PollClose(); }

bool Win32FramePumpPlatform::Minimised() {
  void* window = nullptr;
  return Host().services->Window()->GetHandle(&window) == 0 && window &&
         IsIconic(static_cast<HWND>(window));
}

void Win32FramePumpPlatform::UpdateSound(int mode) {
  void* audio = Host().services->AudioLayer();
  auto* slots = *static_cast<AudioUpdateSlot**>(audio);
  slots[kAudioLayerUpdateSlot](audio, mode);
}
