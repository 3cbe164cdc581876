#pragma once
// The layer operations of _IVideoLayer and _IVideoGroup over the one layer
// list, the texture holders and the screen settings. Every public operation
// takes the layer-list lock; the render thread takes the same lock (Lock())
// while it reads List() and Settings() for its snapshot.
#include <atomic>
#include <cstdint>

#include "plugin/video.h"
#include "video/layer_list.h"
#include "video/layer_platform.h"
#include "video/screen_settings.h"

class VideoLayers {
 public:
  explicit VideoLayers(LayerPlatform& platform) : platform_(platform) {}
  VideoLayers(const VideoLayers&) = delete;
  VideoLayers& operator=(const VideoLayers&) = delete;

  // 0; -1 refused; -2 the texture could not be made.
  int CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name);
  int DeleteLayer(uint32_t number);
  int SwapLayers(uint32_t a, uint32_t b);
  int GetLayerInfoBySurface(const _MEDIARESOURCE* shown, LayerInfo* out);
  int GetLayerInfoByName(const char* name, LayerInfo* out);
  int GetLayerInfo(uint32_t number, LayerInfo* out);
  int SetBrightness(int32_t level, uint32_t colour, uint32_t threshold);
  int SetClearFrame(int32_t flag);

  int AddChild(uint32_t parent, uint32_t child);
  int RemoveChild(uint32_t parent, uint32_t child);
  int GetChildInfo(uint32_t parent, int32_t index, LayerInfo* out);

  // Deletes every layer that shows the handle (DestroySurface), or all.
  void DeleteShowing(const _MEDIARESOURCE* shown);
  void DeleteAll();

  // Set by the window hook once the driver made its graphics device.
  void SetDeviceReady(bool ready) { deviceReady_ = ready; }
  bool DeviceReady() const { return deviceReady_; }

  // For the render thread, under Lock().
  LayerPlatform& Platform() { return platform_; }
  LayerList& List() { return list_; }
  const ScreenSettings& Settings() const { return settings_; }

 private:
  LayerRecord* NewRecord(uint32_t number);
  LayerRecord* FindOrCreate(uint32_t number);
  void DeleteRecord(LayerRecord* record);
  int Bind(LayerRecord* record, _MEDIARESOURCE* shown, const char* name);

  LayerPlatform& platform_;
  LayerList list_;
  ScreenSettings settings_;
  std::atomic<bool> deviceReady_{false};
};
