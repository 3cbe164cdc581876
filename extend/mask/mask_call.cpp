#include "extend/mask/mask_call.h"

#include <algorithm>
#include <string>

#include "codecs/image/acd_decoder.h"
#include "codecs/image/picture_services.h"
#include "extend/mask/mask_extend.h"
#include "plugin/module_entry.h"
#include "plugin/video.h"

namespace {

class MutexGuard {
 public:
  explicit MutexGuard(HANDLE mutex) : mutex_(mutex) { WaitForSingleObject(mutex_, INFINITE); }
  ~MutexGuard() { ReleaseMutex(mutex_); }
  MutexGuard(const MutexGuard&) = delete;
  MutexGuard& operator=(const MutexGuard&) = delete;

 private:
  HANDLE mutex_;
};

// Null until the driver has made its graphics device.
_ID3DTexture* TextureManager() {
  _IDirectX* root = DriverRoot();
  return root ? DirectXTextureManager(root) : nullptr;
}

TextureRecord* TextureOf(const LayerRecord* layer) {
  return layer->holder ? layer->holder->texture : nullptr;
}

uint32_t GameClock() {
  uint32_t now = 0;
  Host().services->Timer()->GetClock(&now);
  return now;
}

}  // namespace

_IMASKCALL::_IMASKCALL(_IMASKEXTEND& owner) : owner_(owner), mutex_(CreateMutexA(nullptr, FALSE, nullptr)) {}

_IMASKCALL::~_IMASKCALL() {
  if (mutex_) CloseHandle(mutex_);
}

int _IMASKCALL::Destroy() { return Release(); }

int _IMASKCALL::Release() {
  // Off the list first, so that the render thread's TickAll no longer
  // reaches the object; then no layer may keep pointing at it.
  owner_.Unlist(this);
  DetachEveryLayer();
  delete this;
  return 0;
}

void _IMASKCALL::DetachEveryLayer() {
  _IVideoRenderer* video = Host().services->VideoRenderer();
  for (;;) {
    LayerRecord* layer = nullptr;
    {
      MutexGuard guard(mutex_);
      if (layers_.empty()) return;
      layer = layers_.front();
    }
    // The video device detaches the layer under its layer-list lock, the
    // lock under which the render thread reads the layer's call object; the
    // object's mutex is not held meanwhile, as the render thread takes the
    // two in that order. The layers belong to the game thread, which runs
    // this, so the record cannot go away in between. Only a layer the video
    // device does not reach (no video device loaded, so no render thread
    // reading it) is detached here directly.
    video->AttachExtend(layer->number, this, kExtendDetach);
    bool stillAttached;
    {
      MutexGuard guard(mutex_);
      stillAttached = Attached(layer);
    }
    if (stillAttached) DetachLayer(layer);
  }
}

bool _IMASKCALL::Attached(const LayerRecord* layer) const {
  return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

int _IMASKCALL::AttachLayer(LayerRecord* layer) {
  if (!layer) return -1;
  if (layer->extendCall == this) return 0;
  MutexGuard guard(mutex_);
  _ID3DTexture* textures = TextureManager();
  const int result = textures ? textures->CreateMask(TextureOf(layer)) : -1;
  if (result != 0) return result;
  ++layer->extendCount;
  layer->extendCall = this;
  layers_.insert(layers_.begin(), layer);
  return 0;
}

int _IMASKCALL::DetachLayer(LayerRecord* layer) {
  if (!layer) return -1;
  MutexGuard guard(mutex_);
  const auto found = std::find(layers_.begin(), layers_.end(), layer);
  if (found == layers_.end()) return 0;
  layers_.erase(found);
  if (_ID3DTexture* textures = TextureManager()) textures->ReleaseMask(TextureOf(layer));
  layer->extendCall = nullptr;
  --layer->extendCount;
  return 0;
}

int _IMASKCALL::Command(int command, va_list arguments) {
  switch (command) {
    case kMaskCommandLoad: {
      const char* name = va_arg(arguments, const char*);
      if (!name) return -1;
      Load(name);
      return 0;
    }
    case kMaskCommandDirection: {
      const int appear = va_arg(arguments, int);
      MutexGuard guard(mutex_);
      target_ = appear != 0 ? kMaskAppear : kMaskVanish;
      return 0;
    }
    case kMaskCommandSpeed: {
      const int speed = va_arg(arguments, int);
      MutexGuard guard(mutex_);
      speed_ = speed;
      return 0;
    }
    default:
      return 0;
  }
}

void _IMASKCALL::Load(const char* name) {
  MutexGuard guard(mutex_);
  running_ = false;
  pattern_ = {};
  values_ = {};
  width_ = height_ = 0;
  // A name too long to take the extension is not supported: no pattern.
  const std::string file = MaskPatternName(name);
  if (file.empty()) return;
  picture::MappedFile mapped(Host().services->File(), file.c_str());
  picture::AcdPicture picture;
  if (!mapped.Open() || !picture::DecodeAcd(mapped.Data(), mapped.Size(), &picture)) return;
  pattern_ = std::move(picture.values);
  values_.assign(pattern_.size(), 0);
  width_ = picture.width;
  height_ = picture.height;
}

int _IMASKCALL::IsRunning(int* out) {
  MutexGuard guard(mutex_);
  const int result = running_ ? 0 : -1;
  if (out) *out = result;
  return result;
}

int _IMASKCALL::Control(uint32_t mode) {
  MutexGuard guard(mutex_);
  if (mode > kTransitionFinish || pattern_.empty() || values_.empty() || layers_.empty()) return -1;
  switch (mode) {
    case kTransitionStart:
      lastStep_ = GameClock();
      threshold_ = 0;
      running_ = true;
      std::fill(values_.begin(), values_.end(), uint8_t(target_ ^ 0xFF));
      EnableMasks(1);
      // The first frame after the start shows these values, not the last run's.
      SignalLayers();
      break;
    case kTransitionStop:
      running_ = false;
      EnableMasks(0);
      break;
    case kTransitionFinish:
      running_ = false;
      std::fill(values_.begin(), values_.end(), uint8_t(target_));
      SignalLayers();
      break;
  }
  return 0;
}

int _IMASKCALL::OnFrame(LayerRecord* layer) {
  if (!layer) return -1;
  MutexGuard guard(mutex_);
  // The change event says a step or a transform change happened since the
  // last upload; testing it resets it.
  if (!layer->changeEvent || WaitForSingleObject(layer->changeEvent, 0) != WAIT_OBJECT_0) return 0;
  _ID3DTexture* textures = TextureManager();
  if (textures && !values_.empty()) {
    textures->UploadMask(TextureOf(layer), values_.data(), int(layer->position[0]), int(layer->position[1]),
                         width_, height_);
  }
  return 0;
}

int _IMASKCALL::Tick() {
  MutexGuard guard(mutex_);
  if (!running_) return 0;
  const uint32_t steps = MaskStepsDue(GameClock(), lastStep_);
  if (steps == 0) return 0;
  threshold_ += speed_ * int32_t(steps);
  const bool finished = StepMaskValues(pattern_.data(), values_.data(), values_.size(), threshold_, speed_, target_);
  SignalLayers();
  lastStep_ = GameClock();
  if (finished) running_ = false;
  return 0;
}

void _IMASKCALL::SignalLayers() const {
  for (LayerRecord* layer : layers_)
    if (layer->changeEvent) SetEvent(layer->changeEvent);
}

void _IMASKCALL::EnableMasks(int flag) const {
  _ID3DTexture* textures = TextureManager();
  if (!textures) return;
  for (LayerRecord* layer : layers_) textures->EnableMask(TextureOf(layer), flag);
}
