#pragma once
// The game's layer objects: each owns one surface object and the video layer
// that shows it, found again by its surface handle (so it survives
// SwapLayers), while other layer objects are found by name. Image layers
// (_FILELAYER) show 32-bit pictures, canvas layers (_SURFACELAYER) show
// nothing themselves and carry children, text layers (_TEXTLAYER) show text.
// Operations answer 1 for success and 0 for failure.
#include <cstdint>

#include "game/system/game_surfaces.h"
#include "plugin/video.h"

class _LAYERBASE {
 public:
  _LAYERBASE() = default;
  _LAYERBASE(const _LAYERBASE&) = delete;
  _LAYERBASE& operator=(const _LAYERBASE&) = delete;
  virtual ~_LAYERBASE() = default;

  virtual _MEDIARESOURCE* Shown() = 0;

  const char* Name() const { return name_; }

 protected:
  // False (name left empty) when it has more than 15 characters.
  bool SetName(const char* name);

  char name_[kLayerNameSize] = {};
};

// Slots 0-7 and the setters over a surface object of type Surface.
template <typename Surface>
class GameLayer : public _LAYERBASE {
 public:
  ~GameLayer() override;

  _MEDIARESOURCE* Shown() override { return surface_.GetHandle(); }
  Surface& GetSurface() { return surface_; }

  int Create(int32_t order, const char* name);  // 1
  int Destroy();                                 // 2
  int AddChild(_LAYERBASE* other);               // 3
  int RemoveChild(_LAYERBASE* other);            // 4
  int SwapOrder(int32_t order);                  // 5
  int SwapOrderWith(_LAYERBASE* other);          // 6
  int GetInfo(LayerInfo* out);                   // 7

  int SetPosition(float x, float y);                                            // 8
  int SetScale(float pivotX, float pivotY, float scaleX, float scaleY);         // 9
  int SetRotation(float pivotX, float pivotY, float pivotZ, float angleX, float angleY, float angleZ);  // 10
  int SetColour(uint32_t rgb);                                                  // 11
  int SetAlpha(int32_t alpha);                                                  // 12
  int Show(uint32_t flag);

 protected:
  // The layer's number, 0 without video layer.
  uint32_t Number();
  // The layer's top-left corner summed over its ancestors.
  bool ScreenCorner(float* left, float* top);

  Surface surface_;
};

class _FILELAYER : public GameLayer<_FILESURFACE> {
 public:
  _FILELAYER(int32_t width, int32_t height, int32_t order, const char* name);
  _FILELAYER(const char* picture, int32_t order, const char* name);
  _FILELAYER(_FILELAYER& other, int32_t order, const char* name);

  int SetSourceRect(const SurfaceRect* rect);  // 13
  int SetBlendMode(int32_t mode);              // 14
  int Show(uint32_t flag);                     // 15: 1 when the device took it
  int SetSmoothing(int32_t on);                // 16: 1 when the device took it
  int HitTest(uint32_t x, uint32_t y);         // 17: over an opaque pixel
};

class _SURFACELAYER : public GameLayer<_SURFACE> {
 public:
  _SURFACELAYER(int32_t width, int32_t height, int32_t order, const char* name);

  int HitTest(uint32_t x, uint32_t y);  // 14: inside the rectangle, edges included
  int SwapOrderWith(_LAYERBASE* other);
};

class _TEXTLAYER : public GameLayer<_TEXTSURFACE> {
 public:
  _TEXTLAYER(int32_t width, int32_t height, int32_t order, const char* name);

  int SetSourceRect(const SurfaceRect* rect);  // 13
  int HitTest(uint32_t x, uint32_t y);         // 15: inside the rectangle, edges included
};

// The number of the video layer with the object's name, 0 when none.
uint32_t GetLayerNumber(const _LAYERBASE* layer);
// _IVideoCapture SelectForCapture of that number.
int SelectLayerForCapture(const _LAYERBASE* layer, uint32_t flags);
