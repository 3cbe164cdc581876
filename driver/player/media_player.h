#pragma once
// The media player: a DirectShow graph from the driver's source filter, the
// MPEG-1 splitter and decoders (the system's, else the driver's own), the
// system's DirectSound renderer and the driver's video renderer. Frames are
// converted into a frame texture that the video device draws like a surface;
// the sound is controlled through the player's _IAudioControl face.
#include <dshow.h>

#include "plugin/media_player.h"

class _IMediaVideoRenderer;
class _IStreamFilter;

class MediaPlayer final : public _IMediaPlayer {
 public:
  // The resource the factory hands out; count 1.
  static MediaPlayer* Create();
  _MEDIARESOURCE* Resource() { return &resource_; }
  _IAudioControl* Face() { return &face_; }

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId, void** out) override { return -1; }
  int Destroy() override;
  int BuildGraph(const char* name) override;
  int Open(const char* name) override;
  int Close() override;
  int SetVolume(int volume) override;
  int SetBalance(int balance) override;
  int SetRate(int percent) override;
  int Update() override;
  int UploadFrame() override;
  int GetFrame(void** frame, MovieVideoFormat* format) override;
  int ReleaseFrame() override;
  int GetVideoFormat(MovieVideoFormat* format) override;
  int AcquireTexture(TextureRecord** out) override;
  int GetPosition(uint32_t* ms) override;
  int GetState() override { return state_; }

  // The face's playback.
  int Play(uint32_t loop);
  int Stop();
  int Pause();
  int GetAudioFormat(AudioFormat* out);

 private:
  class AudioFace final : public _IAudioControl {
   public:
    explicit AudioFace(MediaPlayer* player) : player_(player) {}
    int AddRef() override { return player_->AddRef(); }
    int Release() override { return player_->Release(); }
    int QueryInterface(InterfaceId, void**) override { return -1; }
    int Destroy() override { return player_->Destroy(); }
    int GetSourceName(const char**) override { return -1; }
    int GetAudioFormat(AudioFormat* out) override { return player_->GetAudioFormat(out); }
    int SetSource(_IAudioCodec*) override { return -1; }
    int Play(uint32_t loop) override { return player_->Play(loop); }
    int Stop() override { return player_->Stop(); }
    int Pause() override { return player_->Pause(); }
    int GetState() override { return player_->GetState(); }
    int GetPosition(uint32_t* ms) override { return player_->GetPosition(ms); }
    int SetVolume(int volume) override { return player_->SetVolume(volume); }
    int SetBalance(int balance) override { return player_->SetBalance(balance); }
    int SetRate(int percent) override { return player_->SetRate(percent); }
    int GetLevel(int* out) override;
    int SetUserValue(uint32_t value) override;
    int GetUserValue(uint32_t* out) override;
    int StreamThread() override { return 0; }

   private:
    MediaPlayer* player_;
    uint32_t userValue_ = 0;
  };

  MediaPlayer();
  ~MediaPlayer();
  // Adds a new instance of a system filter, or the driver's own one when the
  // system has none or trySystem is false.
  void AddDecoder(const CLSID& system, IBaseFilter* (*ours)(), const wchar_t* name,
                  bool trySystem);
  // Adds the filters and renders the source; false when the file is missing.
  bool Assemble(const char* name, bool trySystem);
  void EmptyGraph();

  // The surface object's head (kMediaPlayerHeadBytes with the vtable).
  _MEDIARESOURCE resource_;
  uint8_t head_[kMediaPlayerHeadBytes - 4 - sizeof(_MEDIARESOURCE)] = {};

  AudioFace face_;
  LONG refs_ = 1;
  IGraphBuilder* graph_ = nullptr;
  IMediaControl* control_ = nullptr;
  IMediaEvent* events_ = nullptr;
  IMediaPosition* position_ = nullptr;
  IBasicAudio* audio_ = nullptr;
  _IStreamFilter* source_ = nullptr;
  _IMediaVideoRenderer* renderer_ = nullptr;
  IBaseFilter* soundRenderer_ = nullptr;
  uint32_t loop_ = 0;
  int state_ = kPlayerStopped;
  int pauseCount_ = 0;
  REFTIME pausedAt_ = 0;  // seconds, where the first of the nested pauses stopped
  TextureRecord* texture_ = nullptr;
  HANDLE frameEvent_;  // manual reset: set once the first frame has arrived
  MovieVideoFormat format_{};
  int formatIndex_ = 0;
};
