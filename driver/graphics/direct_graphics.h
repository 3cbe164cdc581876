#pragma once
// The graphics device: Direct3D 9 start-up, the device on the main thread,
// frames, presenting, lost-device recovery, display modes, full screen and
// capture. It lives at driver root +0x004 and is 0x4b0 bytes, the last word
// being the texture manager's pointer.
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "driver/math/camera.h"
#include "plugin/directx.h"

class D3DTextureManager;

// The members from the safe-mode flag on, which the texture manager reads.
struct GraphicsState {
  uint32_t safeMode;  // 1: no A8R8G8B8 textures on the desktop's format
  HANDLE deviceMutex;
  HANDLE restoredEvent;  // manual reset; clear while a restore is wanted
  HANDLE inFrameEvent;   // manual reset; set while a frame holds the mutex
  int32_t cpuLevel;
  D3DCAPS9 caps;
  D3DVIEWPORT9 viewport;
  IDirect3D9* direct3d;
  IDirect3DDevice9* device;
  IDirect3DSurface9* savedRenderTarget;  // capture
  IDirect3DSurface9* captureTarget;
  IDirect3DSurface9* readBackSurface;
  IDirect3DTexture9* readBackTexture;
  IDirect3DVertexShader9* vertexShader;
  IDirect3DVertexDeclaration9* vertexDeclaration;
  D3DPRESENT_PARAMETERS presentParameters;
  Camera camera;
  int32_t blendMode;
  DWORD behaviourFlags;
  DWORD ownerThread;
  int32_t clearOnBegin;
  int32_t screenSized;  // the client area covered the screen at creation
  DWORD captureThread;
  int32_t captureRefused;  // EndCapture failed for good; the next cancel answers -1
  int32_t maskTexelBits;
  char displayDeviceName[32];     // DISPLAY_DEVICEA DeviceName of display 0
  char displayDeviceString[128];  // its DeviceString
  int32_t fullScreen;
  int32_t desktopWidth;
  int32_t desktopHeight;
  int32_t desktopBits;  // read at Initialize
  int32_t desktopRefresh;
  D3DFORMAT maskFormat;
};

class DirectGraphics : public _IDirectGraphics {
 public:
  DirectGraphics();

  int Destroy() override;
  int Initialize() override;
  int Shutdown() override;
  int HasDirect3D() override;
  int HasDevice() override;
  int CreateDevice(int unused) override;
  int SetDefaultStates(int unused) override;
  int SetWorldMatrix(const float* matrix) override;
  int SetDiffuseColor(const float* rgba) override;
  int SetAddColor(const float* rgba) override;
  int SetBrightness(int level, uint32_t colour) override;
  int SetBlendMode(int mode) override;
  int SetLinearFilter(int flag) override;
  int ScreenToWorld(float* point) override;
  int WorldToScreen(float* point) override;
  int MatrixIdentity(float* out) override;
  int MatrixCombine(float* out, const float* a, const float* b, const float* c) override;
  int MatrixTranslation(float* out, float x, float y, float z) override;
  int MatrixRotation(float* out, float px, float py, float pz, float ax, float ay,
                     float az) override;
  int MatrixScaling(float* out, float x, float y, float z, float percent) override;
  int SetClearOnBegin(int flag) override;
  int BeginFrame() override;
  int EndFrame() override;
  int PresentFrame() override;
  int BeginCapture() override;
  int EndCapture(CaptureTarget* target) override;
  int CancelCapture() override;
  int Repaint() override;
  int RestoreDevice() override;
  int SetFullScreen(int flag) override;
  int GetFullScreen(int* out) override;
  int IsScreenSized() override;
  int GetEyePosition(float* out) override;
  int GetDeviceInfo(DisplayDeviceInfo* info) override;

  // The adapter's answers about the device. Tests stand in other devices.
  virtual HRESULT ReadDeviceCaps(D3DCAPS9* caps);
  virtual HRESULT CheckTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT format);
  // The screen's bits per pixel.
  virtual int ReadDesktopBits();
  // ChangeDisplaySettingsA.
  virtual LONG ChangeDisplayMode(DEVMODEA* mode, DWORD flags);
  // The device's own answers: Reset with the present parameters,
  // TestCooperativeLevel, and the captured frame fetched and locked for
  // reading (the system-memory copy, or the lockable capture target).
  virtual HRESULT ResetDevice();
  virtual HRESULT CooperativeLevel();
  virtual HRESULT LockCapturedFrame(IDirect3DSurface9** source, D3DLOCKED_RECT* locked);

  GraphicsState& State() { return state_; }
  _ID3DTexture* TextureManager() const;

  // The adapter format against which texture formats are checked: that of a
  // 32-bit or of a 16-bit desktop.
  D3DFORMAT DesktopAdapterFormat() const;

 private:
  int ColourDepthCheck();
  void ChangeMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags);
  bool ReadBackCapture(const CaptureTarget& target);
  void LeaveCaptureScene();
  bool LoadVertexShader();
  bool PresentAndRecover();
  void ClearAndPresent();
  void ReleaseCaptureObjects();
  void EndFrameLock();

  HMODULE d3d9_;
  GraphicsState state_;
  // Unused words that keep the texture manager pointer at the contract's place.
  uint8_t reserved_[kDirectXGraphicsSize - 2 * sizeof(void*) - sizeof(HMODULE) -
                    sizeof(GraphicsState)];
  D3DTextureManager* textureManager_;
};

// Waits until `restored` is set or the program is ending. The quit signal
// has no handle here, so the wait looks at it between short waits; a render
// thread that waits for a restore thus never outlives the program.
void WaitUntilRestoredOrEnding(HANDLE restored);

// The driver library's module handle ("dxbridge.dll"), or this executable's
// when the graphics device is linked into a program.
HMODULE DriverModule();
