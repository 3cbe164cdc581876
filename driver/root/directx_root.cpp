/*
 * Starts COM, graphics and sound in that order and shuts them down in reverse, while the
 * assertions pin the member layout that other modules rely on.
 */
#include "driver/root/directx_root.h"

#include <objbase.h>

#include <cstddef>

// The members sit where the other modules look for them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(DirectXRoot, graphics) == kDirectXGraphicsOffset);
static_assert(sizeof(DirectGraphics) == kDirectXGraphicsSize);
static_assert(offsetof(DirectXRoot, sound) == kDirectXSoundOffset);
static_assert(offsetof(DirectXRoot, mediaPlayerFactory) == kDirectXMediaPlayerFactoryOffset);
static_assert(sizeof(DirectXRoot) == kDirectXSize);
#pragma GCC diagnostic pop

int DirectXRoot::Destroy() { return 0; }

int DirectXRoot::Initialize() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (graphics.Initialize() != 0) return -1;
  return sound.Initialize() == 0 ? 0 : -1;
}

int DirectXRoot::Shutdown() {
  sound.Shutdown();
  graphics.Shutdown();
  // COM goes last, since the sound device still releases its COM objects during its own shutdown.
  CoUninitialize();
  return 0;
}

int DirectXRoot::RestoreDevice() {
  graphics.RestoreDevice();
  return 0;
}

DirectXRoot* DriverRootObject() {
  // Being static, the root keeps one address for every caller.
  static DirectXRoot root;
  return &root;
}
