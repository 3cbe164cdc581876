/*
 * Registers itself as the sound host for as long as it lives and counts open blocks and yields
 * with interlocked calls, so that no count is lost when several threads ask.
 */
#include "tests/driver/sound/test_sound_host.h"

#include <cstring>

TestSoundHost::TestSoundHost()
    : window_(CreateWindowA("STATIC", "sound test", WS_OVERLAPPED, 0, 0, 64, 64, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr)) {
  ReplaceSoundHost(this);
}

TestSoundHost::~TestSoundHost() {
  // Comes before the window is destroyed, so the registered host never offers a dead window.
  ReplaceSoundHost(nullptr);
  if (window_) DestroyWindow(window_);
}

void* TestSoundHost::Allocate(uint32_t size) {
  InterlockedIncrement(&blocks);
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

void TestSoundHost::Free(void* block) {
  InterlockedDecrement(&blocks);
  HeapFree(GetProcessHeap(), 0, block);
}

void TestSoundHost::Fill(void* block, uint8_t value, uint32_t size) { std::memset(block, value, size); }

void TestSoundHost::YieldThread() {
  InterlockedIncrement(&yields);
  Sleep(0);
}
