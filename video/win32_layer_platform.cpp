/*
 * Supplies the layer lock, driver objects and change events; the lock is a mutex with its own
 * owner and depth count, so nested holds skip the kernel wait.
 */
#include "video/win32_layer_platform.h"

#include "plugin/module_entry.h"

Win32LayerPlatform::Win32LayerPlatform() : mutex_(CreateMutexA(nullptr, FALSE, nullptr)) {}

Win32LayerPlatform::~Win32LayerPlatform() {
  if (mutex_) CloseHandle(mutex_);
}

void Win32LayerPlatform::LockLayers() {
  const DWORD self = GetCurrentThreadId();
  // Only this thread ever stores its own id, so a match proves it holds the mutex.
  if (owner_.load() == self) {
    ++depth_;
    return;
  }
  WaitForSingleObject(mutex_, INFINITE);
  owner_.store(self);
  depth_ = 1;
}

void Win32LayerPlatform::UnlockLayers() {
  if (owner_.load() != GetCurrentThreadId() || --depth_ > 0) return;
  // Cleared before the release, since afterwards it could overwrite the next owner's id.
  owner_.store(0);
  ReleaseMutex(mutex_);
}

_IDirectGraphics* Win32LayerPlatform::Graphics() {
  _IDirectX* root = DriverRoot();
  return root ? DirectXGraphics(root) : nullptr;
}

_ID3DTexture* Win32LayerPlatform::TextureManager() {
  _IDirectX* root = DriverRoot();
  return root ? DirectXTextureManager(root) : nullptr;
}

void* Win32LayerPlatform::CreateChangeEvent() { return CreateEventA(nullptr, FALSE, FALSE, nullptr); }

void Win32LayerPlatform::CloseEvent(void* event) { CloseHandle(event); }

// Without the :: the member would call itself.
void Win32LayerPlatform::ResetEvent(void* event) { ::ResetEvent(event); }
void Win32LayerPlatform::SignalEvent(void* event) { ::SetEvent(event); }
