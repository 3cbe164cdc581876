#pragma once
// _MOVIELAYER plays a movie file as one video layer and one audio layer of
// the same order number over one movie buffer of the movie device. The video
// layer is found by the buffer, the audio layer by the object's name.
// Operations answer 1 for success and 0 for failure unless their comment
// says otherwise.
#include <cstdint>

#include "game/system/game_layers.h"

// Play command words: low 2 bits 0 stop, 1 play, 2 pause; bit 31 loop.
inline constexpr uint32_t kMoviePlayLooping = 0x80000001;

class _MOVIELAYER : public _LAYERBASE {
 public:
  _MOVIELAYER(const char* name, int32_t order, uint32_t command, const char* file);
  ~_MOVIELAYER() override;

  _MEDIARESOURCE* Shown() override { return buffer_; }

  // Opens the file into the buffer (".MPG" added where no movie extension
  // is named) and makes the layers; 1.
  int Open(uint32_t command, const char* file);
  // Makes the video and the audio layer where they do not exist yet; the
  // audio layer starts with the play command word.
  void LayerID();
  int Show(uint32_t flag);                                  // 0 without video layer
  int SetScale(float pivotX, float pivotY, float percent);  // y follows x
  int Command(uint32_t command);
  int SetVolume(int32_t volume);                            // clamped to 0..100
  int GetPlayState();                                       // kAudioStopped..., -1 failed
  // Lets go of the buffer (and with it of both layers).
  void Release();

 private:
  // The audio layer with the object's name, 0 when none.
  int32_t AudioLayer();
  // The video layer that shows the buffer, 0 when none.
  uint32_t VideoLayer();

  _MEDIARESOURCE* buffer_ = nullptr;
  int32_t order_;
  uint32_t command_;
};
