/*
 * Forwards memory, timer and window requests to the bound plugin host, looked up anew on each
 * call, unless ReplaceSoundHost has put in another object, which is kept by pointer and not owned.
 */
#include "driver/sound/sound_host.h"

#include "plugin/module_entry.h"

namespace {

class BoundSoundHost final : public SoundHost {
 public:
  void* Allocate(uint32_t size) override { return Host().system->Allocate(size); }
  void Free(void* block) override { Host().system->Free(block); }
  void Fill(void* block, uint8_t value, uint32_t size) override {
    Host().services->MemoryBuffer()->Fill(block, value, size);
  }
  void YieldThread() override { Host().services->Timer()->Sleep(0); }
  HWND Window() override {
    // A handle the host does not fill in comes back as null.
    void* window = nullptr;
    Host().services->Window()->GetHandle(&window);
    return static_cast<HWND>(window);
  }
};

BoundSoundHost boundHost;
SoundHost* replacement = nullptr;

}  // namespace

SoundHost& CurrentSoundHost() { return replacement ? *replacement : boundHost; }

void ReplaceSoundHost(SoundHost* host) { replacement = host; }
