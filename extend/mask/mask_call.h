#pragma once
// One rule-image transition: per-pixel alpha values over a grey pattern that
// become the mask of every attached layer's texture. Command, Control,
// IsRunning, AttachLayer, DetachLayer and Release run on the game thread;
// Tick and OnFrame on the video render thread, OnFrame inside the snapshot
// under the video device's layer-list lock. The object's mutex serialises
// them all.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "extend/mask/mask_transition.h"
#include "plugin/extend.h"

class _IMASKEXTEND;

class _IMASKCALL final : public ExtendCallObject<_IMASKCALL> {
 public:
  explicit _IMASKCALL(_IMASKEXTEND& owner);
  _IMASKCALL(const _IMASKCALL&) = delete;
  _IMASKCALL& operator=(const _IMASKCALL&) = delete;

  bool Made() const { return mutex_ != nullptr; }

  int Destroy();  // as Release: an object never outlives its place in the module list
  int Release();
  int AttachLayer(LayerRecord* layer);
  int DetachLayer(LayerRecord* layer);
  int Command(int command, va_list arguments);
  int IsRunning(int* out);
  int Control(uint32_t mode);
  int OnFrame(LayerRecord* layer);
  int Tick();

 private:
  friend class _IMASKEXTEND;  // deletes objects it could not list
  ~_IMASKCALL();

  void Load(const char* name);
  bool Attached(const LayerRecord* layer) const;
  void SignalLayers() const;
  void EnableMasks(int flag) const;
  void DetachEveryLayer();

  _IMASKEXTEND& owner_;
  HANDLE mutex_;
  bool running_ = false;
  uint32_t lastStep_ = 0;  // game clock, ms
  std::vector<uint8_t> pattern_;
  std::vector<uint8_t> values_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t threshold_ = 0;
  int32_t speed_ = kMaskDefaultSpeed;
  int32_t target_ = kMaskVanish;
  std::vector<LayerRecord*> layers_;  // the layer attached last first
};
