// Off-screen capture: the render thread draws a frame into a render target of
// the back buffer's size and reads it back as 32-bit pixels.
#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/graphics_host.h"
#include "driver/kernels/read_back.h"

namespace {

template <typename T>
void ReleaseAndClear(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The caller's target must hold the whole back buffer as 32-bit pixels.
bool TargetFits(const CaptureTarget& target, UINT width, UINT height) {
  return target.pixels && target.bitsPerPixel == 32 && target.width >= 0 && target.height >= 0 &&
         UINT(target.width) >= width && UINT(target.height) >= height && target.pitch % 4 == 0 &&
         target.pitch >= 0 && UINT(target.pitch) >= width * 4;
}

// Whether the device can hold a system-memory copy of the back buffer as a
// texture; otherwise the capture target itself is made lockable.
bool SystemMemoryReadBackPossible(const D3DCAPS9& caps, UINT width, UINT height) {
  if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) return false;
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) return false;
  return !(caps.TextureCaps & D3DPTEXTURECAPS_POW2) ||
         (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
}

}  // namespace

int DirectGraphics::BeginCapture() {
  WaitForSingleObject(state_.deviceMutex, INFINITE);
  SetEvent(state_.inFrameEvent);
  IDirect3DDevice9* d = state_.device;
  const D3DPRESENT_PARAMETERS& pp = state_.presentParameters;
  if (SystemMemoryReadBackPossible(state_.caps, pp.BackBufferWidth, pp.BackBufferHeight) &&
      SUCCEEDED(d->CreateTexture(pp.BackBufferWidth, pp.BackBufferHeight, 1, 0, pp.BackBufferFormat,
                                 D3DPOOL_SYSTEMMEM, &state_.readBackTexture, nullptr)))
    state_.readBackTexture->GetSurfaceLevel(0, &state_.readBackSurface);
  if (!state_.readBackSurface) ReleaseAndClear(state_.readBackTexture);
  d->CreateRenderTarget(pp.BackBufferWidth, pp.BackBufferHeight, pp.BackBufferFormat,
                        D3DMULTISAMPLE_NONE, 0, state_.readBackSurface == nullptr,
                        &state_.captureTarget, nullptr);
  // Without a target the frame goes nowhere and EndCapture refuses it.
  if (state_.captureTarget) {
    d->GetRenderTarget(0, &state_.savedRenderTarget);
    d->SetRenderTarget(0, state_.captureTarget);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    d->BeginScene();
  }
  state_.captureThread = GetCurrentThreadId();
  state_.captureRefused = 0;
  return 0;
}

HRESULT DirectGraphics::LockCapturedFrame(IDirect3DSurface9** source, D3DLOCKED_RECT* locked) {
  *source = state_.captureTarget;
  if (state_.readBackSurface) {
    const HRESULT copied =
        state_.device->GetRenderTargetData(state_.captureTarget, state_.readBackSurface);
    if (FAILED(copied)) return copied;
    *source = state_.readBackSurface;
  }
  return (*source)->LockRect(locked, nullptr, D3DLOCK_READONLY);
}

HRESULT DirectGraphics::CooperativeLevel() { return state_.device->TestCooperativeLevel(); }

// Writes the captured frame into the target as 32-bit pixels; false when the
// target does not fit, the back buffer has a format the read-back does not
// know, or the frame cannot be read.
bool DirectGraphics::ReadBackCapture(const CaptureTarget& target) {
  const UINT width = state_.presentParameters.BackBufferWidth;
  const UINT height = state_.presentParameters.BackBufferHeight;
  const D3DFORMAT format = state_.presentParameters.BackBufferFormat;
  const bool sixteenBit = format == D3DFMT_R5G6B5;
  if (!TargetFits(target, width, height) || !state_.captureTarget ||
      (!sixteenBit && format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8))
    return false;
  IDirect3DSurface9* source = nullptr;
  D3DLOCKED_RECT locked{};
  if (FAILED(LockCapturedFrame(&source, &locked))) return false;
  if (sixteenBit)
    ReadBackR5G6B5(static_cast<uint32_t*>(target.pixels), locked.Pitch / 2,
                   static_cast<const uint16_t*>(locked.pBits), int(width), int(height),
                   target.pitch / 4);
  else
    kReadBackKernels[state_.cpuLevel](target.pixels, locked.pBits, int(width), int(height),
                                      target.pitch, locked.Pitch);
  source->UnlockRect();
  return true;
}

// Closes the capture's scene and gives the device its own render target back.
void DirectGraphics::LeaveCaptureScene() {
  if (!state_.savedRenderTarget) return;
  state_.device->EndScene();
  state_.device->SetRenderTarget(0, state_.savedRenderTarget);
  ReleaseAndClear(state_.savedRenderTarget);
}

int DirectGraphics::EndCapture(CaptureTarget* target) {
  if (!target) return -1;
  if (GetCurrentThreadId() != state_.captureThread) return -2;
  LeaveCaptureScene();
  const bool readBack = ReadBackCapture(*target);
  // Only a lost device can give a later try another outcome: any other
  // refusal makes the caller's cancel answer -1, so that it stops retrying.
  if (!readBack) state_.captureRefused = CooperativeLevel() == D3D_OK;
  ReleaseCaptureObjects();
  ResetEvent(state_.inFrameEvent);
  ReleaseMutex(state_.deviceMutex);
  CurrentGraphicsHost().Sleep(0);
  return readBack ? 0 : -1;
}

void DirectGraphics::ReleaseCaptureObjects() {
  ReleaseAndClear(state_.readBackSurface);
  ReleaseAndClear(state_.readBackTexture);
  ReleaseAndClear(state_.captureTarget);
  ReleaseAndClear(state_.savedRenderTarget);
  state_.captureThread = 0;
}

int DirectGraphics::CancelCapture() {
  LeaveCaptureScene();
  ReleaseCaptureObjects();
  if (WaitForSingleObject(state_.inFrameEvent, 0) == WAIT_OBJECT_0) {
    ResetEvent(state_.inFrameEvent);
    ReleaseMutex(state_.deviceMutex);
  }
  const bool refused = state_.captureRefused;
  state_.captureRefused = 0;
  const bool presented = PresentAndRecover();
  return presented && !refused ? 0 : -1;
}
