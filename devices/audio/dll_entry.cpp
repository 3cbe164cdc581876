// The audio device's entry: binds to the host and builds the one root over
// the host's service table and the driver's sound device; a device whose
// root cannot be made fails to load.
#include <windows.h>

#include "devices/audio/audio_device.h"
#include "devices/audio/module_lock.h"
#include "devices/audio/sound_control.h"
#include "plugin/directx.h"
#include "plugin/host_services.h"
#include "plugin/module_entry.h"
#include "plugin/resource.h"

namespace {

class PluginAudioHost final : public AudioHost {
 public:
  _IDirectSound* Sound() override {
    _IDirectX* root = DriverRoot();
    return root ? DirectXSound(root) : nullptr;
  }
  _IAudioControl* CreateControl() override { return new SoundControl(lock_, Sound(), Host().driver); }
  int CreateBuffer(_MEDIARESOURCE** out) override { return Host().services->AudioBuffer()->CreateBuffer(out); }
  int OpenMedia(_MEDIARESOURCE* target, const char* name) override {
    return Host().services->Resource()->OpenMedia(target, name, nullptr);
  }
  bool OnMainThread() override {
    uint32_t main = 0, current = 0;
    _IProcess* process = Host().services->Process();
    return process->GetMainThreadId(&main) == 0 && process->GetCurrentThreadId(&current) == 0 && main == current;
  }

 private:
  ModuleLock lock_;
};

void* CreateRoot() {
  static PluginAudioHost host;
  static AudioDevice root(host);
  return static_cast<_IAudio*>(&root);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, CreateRoot, RootFailure::FailLoad);
}
