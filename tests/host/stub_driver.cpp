// A driver whose graphics part has a Direct3D object unless the environment
// variable STUB_NO_DIRECT3D is set; it logs its start and stop calls.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "plugin/directx.h"
#include "plugin/module_entry.h"
#include "tests/host/spy_log.h"

namespace {

// Nearly all drawing and device calls answer -1, so a host sees a driver that can be loaded and
// started but draws nothing. The few that answer 0 are those with a fixed or logged result.
class StubGraphics final : public _IDirectGraphics {
 public:
  int Destroy() override { return 0; }
  int Initialize() override { return 0; }
  int Shutdown() override { return 0; }
  // Read from the environment on each call, so the answer follows the variable as it is at that
  // moment. Only its presence counts, not its value: set gives -1, unset gives 0.
  int HasDirect3D() override { return std::getenv("STUB_NO_DIRECT3D") ? -1 : 0; }
  int HasDevice() override { return -1; }
  int CreateDevice(int) override { return -1; }
  int SetDefaultStates(int) override { return -1; }
  int SetWorldMatrix(const float*) override { return -1; }
  int SetDiffuseColor(const float*) override { return -1; }
  int SetAddColor(const float*) override { return -1; }
  int SetBrightness(int, uint32_t) override { return -1; }
  int SetBlendMode(int) override { return -1; }
  int SetLinearFilter(int) override { return -1; }
  int ScreenToWorld(float*) override { return -1; }
  int WorldToScreen(float*) override { return -1; }
  int MatrixIdentity(float*) override { return -1; }
  int MatrixCombine(float*, const float*, const float*, const float*) override { return -1; }
  int MatrixTranslation(float*, float, float, float) override { return -1; }
  int MatrixRotation(float*, float, float, float, float, float, float) override { return -1; }
  int MatrixScaling(float*, float, float, float, float) override { return -1; }
  int SetClearOnBegin(int) override { return -1; }
  int BeginFrame() override { return -1; }
  int EndFrame() override { return -1; }
  int PresentFrame() override { return -1; }
  int BeginCapture() override { return -1; }
  int EndCapture(CaptureTarget*) override { return -1; }
  int CancelCapture() override { return -1; }
  int Repaint() override { return -1; }
  int RestoreDevice() override { return 0; }
  int SetFullScreen(int flag) override { SpyLog("driver SetFullScreen %d", flag); return 0; }
  // Leaves *out unwritten, so a caller must check the answer before it reads the value.
  int GetFullScreen(int* out) override { return -1; }
  int IsScreenSized() override { return 0; }
  int GetEyePosition(float*) override { return -1; }
  // Fills in the description alone, five bytes with the closing NUL; other fields of the record
  // keep what the caller had there.
  int GetDeviceInfo(DisplayDeviceInfo* info) override {
    if (!info) return -1;
    std::strcpy(info->description, "stub");
    return 0;
  }
};

struct StubRoot final : public _IDirectX {
  int Destroy() override { return 0; }
  int Initialize() override { SpyLog("driver Initialize"); return 0; }
  int Shutdown() override { SpyLog("driver Shutdown"); return 0; }
  int RestoreDevice() override { return 0; }
  // The offset comes from the table pointer that precedes it in a 32-bit build. A field declared
  // before this one would move it and break those readers.
  StubGraphics graphics;  // at +4, as the root's users read it
};

// The root and the graphics part inside it share one static object, so both addresses hold until
// the module is unloaded.
void* CreateRoot() {
  static StubRoot root;
  return &root;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  return PluginEntry(module, reason, &CreateRoot, RootFailure::Ignore);
}
