/*
 * Stands in for the texture and graphics drivers, so that code under test can run without a
 * display device. Calls of interest are counted or appended to public vectors, which a test reads
 * afterwards or clears between steps, while most others just return a fixed code. Two switches,
 * failNext and createDeviceResult, let a test choose a failure. Texture records are really
 * allocated and freed, so the live count shows whether creation and destruction balance.
 */
#pragma once
// A texture manager that records what the video device asks of it, and a
// graphics device that answers the few calls the layer operations make.
#include <atomic>
#include <cstring>
#include <vector>

#include "plugin/directx.h"
#include "plugin/surface.h"

namespace videotest {

// One entry per CreateTexture call, failed ones included; format holds the flags argument as it
// was passed.
struct TextureCall {
  int width;
  int height;
  uint32_t format;
};

class RecordingTextures final : public _ID3DTexture {
 public:
  int Destroy() override { return 0; }
  int CreateTexture(TextureRecord** out, int width, int height, uint32_t flags) override {
    created.push_back({width, height, flags});
    // The failure applies to a single call: the switch is cleared before returning, the output
    // pointer stays untouched and live does not rise.
    if (failNext) {
      failNext = false;
      return -2;
    }
    *out = new TextureRecord{};
    (*out)->tag = kTextureRecordTag;
    ++live;
    return 0;
  }
  int CreateMask(TextureRecord*) override { return 0; }
  int ReleaseMask(TextureRecord*) override { return 0; }
  int EnableMask(TextureRecord*, int) override { return 0; }
  // The argument may be a record or a view, told apart by the tag in the first four bytes. A
  // matching record is deleted here and must not be used again; null or another tag is only
  // logged.
  int DestroyTexture(void* recordOrView) override {
    destroyed.push_back(recordOrView);
    if (recordOrView && *static_cast<uint32_t*>(recordOrView) == kTextureRecordTag) {
      delete static_cast<TextureRecord*>(recordOrView);
      --live;
    }
    return 0;
  }
  int CreateView(TextureRecord*, const float*, TextureView**) override { return -1; }
  int Upload(TextureRecord*, const tagBITMAPINFOHEADER*, const void*, const tagRECT* rect) override {
    // A null rectangle is logged as four zeros, so a test can tell it from an upload with given
    // edges.
    SurfaceRect copy{};
    if (rect) std::memcpy(&copy, rect, sizeof copy);  // a RECT's four edges
    uploads.push_back(copy);
    return 0;
  }
  int UploadMask(TextureRecord*, const uint8_t*, int, int, int, int) override { return 0; }
  int Draw(TextureRecord*, TextureView*) override { ++draws; return 0; }
  int CheckFormat(uint32_t) override { return 0; }

  std::vector<TextureCall> created;
  std::vector<SurfaceRect> uploads;
  // Atomic, as is the frame counter, so a test may read it while another thread draws; the vectors
  // have no such protection.
  std::atomic<int> draws{0};
  std::vector<void*> destroyed;
  int live = 0;
  bool failNext = false;
};

// Only the calls the layer operations and the window hook make answer
// anything; the others are not reached.
class FakeGraphics final : public _IDirectGraphics {
 public:
  int Destroy() override { return 0; }
  int Initialize() override { return 0; }
  int Shutdown() override { return 0; }
  int HasDirect3D() override { return 0; }
  int HasDevice() override { return 0; }
  int CreateDevice(int) override { ++devicesCreated; return createDeviceResult; }
  int SetDefaultStates(int) override { return 0; }
  int SetWorldMatrix(const float*) override { return 0; }
  int SetDiffuseColor(const float*) override { return 0; }
  int SetAddColor(const float*) override { return 0; }
  int SetBrightness(int, uint32_t) override { return 0; }
  int SetBlendMode(int) override { return 0; }
  int SetLinearFilter(int) override { return 0; }
  int ScreenToWorld(float*) override { return 0; }
  int WorldToScreen(float*) override { return 0; }
  int MatrixIdentity(float*) override { return 0; }
  // Row-major products, a applied first.
  int MatrixCombine(float* out, const float* a, const float* b, const float* c) override {
    // The product builds up in a local matrix that starts as the identity and is copied out last,
    // so the output may be the same array as an input.
    float m[16];
    // In a 4x4 array stored in 16 floats, the diagonal sits at indices 0, 5, 10 and 15, the
    // multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    for (const float* factor : {a, b, c}) {
      // A null factor counts as the identity, which allows fewer than three matrices to be
      // combined.
      if (!factor) continue;
      float product[16];
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
          float sum = 0.0f;
          for (int j = 0; j < 4; ++j) sum += m[r * 4 + j] * factor[j * 4 + k];
          product[r * 4 + k] = sum;
        }
      std::memcpy(m, product, sizeof m);
    }
    std::memcpy(out, m, sizeof m);
    return 0;
  }
  int MatrixTranslation(float* out, float x, float y, float z) override {
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    // The offset goes in the last row, matching the row-major order in which MatrixCombine applies
    // its first factor first.
    out[12] = x, out[13] = y, out[14] = z;
    ++translations;
    return 0;
  }
  // Hands back the identity instead of a rotation. Tests judge the pivot and Z angle recorded
  // here, not the matrix.
  int MatrixRotation(float* out, float px, float py, float, float, float, float az) override {
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    rotationPivots.push_back({px, py, az});
    return 0;
  }
  // Leaves the output array unwritten, so callers must not read a scaling matrix from this fake.
  int MatrixScaling(float*, float, float, float, float) override { return 0; }
  int SetClearOnBegin(int) override { return 0; }
  int BeginFrame() override { return 0; }
  int EndFrame() override { ++frames; return 0; }
  int PresentFrame() override { return 0; }
  int BeginCapture() override { return 0; }
  int EndCapture(CaptureTarget*) override { return -1; }
  int CancelCapture() override { return 0; }
  int Repaint() override { ++repaints; return 0; }
  int RestoreDevice() override { return 0; }
  int SetFullScreen(int) override { return 0; }
  int GetFullScreen(int*) override { return 0; }
  int IsScreenSized() override { return 0; }
  // Supplies the eye used by the perspective correction; a test can read the same array to work
  // out its expected angle.
  int GetEyePosition(float* out) override {
    std::memcpy(out, eye, sizeof eye);
    return 0;
  }
  int GetDeviceInfo(DisplayDeviceInfo*) override { return -1; }

  int createDeviceResult = 0;
  int devicesCreated = 0;
  int translations = 0;
  int repaints = 0;
  std::atomic<int> frames{0};
  float eye[3] = {400.0f, 300.0f, 724.26f};
  struct Pivot {
    float x, y, angleZ;
  };
  std::vector<Pivot> rotationPivots;  // screen pivots MatrixRotation was given
};

}  // namespace videotest
