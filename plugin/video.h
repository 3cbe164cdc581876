#pragma once
// The video device's interfaces (service table 0x34-0x50; device root +0 to
// +28, 4 bytes apart), its layer record (read and written by extends, so a
// binary contract), the texture holder and the record the info queries fill.
// Layer numbers are compared unsigned; colours given to the device are
// 0x00BBGGRR.
#include <cstddef>
#include <cstdint>

#include "plugin/directx.h"
#include "plugin/extend.h"
#include "plugin/layer.h"
#include "plugin/media.h"
#include "plugin/surface.h"

// <windows.h> maps DrawText to DrawTextA; the slot keeps its own name.
#ifdef DrawText
#undef DrawText
#endif

struct LayerChildNode;

// The texture holder of a layer: layers that show the same surface share one,
// and with it the texture and the view. Its count is plain: only the holder
// of the layer-list lock and the render thread touch it.
class _IVideoRes {
 public:
  virtual int Destroy() = 0;  // 0: destroys the texture (not a media player's), then the view
  virtual int Release() = 0;  // 1: deletes the holder at 0
  virtual int AddRef() = 0;   // 2

  int32_t references = 1;
  uint32_t kind = 0;               // kMediaMovie: the texture belongs to a media player
  TextureRecord* texture = nullptr;  // read by extends
  TextureView* view = nullptr;       // null: the whole texture

 protected:
  ~_IVideoRes() = default;
};

// Hidden bits (+24).
inline constexpr uint32_t kLayerHiddenSelf = 0x1;
inline constexpr uint32_t kLayerHiddenByAncestor = 0x2;

// Dirty bits (+28).
inline constexpr uint32_t kLayerDirtyTransform = 0x01;
inline constexpr uint32_t kLayerDirtyColour = 0x02;
inline constexpr uint32_t kLayerDirtyTone = 0x04;
inline constexpr uint32_t kLayerDirtyBlend = 0x08;
inline constexpr uint32_t kLayerDirtySource = 0x10;
inline constexpr uint32_t kLayerDirtyVisibility = 0x20;
inline constexpr uint32_t kLayerDirtyLook = kLayerDirtyTransform | kLayerDirtyColour | kLayerDirtyTone;

// Filter bits (+32).
inline constexpr uint32_t kLayerFilterScaled = 0x1;
inline constexpr uint32_t kLayerFilterAncestor = 0x4;
inline constexpr uint32_t kLayerFilterSmoothingOff = 0x80000000u;

inline constexpr size_t kLayerNameSize = 16;  // 15 characters and a terminator

// One layer, allocated zeroed.
struct LayerRecord {
  uint32_t number;              // never 0 for a layer made by CreateLayer
  int32_t selectedForCapture;
  char name[kLayerNameSize];
  uint32_t hidden;              // kLayerHidden...
  uint32_t dirty;               // kLayerDirty...
  uint32_t filter;              // kLayerFilter...
  int32_t blendInUse;
  int32_t blendRequested;
  _MEDIARESOURCE* shown;        // surface or media player; null for a placeholder
  float sourceRect[4];          // left, top, right, bottom
  float world[16];
  float scaleTranslation[16];   // scale x at +128, y at +148, world position at +176
  float rotation[16];
  float effectiveColour[4];
  float effectiveTone[4];
  float rotationRequest[6];     // pivot x, y, z, angles x, y, z as given
  float position[3];
  float rotationPivot[3];
  float rotationAngles[3];
  float scalePivot[3];
  float scale[2];               // factors, 1.0 unchanged
  float colour[4];              // r, g, b, alpha, 0..1
  float tone[4];                // r, g, b, weight, 0..1
  float screenOrigin[3];
  int32_t childCount;
  LayerRecord* parent;
  LayerChildNode* children;     // the child added last first
  void* changeEvent;            // auto reset; signalled when the transform is recomputed
  int32_t extendCount;          // written by the extend
  _IVideoRes* holder;
  _IExtendCall* extendCall;     // written by the extend
  LayerRecord* previous;
  LayerRecord* next;
};

// What the info queries fill for the game.
struct LayerInfo {
  int32_t number;
  int32_t parent;               // 0 without parent
  int32_t childCount;
  int32_t visible;              // has a texture and no hidden bits
  float position[3];
  float rotationPivot[3];
  float scalePivot[3];
  float rotationAngles[3];
  float scaleX;                 // percent
  float scaleY;
  uint8_t colour[3];            // blue, green, red; [3] is not written
  uint8_t unused;
  int32_t blendRequested;
  int32_t alpha;                // 0..255
  _MEDIARESOURCE* shown;
  char name[kLayerNameSize];
};

// Layouts that hold pointers are contracts of the 32-bit program only.
inline constexpr bool kVideoLayoutApplies = sizeof(void*) == 4;
static_assert(!kVideoLayoutApplies || sizeof(LayerRecord) == 448);
static_assert(offsetof(LayerRecord, name) == 8);
static_assert(offsetof(LayerRecord, hidden) == 24);
static_assert(offsetof(LayerRecord, dirty) == 28);
static_assert(offsetof(LayerRecord, filter) == 32);
static_assert(offsetof(LayerRecord, blendInUse) == 36);
static_assert(offsetof(LayerRecord, blendRequested) == 40);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, shown) == 44);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, sourceRect) == 48);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, world) == 64);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, scaleTranslation) == 128);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, rotation) == 192);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, effectiveColour) == 256);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, effectiveTone) == 272);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, rotationRequest) == 288);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, position) == 312);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, rotationPivot) == 324);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, rotationAngles) == 336);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, scalePivot) == 348);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, scale) == 360);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, colour) == 368);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, tone) == 384);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, screenOrigin) == 400);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, childCount) == 412);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, parent) == 416);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, children) == 420);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, changeEvent) == 424);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, extendCount) == 428);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, holder) == 432);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, extendCall) == 436);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, previous) == 440);
static_assert(!kVideoLayoutApplies || offsetof(LayerRecord, next) == 444);

static_assert(!kVideoLayoutApplies || sizeof(LayerInfo) == 104);
static_assert(offsetof(LayerInfo, position) == 16);
static_assert(offsetof(LayerInfo, rotationPivot) == 28);
static_assert(offsetof(LayerInfo, scalePivot) == 40);
static_assert(offsetof(LayerInfo, rotationAngles) == 52);
static_assert(offsetof(LayerInfo, scaleX) == 64);
static_assert(offsetof(LayerInfo, colour) == 72);
static_assert(offsetof(LayerInfo, blendRequested) == 76);
static_assert(offsetof(LayerInfo, alpha) == 80);
static_assert(!kVideoLayoutApplies || offsetof(LayerInfo, shown) == 84);
static_assert(!kVideoLayoutApplies || offsetof(LayerInfo, name) == 88);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(!kVideoLayoutApplies || offsetof(_IVideoRes, references) == 4);
static_assert(!kVideoLayoutApplies || offsetof(_IVideoRes, kind) == 8);
static_assert(!kVideoLayoutApplies || offsetof(_IVideoRes, texture) == 12);
static_assert(!kVideoLayoutApplies || offsetof(_IVideoRes, view) == 16);
#pragma GCC diagnostic pop

// Control codes of _IVideo.
inline constexpr int kVideoStart = -1;
inline constexpr int kVideoStop = -2;

// The frame pump and device start (service table 0x34).
class _IVideo {
 public:
  virtual int Destroy() = 0;           // 0
  virtual int Control(int code) = 0;   // 1: main thread only
};

// Software drawing into surfaces (service table 0x3C).
class _ISurfaceRenderer {
 public:
  virtual int Destroy() = 0;                                                  // 0
  virtual int Blit(_MEDIARESOURCE* target, int32_t x, int32_t y, int32_t width, int32_t height,
                   _MEDIARESOURCE* source, int32_t sourceX, int32_t sourceY,
                   int32_t operation) = 0;                                    // 1: 0 copy, 1 blend
  virtual int StretchBlit(_MEDIARESOURCE* target, _MEDIARESOURCE* source, int32_t x, int32_t y,
                          float scaleX, float scaleY) = 0;                    // 2
  virtual int DrawText(_MEDIARESOURCE* surface, const char* text, uint32_t colour,
                       const SurfaceRect* rect, uint32_t flags) = 0;          // 3
  virtual int TextControl(_MEDIARESOURCE* surface, int32_t operation, int32_t value) = 0;  // 4
  virtual int GetTextPending(_MEDIARESOURCE* surface, int32_t* shown) = 0;   // 5
};

// Forwarding to the animation object attached to a surface (service table
// 0x40); -1 when the surface has none.
class _ISurfaceAnimation {
 public:
  virtual int GetFrameCount(_MEDIARESOURCE* surface, int32_t* out) = 0;                  // 0
  virtual int GetFrameInfo(_MEDIARESOURCE* surface, uint32_t index, uint32_t out[5]) = 0;  // 1
  virtual int SetFrameOffset(_MEDIARESOURCE* surface, int32_t x, int32_t y) = 0;        // 2
  virtual int DrawFrame(_MEDIARESOURCE* surface, uint32_t index, int32_t x, int32_t y) = 0;  // 3
  virtual int SetLipSync(_MEDIARESOURCE* surface, int32_t what, int32_t on) = 0;        // 4
  virtual int BindLipSync(_MEDIARESOURCE* surface, const LipSyncTable* table) = 0;      // 5
  virtual int ReleaseAnimation(_MEDIARESOURCE* surface) = 0;                            // 6: 0 always
};

// Screen flags of Open.
inline constexpr uint32_t kScreenModeMask = 0x3;
inline constexpr uint32_t kScreenFrameSkip = 1u << 28;
inline constexpr uint32_t kScreenSkipUnchanged = 1u << 29;

// The layers (service table 0x44).
class _IVideoLayer : public _ILayer {
 public:
  virtual int CreateLayer(uint32_t number, _MEDIARESOURCE* shown, const char* name) = 0;  // 6
  virtual int GetLayerInfoBySurface(_MEDIARESOURCE* shown, LayerInfo* out) = 0;          // 7
  virtual int GetLayerInfoByName(const char* name, LayerInfo* out) = 0;                  // 8
  virtual int GetLayerInfo(uint32_t number, LayerInfo* out) = 0;                         // 9
  virtual int SetBrightness(int32_t level, uint32_t colour, uint32_t threshold) = 0;     // 10
  virtual int SetClearFrame(int32_t flag) = 0;                                           // 11
};

// Attach modes of AttachExtend.
inline constexpr int32_t kExtendAttach = 0;
inline constexpr int32_t kExtendDetach = -1;

// Placing and styling a layer (service table 0x48); -1 for an unknown number.
class _IVideoRenderer {
 public:
  virtual int ShowLayer(uint32_t number, uint32_t flags) = 0;                             // 0
  virtual int SetSourceRect(uint32_t number, const SurfaceRect* rect) = 0;               // 1
  virtual int SetBlendMode(uint32_t number, int32_t mode) = 0;                           // 2
  virtual int SetAlpha(uint32_t number, int32_t alpha) = 0;                              // 3
  virtual int SetColour(uint32_t number, uint32_t colour) = 0;                           // 4
  virtual int SetTone(uint32_t number, uint32_t colour, int32_t ratio) = 0;              // 5
  virtual int SetPosition(uint32_t number, float x, float y, float z) = 0;               // 6
  virtual int SetRotation(uint32_t number, float pivotX, float pivotY, float pivotZ,
                          float angleX, float angleY, float angleZ) = 0;                 // 7
  virtual int SetScale(uint32_t number, float pivotX, float pivotY, float pivotZ,
                       float percentX, float percentY) = 0;                              // 8
  virtual int SetSmoothing(uint32_t number, int32_t on) = 0;                             // 9
  virtual int AttachExtend(uint32_t number, _IExtendCall* call, int32_t mode) = 0;       // 10
};

// Parent/child groups (service table 0x4C).
class _IVideoGroup {
 public:
  virtual int AddChild(uint32_t parent, uint32_t child) = 0;                    // 0
  virtual int RemoveChild(uint32_t parent, uint32_t child) = 0;                 // 1: 0 always
  virtual int GetChildInfo(uint32_t parent, int32_t index, LayerInfo* out) = 0;  // 2: 0 the newest
};

// Selection flags: only when visible, the children too. Capture flags: the
// last drawn frame instead of the selection, the brightness on the selection.
inline constexpr uint32_t kSelectVisibleOnly = 0x1;
inline constexpr uint32_t kSelectChildren = 0x2;
inline constexpr uint32_t kCaptureLastFrame = 0x1;
inline constexpr uint32_t kCaptureBrightness = 0x2;

// Screen capture into a 32-bit surface (service table 0x50).
class _IVideoCapture {
 public:
  virtual int SelectForCaptureByName(const char* name, uint32_t flags) = 0;  // 0
  virtual int SelectForCapture(uint32_t number, uint32_t flags) = 0;        // 1
  virtual int Capture(_MEDIARESOURCE* target, uint32_t flags) = 0;          // 2
};
