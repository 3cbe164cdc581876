#pragma once
// The movie half of the "mediacodec" codec: ".mpg" and ".avi" files are
// described by probing them with a media player of the driver's factory, and
// opened into movie buffers (the players the movie device hands out).
#include "plugin/codec.h"
#include "plugin/media_player.h"

class MovieCodec final : public _ICodec {
 public:
  explicit MovieCodec(PlayerFactorySource factory) : factory_(factory) {}

  int Destroy() override { return 0; }
  int Notify(void*) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int kind, const char* name, void* info) override;
  int Open(int kind, void* target, const char* name, void* parameters) override;

 private:
  PlayerFactorySource factory_;
};
