#pragma once
// Media handed between modules: the resource handle of a surface, a sound or a
// movie, the records of a picture request and of a decoded sound stream, the
// stream itself (_IAudioCodec), the playback control of a sound resource
// (_IAudioControl) and the animation object of a multi-frame picture.
#include <cstddef>
#include <cstdint>

#include "plugin/records.h"
#include "plugin/system.h"

class _IAudioControl;

// The handle of a surface, a sound resource or a movie buffer. It belongs to
// the module that made it; every module checks the kind (kMediaPicture,
// kMediaSound, kMediaMovie of plugin/records.h) before use.
struct _MEDIARESOURCE {
  uint32_t kind;
  void* picture;             // the video device's surface object
  _IAudioControl* control;   // the sound control
  void* player;              // the driver's media player
};
static_assert(sizeof(void*) != 4 || sizeof(_MEDIARESOURCE) == 16);
static_assert(sizeof(void*) != 4 || offsetof(_MEDIARESOURCE, picture) == 4);
static_assert(sizeof(void*) != 4 || offsetof(_MEDIARESOURCE, control) == 8);
static_assert(sizeof(void*) != 4 || offsetof(_MEDIARESOURCE, player) == 12);

// A picture request, filled by the game and passed through the resource
// device to the picture codec.
struct DecodeParams {
  int32_t x, y;              // destination
  int32_t width, height;     // 0: the picture's
  int32_t sourceX, sourceY;
  uint8_t unused0[8];
  uint32_t key;              // descrambling key; its low byte is used, 0 none
  uint8_t unused1[12];
};
static_assert(sizeof(DecodeParams) == 48);
static_assert(offsetof(DecodeParams, sourceX) == 16);
static_assert(offsetof(DecodeParams, key) == 32);

// What a decoded sound stream reports through GetFormat.
struct AudioFormat {
  float msPerBlock;
  uint32_t bytesPerBlock;    // 16-bit PCM
  uint32_t blockCount;
  uint32_t minBitRate;
  uint32_t maxBitRate;
  uint32_t sampleRate;
  uint16_t bitsPerSample;
  uint16_t channels;
};
static_assert(sizeof(AudioFormat) == 28);
static_assert(offsetof(AudioFormat, sampleRate) == 20);
static_assert(offsetof(AudioFormat, channels) == 26);

// A decoded sound stream, made by a sound codec with a count of 1 and handed to
// a sound control, which keeps that reference. Read fills exactly one block
// (silence where no sound is ready) and answers -1 once a stream that does not
// loop has ended; Start restarts from the beginning; Stop may come at any time.
class _IAudioCodec {
 public:
  virtual int AddRef() = 0;                                  // 0
  virtual int Release() = 0;                                 // 1: deletes at 0
  virtual int QueryInterface(InterfaceId id, void** out) = 0;  // 2: -1
  virtual int Open(const char* name) = 0;                    // 3
  virtual int Close() = 0;                                   // 4
  virtual int GetName(char** out) = 0;                       // 5
  virtual int GetFormat(AudioFormat* out) = 0;               // 6
  virtual int GetBlockSize(uint32_t* out) = 0;               // 7: bytes every Read delivers
  virtual int Read(void* destination) = 0;                   // 8
  virtual int Start(int32_t loop) = 0;                       // 9
  virtual int Stop() = 0;                                    // 10
  virtual int IsEnded() = 0;                                 // 11: -1 ended or stopped, 0 running
  virtual int Destroy() = 0;                                 // 12
  virtual int GetHandle(void** out) = 0;                     // 13: the stream's file handle
};

// The playback of a sound resource, shared with the driver's media player.
// States: 0 stopped, 1 playing, 2 paused.
class _IAudioControl {
 public:
  virtual int AddRef() = 0;                                  // 0
  virtual int Release() = 0;                                 // 1
  virtual int QueryInterface(InterfaceId id, void** out) = 0;  // 2: -1
  virtual int Destroy() = 0;                                 // 3
  virtual int GetSourceName(const char** out) = 0;           // 4
  virtual int GetAudioFormat(AudioFormat* out) = 0;          // 5
  virtual int SetSource(_IAudioCodec* source) = 0;           // 6: takes the reference
  virtual int Play(uint32_t loop) = 0;                       // 7
  virtual int Stop() = 0;                                    // 8
  virtual int Pause() = 0;                                   // 9: nested
  virtual int GetState() = 0;                                // 10
  virtual int GetPosition(uint32_t* ms) = 0;                 // 11
  virtual int SetVolume(int volume) = 0;                     // 12: 0..100
  virtual int SetBalance(int balance) = 0;                   // 13: -100..100
  virtual int SetRate(int percent) = 0;                      // 14: 50..200
  virtual int GetLevel(int* out) = 0;                        // 15: hundredths of a dB
  virtual int SetUserValue(uint32_t value) = 0;              // 16
  virtual int GetUserValue(uint32_t* out) = 0;               // 17
  virtual int StreamThread() = 0;                            // 18: the streaming thread's body
};

// Lip sync of a character's mouth from a playing voice; the animation object
// keeps its own copy of the record and of the frame list.
struct LipSyncTable {
  _MEDIARESOURCE* voice;     // kind exactly kMediaSound
  int32_t baseFrame;         // shown while the voice is silent or stopped
  int32_t x, y;
  int32_t frameCount;        // > 0
  const int32_t* frames;     // closed to widest
};
static_assert(sizeof(void*) != 4 || sizeof(LipSyncTable) == 24);
static_assert(sizeof(void*) != 4 || offsetof(LipSyncTable, frames) == 20);

// The animation object the picture codec attaches to a surface for a
// multi-frame picture; the video device forwards its surface-animation calls
// to it and ticks it once per refresh of the surface's texture.
class _IMcaCodec : public _IUnknown {
 public:
  virtual int Destroy() = 0;                                              // 3
  virtual int GetFrameCount(int32_t* out) = 0;                            // 4
  virtual int GetFrameInfo(uint32_t index, uint32_t out[5]) = 0;          // 5: x, y, w, h, bpp
  virtual int SetFrameOffset(int32_t x, int32_t y) = 0;                   // 6
  virtual int DrawFrame(uint32_t index, int32_t x, int32_t y) = 0;        // 7
  virtual int SetLipSync(int32_t what, int32_t on) = 0;                   // 8: what = 2
  virtual int BindLipSync(const LipSyncTable* table) = 0;                 // 9
  virtual int Tick() = 0;                                                 // 10
};
