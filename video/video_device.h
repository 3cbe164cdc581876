/*
 * Joins eight interfaces in one object and hands most calls to the part that does the work:
 * surfaces to surfaces_, drawing to blits_ and text_, layers to layers_ and setters_, capture to
 * capture_. Open and Update meet in pump_, which keeps the screen flags, while render_ is shared
 * by the pump's platform and the capture. The layers and surfaces come from outside and the other
 * parts are members built over them, so a layer made through one interface is the one that the
 * others work on.
 */
#pragma once
// The video device's root: its eight interfaces 4 bytes apart in service
// table order (+0 _IVideo ... +28 _IVideoCapture), over the module's layers
// and surfaces.
#include "plugin/video.h"
#include "video/frame_pump.h"
#include "video/layer_setters.h"
#include "video/render_thread.h"
#include "video/screen_capture.h"
#include "video/surface_blits.h"
#include "video/surface_store.h"
#include "video/text_renderer.h"
#include "video/video_layers.h"
#include "video/win32_frame_pump_platform.h"

// <windows.h> maps DrawText to DrawTextA; the slot keeps its own name.
#ifdef DrawText
#undef DrawText
#endif

// The order of the bases fixes the offset of each interface within the object. Moving a base, or
// putting one in between, would make callers that go by offset reach the wrong interface.
class VideoDevice final : public _IVideo,
                          public _ISurface,
                          public _ISurfaceRenderer,
                          public _ISurfaceAnimation,
                          public _IVideoLayer,
                          public _IVideoRenderer,
                          public _IVideoGroup,
                          public _IVideoCapture {
 public:
  // Members are built in the order of their declaration below, whatever the order of this list, so
  // a part must be declared after the ones it uses while it is built.
  VideoDevice(VideoLayers& layers, SurfaceStore& surfaces)
      : layers_(layers),
        surfaces_(surfaces),
        setters_(layers),
        blits_(surfaces),
        text_(surfaces),
        pump_(pumpPlatform_),
        render_(layers, surfaces, pump_),
        capture_(layers, surfaces, render_) {
    // The pump takes its platform and the render thread takes the pump, so the platform can be
    // given the render thread only now that all three exist.
    pumpPlatform_.Attach(render_);
  }
  // A copy's parts would still refer to the pump and render thread of the object it was copied
  // from.
  VideoDevice(const VideoDevice&) = delete;
  VideoDevice& operator=(const VideoDevice&) = delete;

  // Frees nothing; layers and surfaces are let go by Control(kVideoStop).
  int Destroy() override { return 0; }

  // _IVideo
  int Control(int code) override;

  // _ISurface
  int CreateSurface(_MEDIARESOURCE** out, int32_t width, int32_t height, uint32_t flags) override {
    return surfaces_.CreateSurface(out, width, height, flags);
  }
  int DestroySurface(_MEDIARESOURCE* surface) override { return surfaces_.DestroySurface(surface); }
  int Lock(_MEDIARESOURCE* surface, LockInfo** out, const SurfaceRect* rect, int mode) override {
    return surfaces_.Lock(surface, out, rect, mode);
  }
  // Takes the LockInfo that Lock gave out and not the surface, so the caller has to keep that
  // pointer until the lock is given back.
  int Unlock(LockInfo* info) override { return surfaces_.Unlock(info); }
  int GetSurfaceInfo(_MEDIARESOURCE* surface, uint32_t out[3]) override {
    return surfaces_.GetSurfaceInfo(surface, out);
  }
  int SetFont(_MEDIARESOURCE* surface, _IBaseFont* font) override { return surfaces_.SetFont(surface, font); }

  // _ISurfaceRenderer
  int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height,
           _MEDIARESOURCE* source, int32_t sourceX, int32_t sourceY, int32_t operation) override {
    return blits_.Blit(target, x, y, width, height, source, sourceX, sourceY, operation);
  }
  int StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y, float scaleX,
                  float scaleY) override {
    return blits_.StretchBlit(target, source, x, y, scaleX, scaleY);
  }
  // With kTextWide in the flags, text points to 16-bit code units in spite of its char type. With
  // kTextTypewriter the text is left pending and appears as later ticks draw it.
  int DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour, const SurfaceRect* rect,
               uint32_t flags) override {
    return text_.DrawText(surface, text, colour, rect, flags);
  }
  // Reached from two threads: the game sets speed and shadow here, and the render thread's
  // typewriter ticks are the same call with operation 1 and value -1. The text renderer's own
  // mutex keeps them apart.
  int TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value) override {
    return text_.TextControl(surface, operation, value);
  }
  int GetTextPending(_MEDIARESOURCE* surface, int32_t* shown) override {
    return text_.GetTextPending(surface, shown);
  }

  // _ISurfaceAnimation
  int GetFrameCount(_MEDIARESOURCE* surface, int32_t* out) override;
  int GetFrameInfo(_MEDIARESOURCE* surface, uint32_t index, uint32_t out[5]) override;
  int SetFrameOffset(_MEDIARESOURCE* surface, int32_t x, int32_t y) override;
  int DrawFrame(_MEDIARESOURCE* surface, uint32_t index, int32_t x, int32_t y) override;
  int SetLipSync(_MEDIARESOURCE* surface, int32_t what, int32_t on) override;
  int BindLipSync(_MEDIARESOURCE* surface, const LipSyncTable* table) override;
  // Goes to the store, which is also where the calls above look up the codec, and not to the codec
  // itself.
  int ReleaseAnimation(_MEDIARESOURCE* surface) override { return surfaces_.ReleaseAnimation(surface); }

  // _IVideoLayer
  int Open(uint32_t flags) override;
  // Refuses every call, but has to stay in the class because the interface has a slot for it.
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t number) override { return layers_.DeleteLayer(number); }
  int SwapLayers(uint32_t a, uint32_t b) override { return layers_.SwapLayers(a, b); }
  // The argument is ignored; the pump works from the flags that Open stored in it.
  int Update(int32_t) override { return pump_.Update(); }
  // Answers -1 until Open has got a device made, and -2 when the texture for the picture cannot be
  // made. In the second case no layer is left under the number.
  int CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name) override {
    return layers_.CreateLayer(number, shown, name);
  }
  int GetLayerInfoBySurface(_MEDIARESOURCE* shown, LayerInfo* out) override {
    return layers_.GetLayerInfoBySurface(shown, out);
  }
  int GetLayerInfoByName(const char* name, LayerInfo* out) override {
    return layers_.GetLayerInfoByName(name, out);
  }
  int GetLayerInfo(uint32_t number, LayerInfo* out) override { return layers_.GetLayerInfo(number, out); }
  // Only stores the three values, so it works before there is a device or a layer.
  int SetBrightness(int32_t level, uint32_t colour, uint32_t threshold) override {
    return layers_.SetBrightness(level, colour, threshold);
  }
  int SetClearFrame(int32_t flag) override { return layers_.SetClearFrame(flag); }

  // _IVideoRenderer
  int ShowLayer(uint32_t number, uint32_t flags) override { return setters_.ShowLayer(number, flags); }
  int SetSourceRect(uint32_t number, const SurfaceRect* rect) override {
    return setters_.SetSourceRect(number, rect);
  }
  int SetBlendMode(uint32_t number, int32_t mode) override { return setters_.SetBlendMode(number, mode); }
  int SetAlpha(uint32_t number, int32_t alpha) override { return setters_.SetAlpha(number, alpha); }
  // The colour is 0x00BBGGRR, so 0x000000FF is full red.
  int SetColour(uint32_t number, uint32_t colour) override { return setters_.SetColour(number, colour); }
  int SetTone(uint32_t number, uint32_t colour, int32_t ratio) override {
    return setters_.SetTone(number, colour, ratio);
  }
  int SetPosition(uint32_t number, float x, float y, float z) override {
    return setters_.SetPosition(number, x, y, z);
  }
  int SetRotation(uint32_t number, float pivotX, float pivotY, float pivotZ, float angleX, float angleY,
                  float angleZ) override {
    return setters_.SetRotation(number, pivotX, pivotY, pivotZ, angleX, angleY, angleZ);
  }
  // These are percentages and not factors: 100 leaves the size alone. A negative percentX is
  // refused, while a negative percentY means the same scale as x.
  int SetScale(uint32_t number, float pivotX, float pivotY, float pivotZ, float percentX,
               float percentY) override {
    return setters_.SetScale(number, pivotX, pivotY, pivotZ, percentX, percentY);
  }
  int SetSmoothing(uint32_t number, int32_t on) override { return setters_.SetSmoothing(number, on); }
  int AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode) override {
    return setters_.AttachExtend(number, call, mode);
  }

  // _IVideoGroup
  int AddChild(uint32_t parent, uint32_t child) override { return layers_.AddChild(parent, child); }
  // Answers 0 even when the child is not in that group, so the result does not tell whether
  // anything was removed.
  int RemoveChild(uint32_t parent, uint32_t child) override { return layers_.RemoveChild(parent, child); }
  int GetChildInfo(uint32_t parent, int32_t index, LayerInfo* out) override {
    return layers_.GetChildInfo(parent, index, out);
  }

  // _IVideoCapture
  int SelectForCaptureByName(const char* name, uint32_t flags) override {
    return capture_.SelectForCaptureByName(name, flags);
  }
  int SelectForCapture(uint32_t number, uint32_t flags) override {
    return capture_.SelectForCapture(number, flags);
  }
  int Capture(_MEDIARESOURCE* target, uint32_t flags) override { return capture_.Capture(target, flags); }

  // The window hook, on the main thread.
  void OnWindowMessage(uint32_t message, uint32_t wParam);

 private:
  // Both are references to objects owned elsewhere, which must outlive this one because most of
  // the parts below keep using them.
  VideoLayers& layers_;
  SurfaceStore& surfaces_;
  LayerSetters setters_;
  SurfaceBlits blits_;
  TextRenderer text_;
  // Declared ahead of the pump, which is built with it. It is tied to the render thread only in
  // the constructor's body.
  Win32FramePumpPlatform pumpPlatform_;
  FramePump pump_;
  // Being declared after the pump, it is also destroyed before it, so the pump it was given is
  // there for its whole life. The same holds between the capture and this thread.
  RenderThread render_;
  ScreenCapture capture_;
};
