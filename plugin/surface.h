#pragma once
// Surfaces of the video device as the other modules see them: the surface
// object's layout (the driver's media player lays out its first 164 bytes the
// same way, and the picture codec writes at fixed offsets), the lock record
// handed out by Lock, and the _ISurface interface (service table 0x38).
#include <cstddef>
#include <cstdint>

#include "plugin/media.h"

class _IBaseFont;
struct SurfaceTextState;

// Creation flags.
inline constexpr uint32_t kSurfaceNoStore = 0;        // group nodes: no pixels
inline constexpr uint32_t kSurface15Bit = 0x1;        // X1R5G5B5 instead of R5G6B5
inline constexpr uint32_t kSurfaceTrueColour = 0x4;   // 24-bit, or 32-bit with 0x10000
inline constexpr uint32_t kSurfaceText = 0x100;       // A4R4G4B4, video device only
inline constexpr uint32_t kSurfaceAlpha = 0x10000;    // 8-bit alpha, or 32-bit with 0x4
inline constexpr uint32_t kSurfaceArgb = kSurfaceAlpha | kSurfaceTrueColour;

// Lock modes: 0 write, 1 read (shared, leaves the texture clean), 2 write.
inline constexpr int kLockWrite = 0;
inline constexpr int kLockRead = 1;
inline constexpr int kLockExclusive = 2;

struct SurfaceRect {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(SurfaceRect) == 16);

// Same layout as the Windows BITMAPINFOHEADER.
struct SurfaceBitmapHeader {
  uint32_t size;  // 40
  int32_t width;  // rounded up to a multiple of 8
  int32_t height;
  uint16_t planes;
  uint16_t bitsPerPixel;
  uint32_t compression;  // 3 bit fields for 8, 16 and 32 bits
  uint32_t imageSize;
  int32_t xPelsPerMeter, yPelsPerMeter;
  uint32_t coloursUsed, coloursImportant;
};
static_assert(sizeof(SurfaceBitmapHeader) == 40);

// The surface object's slots; the media player's first four slots are the same.
class _IBaseSurface {
 public:
  virtual int AddRef() = 0;                                    // 0: interlocked, the new count
  virtual int Release() = 0;                                   // 1: the new count; deletes at 0
  virtual int QueryInterface(InterfaceId id, void** out) = 0;  // 2: -1
  virtual int Destroy() = 0;                                   // 3
};

// The 164-byte surface object; its +4 part is the surface handle.
struct SurfaceObject {
  void* vtable;                     // AddRef, Release, QueryInterface, destructor
  _MEDIARESOURCE resource;          // kind kMediaPicture, picture = this object
  uint32_t zero;
  int32_t references;               // 1 at creation, +1 per layer and snapshot
  uint32_t lockHolder;              // thread id
  int32_t lockMode;
  void* mutex;
  void* mapping;
  void* cleanEvent;                 // set while the texture is up to date
  SurfaceBitmapHeader header;
  uint32_t masks[3];                // red, green, blue
  _IBaseFont* font;
  uint32_t flags;                   // kSurfaceText alone for a text surface
  int32_t width;
  int32_t height;
  int32_t storeBytes;               // height x pitch
  int32_t pitch;
  uint32_t textToken;               // armed by the video device before it locks text
  int32_t lockCount;
  uint32_t shadowFlags;             // bit 0: shadow on
  uint32_t shadowColour;            // 0x00BBGGRR
  SurfaceRect dirty;
  SurfaceTextState* textState;
  _IMcaCodec* animation;
};
inline constexpr bool kSurfaceLayoutApplies = sizeof(void*) == 4;
static_assert(!kSurfaceLayoutApplies || sizeof(SurfaceObject) == 164);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, resource) == 4);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, zero) == 20);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, references) == 24);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, lockHolder) == 28);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, mutex) == 36);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, mapping) == 40);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, cleanEvent) == 44);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, header) == 48);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, masks) == 88);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, font) == 100);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, flags) == 104);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, width) == 108);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, height) == 112);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, storeBytes) == 116);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, pitch) == 120);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, textToken) == 124);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, lockCount) == 128);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, shadowFlags) == 132);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, shadowColour) == 136);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, dirty) == 140);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, textState) == 156);
static_assert(!kSurfaceLayoutApplies || offsetof(SurfaceObject, animation) == 160);

// The picture source of a surface handle (null for another kind), and the
// object's slots.
inline SurfaceObject* SurfaceObjectOf(const _MEDIARESOURCE* handle) {
  return handle && (handle->kind & kMediaPicture) ? static_cast<SurfaceObject*>(handle->picture)
                                                  : nullptr;
}
inline _IBaseSurface* SurfaceSlots(void* object) { return static_cast<_IBaseSurface*>(object); }

// What Lock hands out: the first pixel of the locked rectangle and the whole
// surface's size.
struct LockInfo {
  void* pixels;
  int32_t width;
  int32_t height;
  uint32_t flags;
  int32_t pitch;
};
static_assert(!kSurfaceLayoutApplies || sizeof(LockInfo) == 20);

class _ISurface {
 public:
  virtual int Destroy() = 0;                                                       // 0
  virtual int CreateSurface(_MEDIARESOURCE** out, int32_t width, int32_t height,
                            uint32_t flags) = 0;                                   // 1
  virtual int DestroySurface(_MEDIARESOURCE* surface) = 0;                         // 2
  virtual int Lock(_MEDIARESOURCE* surface, LockInfo** out, const SurfaceRect* rect,
                   int mode) = 0;                                                  // 3
  virtual int Unlock(LockInfo* info) = 0;                                          // 4
  virtual int GetSurfaceInfo(_MEDIARESOURCE* surface, uint32_t out[3]) = 0;        // 5
  virtual int SetFont(_MEDIARESOURCE* surface, _IBaseFont* font) = 0;              // 6
};
