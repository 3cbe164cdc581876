/*
 * Brings up Direct3D 9, keeps one windowed device with its frame cycle, and recovers it when a
 * present fails. Initialize loads the library and reads the adapter's abilities; CreateDevice then
 * builds the device, its mutex and events, the shader, the camera and the texture manager;
 * Shutdown takes all of it down. BeginFrame takes the device mutex, and EndFrame or PresentFrame
 * gives it back, with inFrameEvent marking that a frame holds it. A failed present in
 * PresentAndRecover clears restoredEvent, and the reset then runs only on the thread that created
 * the device while other threads wait for that event.
 */
#include "driver/graphics/direct_graphics.h"
#include "driver/graphics/directx_version_registry.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "driver/graphics/brightness.h"
#include "driver/graphics/graphics_host.h"
#include "driver/graphics/texture_manager.h"
#include "driver/graphics/vertex_shader.h"
#include "driver/kernels/block_copy.h"
#include "driver/kernels/cpu_level.h"
#include "driver/math/matrix_routines.h"

namespace {

constexpr char kErrorTitle[] = "[QX-14] Video Device Error!!";
constexpr char kInformationTitle[] = "[QX-14] Video Device Information";
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000;
// Frames may come from a thread other than the device's owner, so both variants ask Direct3D to
// serialise its own calls.
constexpr DWORD kHardwareVertices = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
constexpr DWORD kSoftwareVertices = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
static_assert(kHardwareVertices == 0x44 && kSoftwareVertices == 0x24);

// One stream of 24-byte vertices: position in bytes 0 to 11, colour in 12 to 15, texture
// coordinates in 16 to 23. Code that fills vertex buffers must keep this layout.
const D3DVERTEXELEMENT9 kVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// Clearing the pointer makes a second call harmless and lets later null tests see that the object
// is gone.
template <typename T>
void ReleaseAndClear(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

void CloseAndClear(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

// A formatted message whose buffer is sized from the bytes it needs (the
// Shift-JIS texts take two bytes for most characters).
std::vector<char> FormatMessageText(const char* format, const char* argument) {
  // The first call only counts the bytes, without the terminator, hence the + 1 below. An encoding
  // error or an empty result gives a single '\0', so data() is still a valid string.
  const int length = std::snprintf(nullptr, 0, format, argument);
  std::vector<char> text(length > 0 ? size_t(length) + 1 : 1, '\0');
  if (length > 0) std::snprintf(text.data(), text.size(), format, argument);
  return text;
}

}  // namespace

// GetModuleHandleA adds no reference, so callers must not free the handle.
HMODULE DriverModule() {
  HMODULE module = GetModuleHandleA("dxbridge.dll");
  return module ? module : GetModuleHandleA(nullptr);
}

// Value-initialising state_ makes every pointer and handle null, which the release helpers and the
// HasDirect3D and HasDevice tests rely on before anything is created.
DirectGraphics::DirectGraphics() : d3d9_(nullptr), state_{}, reserved_{}, textureManager_(nullptr) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  // Callers find the texture manager by a fixed offset, so a change in the size of the state must
  // be balanced by reserved_, or the build stops here.
  static_assert(offsetof(DirectGraphics, textureManager_) ==
                kDirectXTextureManagerOffset - kDirectXGraphicsOffset);
#pragma GCC diagnostic pop
  const CpuFeatures cpu = DetectCpuFeatures();
  // Kept because the capture code uses it as the index into its read-back kernels.
  state_.cpuLevel = cpu.level;
  SelectMatrixRoutines(cpu.sse);
  SelectBlockCopy(cpu.level);
}

int DirectGraphics::Destroy() { return 0; }

HRESULT DirectGraphics::ReadDeviceCaps(D3DCAPS9* caps) {
  return state_.direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
}

HRESULT DirectGraphics::CheckTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT format) {
  return state_.direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapterFormat, 0,
                                            D3DRTYPE_TEXTURE, format);
}

int DirectGraphics::ReadDesktopBits() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

// Every depth other than 32 is treated as a 16-bit desktop, 24 included.
D3DFORMAT DirectGraphics::DesktopAdapterFormat() const {
  return state_.desktopBits == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
}

_ID3DTexture* DirectGraphics::TextureManager() const { return textureManager_; }

// Answers -1 when the library, its entry point or a HAL device is missing, and -2 when the colour
// depth check refuses.
int DirectGraphics::Initialize() {
  d3d9_ = LoadLibraryA("d3d9.dll");
  if (!d3d9_) return -1;
  using CreateFunction = IDirect3D9*(WINAPI*)(UINT);
  auto create = reinterpret_cast<CreateFunction>(
      reinterpret_cast<void*>(GetProcAddress(d3d9_, "Direct3DCreate9")));
  if (!create) return -1;
  state_.direct3d = create(D3D_SDK_VERSION);
  if (!state_.direct3d) return -1;

  state_.desktopBits = ReadDesktopBits();
  DISPLAY_DEVICEA display{};
  // EnumDisplayDevicesA needs the structure's size filled in before the call.
  display.cb = sizeof display;
  if (EnumDisplayDevicesA(nullptr, 0, &display, 0)) {
    static_assert(sizeof state_.displayDeviceName == sizeof display.DeviceName);
    static_assert(sizeof state_.displayDeviceString == sizeof display.DeviceString);
    std::memcpy(state_.displayDeviceName, display.DeviceName, sizeof display.DeviceName);
    std::memcpy(state_.displayDeviceString, display.DeviceString, sizeof display.DeviceString);
    // Both names are used as C strings later, so the last byte is forced to end them even if the
    // source filled its array.
    state_.displayDeviceName[sizeof state_.displayDeviceName - 1] = '\0';
    state_.displayDeviceString[sizeof state_.displayDeviceString - 1] = '\0';
  }

  int result = 0;
  if (FAILED(ReadDeviceCaps(&state_.caps))) {
    MessageBoxA(nullptr, "ビデオデバイスに、HAL が見つかりませんでした。", kErrorTitle,
                MB_TOPMOST | MB_ICONERROR);
    result = -1;
  } else {
    const bool fewStages = state_.caps.MaxTextureBlendStages < 2;
    const bool noAlphaTextures = FAILED(CheckTextureFormat(DesktopAdapterFormat(), D3DFMT_A8R8G8B8));
    // Either shortage shows the message, but the safe-mode flag below follows the texture check
    // alone.
    if (fewStages || noAlphaTextures) {
      const std::vector<char> text = FormatMessageText(
          "\nビデオデバイス: %s\n\nこのビデオデバイスは、セーフモードで実行されます。\n"
          "セーフモードでは以下の機能が制限される可能性があります。\n\n"
          "    ・グラフィックの減色\n    ・グラフィック演出・効果の一部省略\n",
          state_.displayDeviceString);
      MessageBoxA(nullptr, text.data(), kInformationTitle, MB_TOPMOST | MB_ICONINFORMATION);
    }
    state_.safeMode = noAlphaTextures ? 1 : 0;
    if (ColourDepthCheck() != 0) result = -2;
  }
  // With the interface gone, HasDirect3D answers -1 and CreateDevice refuses. The library stays
  // loaded until Shutdown.
  if (result != 0) ReleaseAndClear(state_.direct3d);
  return result;
}

// The order matters: the texture manager and capture surfaces go before the device, the device
// before the Direct3D interface, and d3d9.dll last of these, since the Release code lives in it.
int DirectGraphics::Shutdown() {
  SetFullScreen(0);
  delete textureManager_;
  textureManager_ = nullptr;
  ReleaseCaptureObjects();
  ReleaseAndClear(state_.vertexShader);
  ReleaseAndClear(state_.vertexDeclaration);
  ReleaseAndClear(state_.device);
  ReleaseAndClear(state_.direct3d);
  if (d3d9_) FreeLibrary(d3d9_);
  d3d9_ = nullptr;
  CloseAndClear(state_.inFrameEvent);
  CloseAndClear(state_.restoredEvent);
  CloseAndClear(state_.deviceMutex);
  return 0;
}

// 0 means present and -1 absent, so the result must not be read as a boolean; HasDevice answers
// the same way.
int DirectGraphics::HasDirect3D() { return state_.direct3d ? 0 : -1; }

int DirectGraphics::HasDevice() { return state_.device ? 0 : -1; }

// The resource holds compiled shader tokens that are passed on as they are. Its memory belongs to
// the module and needs no release. The declaration is only created once the shader has succeeded.
bool DirectGraphics::LoadVertexShader() {
  HMODULE module = DriverModule();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(kVertexShaderResourceId),
                                 MAKEINTRESOURCEA(kVertexShaderResourceType));
  if (!resource) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  const void* tokens = loaded ? LockResource(loaded) : nullptr;
  if (!tokens) return false;
  return SUCCEEDED(state_.device->CreateVertexShader(static_cast<const DWORD*>(tokens),
                                                     &state_.vertexShader)) &&
         SUCCEEDED(state_.device->CreateVertexDeclaration(kVertexElements,
                                                          &state_.vertexDeclaration));
}

// Must run on the thread that is to own the device, because its id is recorded for RestoreDevice.
// A missing window or an empty client area, as when minimised, answers -1 before anything is
// changed, so the call can be repeated later.
int DirectGraphics::CreateDevice(int) {
  if (!state_.direct3d) return -1;
  // A second request (the video device asks again when it finds no device
  // ready) keeps the device it already has.
  if (state_.device) return 0;
  HWND window = CurrentGraphicsHost().Window();
  RECT client{};
  if (!window || !GetClientRect(window, &client) || client.right == 0 || client.bottom == 0)
    return -1;

  // Reaching the screen's size in one direction is enough: a 1920×1040 client area on a 1920×1080
  // screen counts.
  state_.screenSized = client.right >= GetSystemMetrics(SM_CXSCREEN) ||
                       client.bottom >= GetSystemMetrics(SM_CYSCREEN);
  if (state_.screenSized) {
    RECT outer{};
    POINT origin{0, 0};
    GetWindowRect(window, &outer);
    ClientToScreen(window, &origin);
    // Shifts the window by its frame so that the client area starts at the screen's corner. With
    // the window's left edge at 100 and the client's at 108, x becomes -8 and the client lands on
    // 0.
    SetWindowPos(window, HWND_TOPMOST, outer.left - origin.x, outer.top - origin.y, 0, 0,
                 SWP_NOSIZE);
  }

  D3DDISPLAYMODE mode{};
  state_.direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
  D3DPRESENT_PARAMETERS& pp = state_.presentParameters;
  pp = {};
  pp.BackBufferWidth = client.right;
  pp.BackBufferHeight = client.bottom;
  pp.BackBufferFormat = mode.Format;
  pp.BackBufferCount = 1;
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  // Copying keeps the back buffer's contents after a present, which Repaint needs to show the last
  // frame again. This effect allows just one back buffer.
  pp.SwapEffect = D3DSWAPEFFECT_COPY;
  pp.hDeviceWindow = window;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = FALSE;
  pp.Flags = 0;
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

  HRESULT created = E_FAIL;
  // Shader versions are packed with the major and minor numbers in the low two bytes, so this asks
  // for more than 1.0; version 1.1 is 0xFFFE0101.
  if ((state_.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) &&
      state_.caps.VertexShaderVersion > 0xFFFE0100) {
    state_.behaviourFlags = kHardwareVertices;
    created = state_.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            kHardwareVertices, &pp, &state_.device);
  }
  // created starts as E_FAIL, so this branch serves both an adapter without the hardware path and
  // a hardware attempt that failed.
  if (FAILED(created)) {
    state_.behaviourFlags = kSoftwareVertices;
    created = state_.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            kSoftwareVertices, &pp, &state_.device);
  }
  if (FAILED(created)) {
    state_.device = nullptr;
    MessageBoxA(window, "ビデオデバイスの初期化に失敗しました。", kErrorTitle,
                MB_TOPMOST | MB_ICONERROR);
    CurrentGraphicsHost().RaiseQuit();
    return -1;
  }

  state_.clearOnBegin = 1;
  state_.ownerThread = GetCurrentThreadId();
  // The mutex starts unowned, restoredEvent starts set because no restore is wanted yet, and
  // inFrameEvent starts clear because no frame is open.
  state_.deviceMutex = CreateMutexA(nullptr, FALSE, nullptr);
  state_.restoredEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  state_.inFrameEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);

  // Prefers 8 bits per mask texel; both fallbacks take 16, so maskTexelBits is the same for
  // either. The last one is taken without asking the adapter.
  if (SUCCEEDED(CheckTextureFormat(pp.BackBufferFormat, D3DFMT_A8))) {
    state_.maskFormat = D3DFMT_A8;
    state_.maskTexelBits = 8;
  } else {
    state_.maskFormat =
        SUCCEEDED(CheckTextureFormat(pp.BackBufferFormat, D3DFMT_A8L8)) ? D3DFMT_A8L8 : D3DFMT_A4R4G4B4;
    state_.maskTexelBits = 16;
  }

  LoadVertexShader();
  // The camera is built from the viewport, so the viewport has to be read first.
  state_.device->GetViewport(&state_.viewport);
  SetUpCamera(&state_.camera, client.right, client.bottom,
              {state_.viewport.X, state_.viewport.Y, state_.viewport.Width, state_.viewport.Height});
  // The manager receives this object, so it is made after the device and mask format are settled.
  // A failed allocation leaves the pointer null instead of throwing.
  textureManager_ = new (std::nothrow) D3DTextureManager(this);

  // One round for each back buffer and one for the front: two rounds with the single back buffer
  // set above. Validating the window then drops its pending paint request.
  for (UINT i = 0; i < pp.BackBufferCount + 1; ++i) ClearAndPresent();
  ValidateRect(window, nullptr);
  return 0;
}

void DirectGraphics::ClearAndPresent() {
  state_.device->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
  state_.device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Needs the shader, declaration and camera from CreateDevice. A device Reset puts these states
// back to Direct3D's defaults, so they have to be set anew after one.
int DirectGraphics::SetDefaultStates(int) {
  IDirect3DDevice9* d = state_.device;
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  d->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  for (DWORD sampler = 0; sampler < 2; ++sampler) {
    // Clamping keeps filtered edges from picking up texels from the opposite side of the texture.
    d->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Stage 1 is switched off, but its arguments are prepared, so only its operations need changing
  // to bring in a second texture.
  d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  d->SetVertexShader(state_.vertexShader);
  d->SetVertexDeclaration(state_.vertexDeclaration);
  // Four registers of four floats each: the whole 16-float matrix, read from _11 onwards.
  d->SetVertexShaderConstantF(kShaderViewProjection, &state_.camera.viewProjection._11, 4);
  return 0;
}

// The matrix must hold 16 floats, as four registers are read; the colour setters below read one
// register, so four floats.
int DirectGraphics::SetWorldMatrix(const float* matrix) {
  state_.device->SetVertexShaderConstantF(kShaderWorld, matrix, 4);
  return 0;
}

int DirectGraphics::SetDiffuseColor(const float* rgba) {
  state_.device->SetVertexShaderConstantF(kShaderDiffuse, rgba, 1);
  return 0;
}

int DirectGraphics::SetAddColor(const float* rgba) {
  state_.device->SetVertexShaderConstantF(kShaderAddColour, rgba, 1);
  return 0;
}

// Level 50 gives rgb 0 and w 0.5; level 150 with colour 0x000000FF gives red about 0.5 and w 0.5.
int DirectGraphics::SetBrightness(int level, uint32_t colour) {
  const std::array<float, 4> constant = BrightnessConstant(level, colour);
  state_.device->SetVertexShaderConstantF(kShaderBrightness, constant.data(), 1);
  return 0;
}

// Only records the mode; no device state changes here.
int DirectGraphics::SetBlendMode(int mode) {
  state_.blendMode = mode;
  return 0;
}

int DirectGraphics::SetLinearFilter(int flag) {
  const DWORD filter = flag ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  for (DWORD sampler = 0; sampler < 2; ++sampler) {
    state_.device->SetSamplerState(sampler, D3DSAMP_MINFILTER, filter);
    state_.device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, filter);
  }
  return 0;
}

// With 0, BeginFrame leaves the earlier picture in the back buffer and the new frame draws over
// it.
int DirectGraphics::SetClearOnBegin(int flag) {
  state_.clearOnBegin = flag;
  return 0;
}

// The mutex stays held after the return. A Windows mutex belongs to its thread, so the same thread
// must end the frame.
int DirectGraphics::BeginFrame() {
  WaitForSingleObject(state_.deviceMutex, INFINITE);
  SetEvent(state_.inFrameEvent);
  if (state_.clearOnBegin)
    state_.device->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
  state_.device->BeginScene();
  return 0;
}

// -2 reports a failed present, but no restore is requested here; PresentFrame does that. The lock
// is given back in either case.
int DirectGraphics::EndFrame() {
  state_.device->EndScene();
  HRESULT presented = S_OK;
  // A destroyed window skips the present and counts as success, since presented starts as S_OK.
  if (IsWindow(state_.presentParameters.hDeviceWindow))
    presented = state_.device->Present(nullptr, nullptr, nullptr, nullptr);
  EndFrameLock();
  return FAILED(presented) ? -2 : 0;
}

void DirectGraphics::EndFrameLock() {
  // The event is cleared while the mutex is still held. In the other order, another thread could
  // begin a frame in between and lose its mark.
  ResetEvent(state_.inFrameEvent);
  ReleaseMutex(state_.deviceMutex);
  CurrentGraphicsHost().Sleep(0);
}

void WaitUntilRestoredOrEnding(HANDLE restored) {
  GraphicsHost& host = CurrentGraphicsHost();
  // A timeout goes round again, so the program's end is looked for about every 10 ms.
  while (WaitForSingleObject(restored, 10) != WAIT_OBJECT_0 && !host.IsEnding()) {
  }
}

// Presents; when that fails, asks the device-owner thread for a restore and
// waits until it is done or the program ends.
bool DirectGraphics::PresentAndRecover() {
  GraphicsHost& host = CurrentGraphicsHost();
  // The only case that answers false: the program is ending or the window is gone.
  if (host.IsEnding() || !IsWindow(state_.presentParameters.hDeviceWindow)) return false;
  if (SUCCEEDED(state_.device->Present(nullptr, nullptr, nullptr, nullptr))) return true;
  // RestoreDevice does nothing while this event is set, so it has to be cleared first.
  ResetEvent(state_.restoredEvent);
  // On the owner thread this resets the device at once. On another thread it answers -2, and the
  // wait below lasts until the owner calls RestoreDevice.
  RestoreDevice();
  WaitUntilRestoredOrEnding(state_.restoredEvent);
  // True means that the caller may go on, not that this frame reached the screen.
  return true;
}

int DirectGraphics::PresentFrame() {
  // A zero timeout only tests the event. An open frame's lock must go before presenting, or the
  // owner thread would block on the mutex in RestoreDevice while this thread waits for the
  // restore.
  if (WaitForSingleObject(state_.inFrameEvent, 0) == WAIT_OBJECT_0) {
    ResetEvent(state_.inFrameEvent);
    ReleaseMutex(state_.deviceMutex);
  }
  return PresentAndRecover() ? 0 : -1;
}

// Shows the last back buffer again. Taking the mutex keeps it from presenting a picture that
// another thread is still drawing.
int DirectGraphics::Repaint() {
  if (!state_.device) return 0;
  WaitForSingleObject(state_.deviceMutex, INFINITE);
  HWND window = state_.presentParameters.hDeviceWindow;
  if (!CurrentGraphicsHost().IsEnding() && IsWindow(window)) {
    state_.device->Present(nullptr, nullptr, nullptr, nullptr);
    ValidateRect(window, nullptr);
  }
  ReleaseMutex(state_.deviceMutex);
  return 0;
}

// Answers 0 when restored or when nothing was wanted, -2 on a thread other than the owner, and -3
// when the reset fails. Direct3D 9 requires Reset on the thread that created the device.
int DirectGraphics::RestoreDevice() {
  if (!state_.device) return 0;
  WaitForSingleObject(state_.deviceMutex, INFINITE);
  if (GetCurrentThreadId() != state_.ownerThread) {
    ReleaseMutex(state_.deviceMutex);
    return -2;
  }
  if (WaitForSingleObject(state_.restoredEvent, 0) != WAIT_OBJECT_0) {
    GraphicsHost& host = CurrentGraphicsHost();
    if (IsWindow(state_.presentParameters.hDeviceWindow) && !host.IsEnding()) {
      host.Sleep(100);
      if (FAILED(ResetDevice())) {
        // restoredEvent stays clear here, so a later call tries the reset again.
        ReleaseMutex(state_.deviceMutex);
        return -3;
      }
      ClearAndPresent();
    }
    // Set even when the reset was skipped for a closing program or a missing window, so that
    // waiting threads wake up.
    SetEvent(state_.restoredEvent);
  }
  ReleaseMutex(state_.deviceMutex);
  return 0;
}

// -1 means a null pointer or an unreadable DirectX registry key; in the second case the other
// fields are already filled in. Before CreateDevice the behaviour flags are 0, so only the base
// capability is reported.
int DirectGraphics::GetDeviceInfo(DisplayDeviceInfo* info) {
  if (!info) return -1;
  std::memset(info, 0, sizeof *info);
  // The description field is wider than DeviceString: copy the string, not
  // what follows it.
  std::memcpy(info->description, state_.displayDeviceString, sizeof state_.displayDeviceString);
  info->one = 1;
  info->capabilities = kDisplayDeviceBase;
  if (state_.behaviourFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
    info->capabilities |= kDisplayDeviceHardwareVertices;
  if (state_.behaviourFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
    info->capabilities |= kDisplayDeviceSoftwareVertices;
  return ReadDirectXVersion(info->directXVersion) ? 0 : -1;
}
