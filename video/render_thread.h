#pragma once
// The render thread: on each render request it takes the snapshot of the
// visible layers under the layer-list lock (deriving their transforms and
// uploading dirty rectangles), lets the game thread go on, then draws and
// presents the copies through the driver and measures its own rate.
#include <atomic>
#include <vector>

#include "video/frame_pump.h"
#include "video/screen_settings.h"
#include "video/surface_store.h"
#include "video/video_layers.h"

class RenderThread {
 public:
  RenderThread(VideoLayers& layers, SurfaceStore& surfaces, FramePump& pump);
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;
  ~RenderThread();

  // Control(-1) and (-2), on the main thread. Stop lets a game thread that
  // waits for a snapshot go on, and frees the last snapshot.
  void Start();
  void Stop();

  // The frame pump's handshake.
  void WaitPresent();
  void RequestFrame();
  void WaitSnapshot();

  // Capture holds the present event reset while it draws; under the
  // layer-list lock the render thread is not between reset and present
  // unless it is drawing a snapshot it has taken.
  void BeginCapture();
  void EndCapture();

  // The scene unchanged test of skipping, under the layer-list lock.
  bool SceneUnchanged();

  // The last drawn frame, for capture (under the layer-list lock).
  const std::vector<LayerRecord>& LastFrame() const { return snapshot_; }
  const ScreenSettings& LastSettings() const { return settings_; }

  // Brings a record's texture up to date as a frame does: 0 draw it, -1
  // leave it out. Under the layer-list lock.
  int UpdateTexture(LayerRecord* record, bool forFrame);

 private:
  static unsigned long __stdcall ThreadMain(void* self);
  void Run();
  void TakeSnapshot();
  void FreeSnapshot();
  int DrawSnapshot(_IDirectGraphics& graphics, _ID3DTexture& textures);

  VideoLayers& layers_;
  SurfaceStore& surfaces_;
  FramePump& pump_;
  // The events live as long as the object: the game thread may still reach
  // them while the main thread stops the render thread.
  void* present_;  // manual reset, set while no frame is being drawn
  void* quit_;
  void* request_;
  void* snapshotDone_;
  void* thread_ = nullptr;
  std::atomic<bool> running_{false};
  std::vector<LayerRecord> snapshot_;
  ScreenSettings settings_;
};
