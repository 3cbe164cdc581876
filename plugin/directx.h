#pragma once
// The device driver's root object and the records other modules share with it.
//
// The host keeps the root's address in its driver front (word 0x0C); the video
// device, audio device, mask extend and media codec reach the driver's parts
// at fixed offsets from that address, so the layout below is a binary
// contract. Every slot returns int, 0 for success.
#include <cstddef>
#include <cstdint>

struct IDirect3DTexture9;
struct tagRECT;
struct tagBITMAPINFOHEADER;

class _IDirectGraphics;
class _ID3DTexture;
class _IDirectSound;  // the sound device (its own header)
class _IDirectShow;   // the media-player factory (its own header)

// Slot 0 holds an ordinary member where the tables put a destructor.
class _IDirectX {
 public:
  virtual int Destroy() = 0;        // 0
  virtual int Initialize() = 0;     // 1: COM, graphics, then sound
  virtual int Shutdown() = 0;       // 2: sound, graphics, COM
  virtual int RestoreDevice() = 0;  // 3: once per main-loop turn
};

// Layout of the root as its users see it.
struct DirectXLayout {
  void* rootVtable;
  uint8_t graphics[0x4ac];      // _IDirectGraphics, its own vtable first
  _ID3DTexture* textureManager;  // last word of the graphics device
  uint8_t sound[0x70];           // _IDirectSound
  void* mediaPlayerFactory;      // _IDirectShow: a vtable pointer only
};
inline constexpr size_t kDirectXGraphicsOffset = 0x004;
inline constexpr size_t kDirectXGraphicsSize = 0x4b0;
inline constexpr size_t kDirectXTextureManagerOffset = 0x4b0;
inline constexpr size_t kDirectXSoundOffset = 0x4b4;
inline constexpr size_t kDirectXSoundSize = 0x70;
inline constexpr size_t kDirectXMediaPlayerFactoryOffset = 0x524;
inline constexpr size_t kDirectXSize = 0x528;
// The layouts hold pointers: they are contracts of the 32-bit program only.
inline constexpr bool kDirectXLayoutApplies = sizeof(void*) == 4;
static_assert(!kDirectXLayoutApplies ||
              offsetof(DirectXLayout, graphics) == kDirectXGraphicsOffset);
static_assert(!kDirectXLayoutApplies ||
              offsetof(DirectXLayout, textureManager) == kDirectXTextureManagerOffset);
static_assert(!kDirectXLayoutApplies || offsetof(DirectXLayout, sound) == kDirectXSoundOffset);
static_assert(!kDirectXLayoutApplies ||
              offsetof(DirectXLayout, mediaPlayerFactory) == kDirectXMediaPlayerFactoryOffset);
static_assert(!kDirectXLayoutApplies || sizeof(DirectXLayout) == kDirectXSize);

namespace directx_detail {
template <typename T>
T* At(_IDirectX* root, size_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(root) + offset);
}
}  // namespace directx_detail

inline _IDirectGraphics* DirectXGraphics(_IDirectX* root) {
  return directx_detail::At<_IDirectGraphics>(root, kDirectXGraphicsOffset);
}
// Null until the graphics device's CreateDevice has succeeded.
inline _ID3DTexture* DirectXTextureManager(_IDirectX* root) {
  return *directx_detail::At<_ID3DTexture*>(root, kDirectXTextureManagerOffset);
}
inline _IDirectSound* DirectXSound(_IDirectX* root) {
  return directx_detail::At<_IDirectSound>(root, kDirectXSoundOffset);
}
inline _IDirectShow* DirectXMediaPlayerFactory(_IDirectX* root) {
  return directx_detail::At<_IDirectShow>(root, kDirectXMediaPlayerFactoryOffset);
}

// What the video device hands to EndCapture: a locked 32-bit surface. The
// driver writes the back buffer's pixels as bytes B, G, R, 0xFF, and refuses
// (-1) a target that is not 32 bits deep or smaller than the back buffer.
struct CaptureTarget {
  void* pixels;
  int32_t width;
  int32_t height;
  int32_t pitch;  // bytes
  uint16_t bitsPerPixel;
};
static_assert(!kDirectXLayoutApplies || offsetof(CaptureTarget, pitch) == 12);
static_assert(!kDirectXLayoutApplies || offsetof(CaptureTarget, bitsPerPixel) == 16);
static_assert(!kDirectXLayoutApplies || sizeof(CaptureTarget) == 20);

// Capability flags of DisplayDeviceInfo.
inline constexpr uint32_t kDisplayDeviceBase = 0x01;
inline constexpr uint32_t kDisplayDeviceHardwareVertices = 0x10;
inline constexpr uint32_t kDisplayDeviceSoftwareVertices = 0x40;

struct DisplayDeviceInfo {
  char description[256];  // DeviceString of display device 0
  uint32_t one;           // always 1
  uint32_t capabilities;
  int32_t directXVersion[4];
};
static_assert(offsetof(DisplayDeviceInfo, one) == 256);
static_assert(offsetof(DisplayDeviceInfo, capabilities) == 260);
static_assert(offsetof(DisplayDeviceInfo, directXVersion) == 264);
static_assert(sizeof(DisplayDeviceInfo) == 280);

// The graphics device at root +0x004. The slots that draw, present, set states
// or read the camera expect CreateDevice to have succeeded.
class _IDirectGraphics {
 public:
  virtual int Destroy() = 0;                              // 0
  virtual int Initialize() = 0;                           // 1: 0, -1, -2
  virtual int Shutdown() = 0;                             // 2
  virtual int HasDirect3D() = 0;                          // 3: 0 when it exists
  virtual int HasDevice() = 0;                            // 4: 0 when it exists
  virtual int CreateDevice(int unused) = 0;               // 5: main thread
  virtual int SetDefaultStates(int unused) = 0;           // 6
  virtual int SetWorldMatrix(const float* matrix) = 0;    // 7: float[16]
  virtual int SetDiffuseColor(const float* rgba) = 0;     // 8
  virtual int SetAddColor(const float* rgba) = 0;         // 9
  virtual int SetBrightness(int level, uint32_t colour) = 0;  // 10: 0..200, 0x00BBGGRR
  virtual int SetBlendMode(int mode) = 0;                 // 11: 1..4
  virtual int SetLinearFilter(int flag) = 0;              // 12
  virtual int ScreenToWorld(float* point) = 0;            // 13: float[3] in/out
  virtual int WorldToScreen(float* point) = 0;            // 14
  virtual int MatrixIdentity(float* out) = 0;             // 15
  virtual int MatrixCombine(float* out, const float* a, const float* b,
                            const float* c) = 0;          // 16
  virtual int MatrixTranslation(float* out, float x, float y, float z) = 0;  // 17
  virtual int MatrixRotation(float* out, float px, float py, float pz, float ax, float ay,
                             float az) = 0;               // 18: degrees
  virtual int MatrixScaling(float* out, float x, float y, float z, float percent) = 0;  // 19
  virtual int SetClearOnBegin(int flag) = 0;              // 20
  virtual int BeginFrame() = 0;                           // 21
  virtual int EndFrame() = 0;                             // 22: -2 Present failed
  virtual int PresentFrame() = 0;                         // 23
  virtual int BeginCapture() = 0;                         // 24
  // 25: 0; -1 null (the capture stays open) or failed (the capture is
  // over); -2 not the capturing thread.
  virtual int EndCapture(CaptureTarget* target) = 0;
  // 26: presents; 0, or -1 while the program is ending, the window is gone,
  // or the last EndCapture failed otherwise than through a lost device (a
  // retry would fail the same way).
  virtual int CancelCapture() = 0;
  virtual int Repaint() = 0;                              // 27
  virtual int RestoreDevice() = 0;                        // 28
  virtual int SetFullScreen(int flag) = 0;                // 29: main thread
  virtual int GetFullScreen(int* out) = 0;                // 30
  virtual int IsScreenSized() = 0;                        // 31: -1 when screen-sized
  virtual int GetEyePosition(float* out) = 0;             // 32: float[3]
  virtual int GetDeviceInfo(DisplayDeviceInfo* info) = 0;  // 33
};

// Blend modes of SetBlendMode.
inline constexpr int kBlendNormal = 1;
inline constexpr int kBlendAdditive = 2;
inline constexpr int kBlendDarkenAdd = 3;
inline constexpr int kBlendMultiply = 4;

// Pixel-format codes of CreateTexture and CheckFormat.
inline constexpr uint32_t kTextureA8 = 0x10000;
inline constexpr uint32_t kTextureX1R5G5B5 = 0x101;
inline constexpr uint32_t kTextureR5G6B5 = 0x201;
inline constexpr uint32_t kTextureA8R8G8B8 = 0x102;
inline constexpr uint32_t kTextureA4R4G4B4 = 0x401;
inline constexpr uint32_t kTextureAlpha32 = 0x10102;
inline constexpr uint32_t kTextureUYVY = 0x800;
inline constexpr uint32_t kTextureYUY2 = 0x801;
// Tiling flags of CreateTexture beside the code in bits 0-29.
inline constexpr uint32_t kTextureFormatMask = 0x3FFFFFFF;
inline constexpr uint32_t kTextureSingleTile256 = 0x40000000;
inline constexpr uint32_t kTextureSingleTileMax = 0x80000000;

// One vertex of a tile's quad (stream 0 of the vertex declaration).
struct QuadVertex {
  float x, y, z;
  uint32_t colour;  // D3DCOLOR
  float u, v;
};
static_assert(sizeof(QuadVertex) == 24);

// The four vertices of one tile, in triangle-strip order.
struct QuadBlock {
  QuadVertex vertex[4];
};
static_assert(sizeof(QuadBlock) == 96);

inline constexpr uint32_t kTextureRecordTag = 76;
inline constexpr uint32_t kTextureViewTag = 12;

// A tiled picture. Callers keep the handle and pass it back; they do not read
// inside. Tile i lies in column i % tilesPerRow and row i / tilesPerRow.
struct TextureRecord {
  uint32_t tag;  // kTextureRecordTag
  void* textureMutex;
  void* maskMutex;  // only while a mask exists
  IDirect3DTexture9** tiles;
  IDirect3DTexture9** maskTiles;  // null without a mask
  QuadBlock** quads;
  int32_t width;
  int32_t height;
  int32_t tilesPerRow;
  int32_t tileRows;
  int32_t tileCount;
  int32_t tileSide;   // texels, a power of two
  int32_t tileShift;  // log2 of tileSide
  uint32_t formatCode;
  int32_t texelBits;
  int32_t maskTexelBits;  // 0 without a mask, else 8 or 16
  int32_t maskEnabled;
  uint32_t tileFormat;  // D3DFORMAT
  uint32_t maskFormat;  // D3DFORMAT, 0 without a mask
};
static_assert(!kDirectXLayoutApplies || sizeof(TextureRecord) == kTextureRecordTag);
static_assert(!kDirectXLayoutApplies || offsetof(TextureRecord, formatCode) == 52);
static_assert(!kDirectXLayoutApplies || offsetof(TextureRecord, maskFormat) == 72);

// A rectangle of a record: its own quads over the record's tiles. It is drawn
// together with its record and destroyed before it.
struct TextureView {
  uint32_t tag;  // kTextureViewTag
  int32_t tileCount;
  QuadBlock** quads;
};
static_assert(!kDirectXLayoutApplies || sizeof(TextureView) == kTextureViewTag);

// The texture manager: its pointer is at root +0x4b0. Upload's header is a
// BITMAPINFOHEADER followed by three colour masks; its pixels are top-down
// rows of exactly width × bytes per pixel.
class _ID3DTexture {
 public:
  virtual int Destroy() = 0;  // 0
  virtual int CreateTexture(TextureRecord** out, int width, int height,
                            uint32_t flags) = 0;                        // 1
  virtual int CreateMask(TextureRecord* record) = 0;                    // 2
  virtual int ReleaseMask(TextureRecord* record) = 0;                   // 3
  virtual int EnableMask(TextureRecord* record, int flag) = 0;          // 4
  virtual int DestroyTexture(void* recordOrView) = 0;                   // 5
  virtual int CreateView(TextureRecord* record, const float* rect,
                         TextureView** out) = 0;                        // 6: {l, t, r, b} or null
  virtual int Upload(TextureRecord* record, const tagBITMAPINFOHEADER* header,
                     const void* pixels, const tagRECT* rect) = 0;      // 7
  virtual int UploadMask(TextureRecord* record, const uint8_t* alpha, int x, int y,
                         int sourceWidth, int sourceHeight) = 0;        // 8
  virtual int Draw(TextureRecord* record, TextureView* view) = 0;       // 9
  virtual int CheckFormat(uint32_t code) = 0;                           // 10
};
