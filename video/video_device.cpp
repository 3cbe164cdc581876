/*
 * Starts and stops the video module, has the graphics device made through a window message, and
 * passes animation calls to a surface's codec. Control hooks the window before it starts the
 * render thread; Open sends the message, and OnWindowMessage makes the device and records in
 * layers_ whether it is ready. Open from another thread stores the screen flags in pump_, and
 * calls on the main thread depend on them.
 */
#include "video/video_device.h"

#include <windows.h>

#include "plugin/module_entry.h"
#include "plugin/window.h"

namespace {

// User value: the root's _IVideoLayer part.
void __stdcall VideoWindowHook(WindowMessage message, uint32_t user) {
  // The number must be cast back to the same base that was registered; the static_cast then moves
  // the pointer from that part to the whole object.
  auto* layer = reinterpret_cast<_IVideoLayer*>(uintptr_t(user));
  static_cast<VideoDevice*>(layer)->OnWindowMessage(message.message, message.wParam);
}

}  // namespace

int VideoDevice::Control(int code) {
  if (!OnMainThread()) return -1;
  if (code == kVideoStart) {
    void* add = nullptr;
    if (Host().query->QueryInterface(IID_AddWindowHook, &add) == 0 && add)
      reinterpret_cast<AddWindowHookFunction>(add)(
          VideoWindowHook, uint32_t(uintptr_t(static_cast<_IVideoLayer*>(this))));
    render_.Start();
    return 0;
  }
  if (code == kVideoStop) {
    // The render thread stops before its layers are deleted, and the layers go before the surfaces
    // because their records hold references to the pictures they show.
    render_.Stop();
    layers_.DeleteAll();
    surfaces_.DestroyAll();
    return 0;
  }
  return -1;
}

namespace {

// Bits 31 and 30 together are refused.
constexpr uint32_t kScreenRefusedBits = 0xC0000000u;

bool SendCreateDevice(uint32_t flags) {
  void* window = nullptr;
  if (Host().services->Window()->GetHandle(&window) != 0 || !window) return false;
  // SendMessageA returns only after the window has handled the message, so Open can read
  // DeviceReady straight afterwards.
  SendMessageA(static_cast<HWND>(window), kMessageCreateDevice, flags & kScreenModeMask, 0);
  return true;
}

}  // namespace

int VideoDevice::Open(uint32_t flags) {
  // The main thread ignores the argument and uses the flags stored by an earlier call from another
  // thread; with none stored it fails.
  if (OnMainThread()) {
    if (layers_.DeviceReady()) return 0;
    if (pump_.ScreenFlags() == 0) return -1;
    SendCreateDevice(pump_.ScreenFlags());
    return layers_.DeviceReady() ? 0 : -1;
  }
  if (flags == 0 || (flags & kScreenRefusedBits) == kScreenRefusedBits ||
      Host().services->Signal()->IsEnding() == 0)
    return -1;
  // Neither bit given means both; one alone is kept as it is.
  if (!(flags & (kScreenFrameSkip | kScreenSkipUnchanged))) flags |= kScreenFrameSkip | kScreenSkipUnchanged;
  pump_.SetScreenFlags(flags);
  SendCreateDevice(flags);
  return 0;
}

void VideoDevice::OnWindowMessage(uint32_t message, uint32_t wParam) {
  _IDirectX* root = DriverRoot();
  if (message == kMessageWindowShown) {
    Host().services->VideoLayer()->Open(0);
  } else if (message == kMessageCreateDevice) {
    layers_.SetDeviceReady(root && DirectXGraphics(root)->CreateDevice(int(wParam)) == 0);
  } else if (message == WM_PAINT && root) {
    DirectXGraphics(root)->Repaint();
  }
}

int VideoDevice::GetFrameCount(_MEDIARESOURCE* surface, int32_t* out) {
  // A surface for which AnimationOf gives null answers -1, here and in the calls below.
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->GetFrameCount(out) : -1;
}

int VideoDevice::GetFrameInfo(_MEDIARESOURCE* surface, uint32_t index, uint32_t out[5]) {
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->GetFrameInfo(index, out) : -1;
}

int VideoDevice::SetFrameOffset(_MEDIARESOURCE* surface, int32_t x, int32_t y) {
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->SetFrameOffset(x, y) : -1;
}

int VideoDevice::DrawFrame(_MEDIARESOURCE* surface, uint32_t index, int32_t x, int32_t y) {
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->DrawFrame(index, x, y) : -1;
}

int VideoDevice::SetLipSync(_MEDIARESOURCE* surface, int32_t what, int32_t on) {
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->SetLipSync(what, on) : -1;
}

int VideoDevice::BindLipSync(_MEDIARESOURCE* surface, const LipSyncTable* table) {
  _IMcaCodec* animation = SurfaceStore::AnimationOf(surface);
  return animation ? animation->BindLipSync(table) : -1;
}
