// A game module that plays a stub stream through the audio plug-in in the
// real host, over the driver's sound device, and answers the number of the
// first check that failed (0: none).
#include <windows.h>

#include "plugin/audio.h"
#include "plugin/module_entry.h"
#include "tests/devices/audio/stub_codec.h"
#include "tests/support/probe_check.h"

namespace {

// Polls CHECK every millisecond; false after LIMIT_MS (a bound, not a speed).
template <typename Check>
bool WaitUntil(Check check, DWORD limitMs = 30000) {
  const DWORD start = GetTickCount();
  while (!check()) {
    if (GetTickCount() - start > limitMs) return false;
    Sleep(1);
  }
  return true;
}

int Probe(ServiceTable* services) {
  _IAudioLayer* layers = services->AudioLayer();
  _IAudioRenderer* renderer = services->AudioRenderer();
  int check = 0;
  const auto state = [&] {
    int value = -1;
    return renderer->GetState(1, &value) == 0 ? value : -1;
  };
  const auto position = [&] {
    uint32_t ms = 0;
    return renderer->GetPosition(1, &ms) == 0 ? ms : 0u;
  };

  PROBE_CHECK(layers->Open(0) == 0);
  _MEDIARESOURCE* voice = nullptr;
  PROBE_CHECK(services->AudioBuffer()->CreateBuffer(&voice) == 0 && voice && voice->kind == kMediaSound);
  PROBE_CHECK(voice->control->SetSource(new StubCodec("probe.wav", StubSound{})) == 0);
  PROBE_CHECK(layers->CreateLayer(1, voice, "MM_PROBE") == 0);
  PROBE_CHECK(renderer->Command(1, kAudioPlay) == 0);
  PROBE_CHECK(state() == kAudioPlaying);
  PROBE_CHECK(WaitUntil([&] { return state() == kAudioStopped; }));
  AudioStatus status;
  PROBE_CHECK(layers->GetStatusByName("MM_PROBE", &status) == 0);
  PROBE_CHECK(status.lengthMs == 300 && status.state == kAudioStopped && status.resource == voice);

  PROBE_CHECK(renderer->Command(1, kAudioLoop | kAudioPlay) == 0);
  PROBE_CHECK(WaitUntil([&] { return position() >= 100; }));
  int level = 0;
  PROBE_CHECK(voice->control->GetLevel(&level) == 0 && level > 0);
  // Without the resource device the file cannot be opened for a second layer.
  PROBE_CHECK(layers->CreateLayer(2, voice, nullptr) == -1);
  // Off the main thread the device refuses to shut down; the proxy answers 0.
  PROBE_CHECK(services->Audio()->Shutdown() == 0);
  PROBE_CHECK(state() == kAudioPlaying);
  PROBE_CHECK(renderer->Command(1, kAudioStop) == 0 && state() == kAudioStopped);
  PROBE_CHECK(renderer->Command(1, kAudioLoop | kAudioPlay) == 0);
  // The host shuts the device down at the end, with the sound still playing.
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int Main() { return Probe(Host().services); }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return GameModuleEntry(module, reason); }
