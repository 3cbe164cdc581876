#pragma once
// The driver's media player and its factory, as the media codec, the video
// device and the audio device reach them. A player is handed out as a
// _MEDIARESOURCE of kind kMediaMovie: resource +4 is the player (read by the
// video device with the surface object's layout, so its first 164 bytes
// follow SurfaceObject: bits per pixel, green mask and creation flags 0, the
// frame width and height at their offsets), +8 its _IAudioControl face, +12
// the player again (the owner).
#include <cstdint>

#include "plugin/media.h"
#include "plugin/surface.h"

struct TextureRecord;

// The 44-byte video format: a BITMAPINFOHEADER of the frame (16 bits, one
// plane, compression 0) and 24 zero bytes.
struct MovieVideoFormat {
  uint32_t size;  // 40
  int32_t width;
  int32_t height;
  uint16_t planes;  // 1
  uint16_t bits;    // 16
  uint32_t compression;
  uint8_t zero[24];
};
static_assert(sizeof(MovieVideoFormat) == 44);

inline constexpr uint32_t kMediaPlayerHeadBytes = 164;

// States of GetState.
inline constexpr int kPlayerStopped = 0;
inline constexpr int kPlayerPlaying = 1;
inline constexpr int kPlayerPaused = 2;

class _IMediaPlayer : public _IBaseSurface {
 public:
  virtual int BuildGraph(const char* name) = 0;                       // 4
  virtual int Open(const char* name) = 0;                             // 5
  virtual int Close() = 0;                                            // 6
  virtual int SetVolume(int volume) = 0;                              // 7: 0..100
  virtual int SetBalance(int balance) = 0;                            // 8: -100..100
  virtual int SetRate(int percent) = 0;                               // 9: 50..200
  virtual int Update() = 0;                                           // 10: 0 a frame waits
  virtual int UploadFrame() = 0;                                      // 11
  virtual int GetFrame(void** frame, MovieVideoFormat* format) = 0;   // 12
  virtual int ReleaseFrame() = 0;                                     // 13
  virtual int GetVideoFormat(MovieVideoFormat* format) = 0;           // 14
  virtual int AcquireTexture(TextureRecord** out) = 0;                // 15: AddRefs the player
  virtual int GetPosition(uint32_t* ms) = 0;                          // 16
  virtual int GetState() = 0;                                         // 17
};

// The player of a movie resource, or null for another kind.
inline _IMediaPlayer* MediaPlayerOf(const _MEDIARESOURCE* handle) {
  return handle && (handle->kind & kMediaMovie) ? static_cast<_IMediaPlayer*>(handle->player)
                                                : nullptr;
}

// The media-player factory at driver root +0x524 (a vtable pointer only).
class _IDirectShow {
 public:
  virtual int Destroy(uint32_t flags) = 0;                            // 0
  virtual int Initialize() = 0;                                       // 1
  virtual int Shutdown() = 0;                                         // 2
  virtual int CreatePlayer(_MEDIARESOURCE** out) = 0;                 // 3
  virtual int DestroyPlayer(_MEDIARESOURCE* player) = 0;              // 4
  virtual int Unsupported(void* argument) = 0;                        // 5: -1
  virtual int PlayerPlay(_MEDIARESOURCE* player, int loop) = 0;       // 6
  virtual int PlayerStop(_MEDIARESOURCE* player) = 0;                 // 7
  virtual int PlayerPause(_MEDIARESOURCE* player) = 0;                // 8
  virtual int PlayerSetRate(_MEDIARESOURCE* player, int percent) = 0;  // 9
};

// How a module finds the factory: null without a driver (a seam for tests).
using PlayerFactorySource = _IDirectShow* (*)();
