/*
 * Opens a movie file into one device buffer and hangs a video and an audio layer on it. The
 * constructor sets the name before Open, because LayerID finds and creates layers by that name.
 * Later calls look their layer up anew each time: picture calls through the buffer, sound and play
 * control through the name.
 */
#include "game/system/movie_layer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/system/exception_class.h"
#include "game/system/framework_host.h"
#include "plugin/movie.h"

namespace {

// Tested in this order.
const char* const kMovieExtensions[] = {".MPG", ".mpg", ".AVI", ".avi"};

// The extension may stand anywhere in the name but must match in case: "op.avi" is kept, "op"
// becomes "op.MPG" and a null name gives ".MPG".
std::string MovieFileName(const char* file) {
  std::string name = file ? file : "";
  if (name.find('.') != std::string::npos)
    for (const char* extension : kMovieExtensions)
      if (name.find(extension) != std::string::npos) return name;
  return name + ".MPG";
}

}  // namespace

_MOVIELAYER::_MOVIELAYER(const char* name, int32_t order, uint32_t command, const char* file)
    : order_(order), command_(command) {
  SetName(name);
  Open(command, file);
}

_MOVIELAYER::~_MOVIELAYER() { Release(); }

int _MOVIELAYER::Open(uint32_t command, const char* file) {
  FrameworkHost& host = Framework();
  // A second Open reuses the buffer it already has.
  if (!buffer_ && host.movieBuffer && host.movieBuffer->CreateBuffer(&buffer_) != 0)
    buffer_ = nullptr;
  command_ = command ? command : kMoviePlayLooping;
  // Without a movie device there is no buffer, and none is opened.
  if (buffer_) host.resource->OpenMedia(buffer_, MovieFileName(file).c_str(), nullptr);
  LayerID();
  return 1;
}

void _MOVIELAYER::LayerID() {
  // Number 0 is refused because both layer lookups answer 0 for "none".
  if (order_ == 0) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "_MOVIELAYER::LayerID -> ０番のレイヤーが指定されました。\nOrderID = %d", 0);
    throw ExceptionClass(message, ".\\source\\system\\MovieLayer", 111);
  }
  FrameworkHost& host = Framework();
  LayerInfo info{};
  // A video layer is made only when neither the number nor the name finds one.
  if (host.videoLayer->GetLayerInfo(uint32_t(order_), &info) != 0 &&
      host.videoLayer->GetLayerInfoByName(name_, &info) != 0)
    host.videoLayer->CreateLayer(uint32_t(order_), buffer_, name_);
  AudioStatus status{};
  // A status with layer id 0 counts as no layer. An audio layer found by number or name ends the
  // call, so the play command goes just to a newly made one.
  if (host.audioLayer->GetStatus(order_, &status) == 0 && status.layerId != 0) return;
  status = AudioStatus{};
  if (host.audioLayer->GetStatusByName(name_, &status) == 0 && status.layerId != 0) return;
  host.audioLayer->CreateLayer(order_, buffer_, name_);
  host.audioRenderer->Command(order_, command_);
}

int32_t _MOVIELAYER::AudioLayer() {
  AudioStatus status{};
  return Framework().audioLayer->GetStatusByName(name_, &status) == 0 ? status.layerId : 0;
}

uint32_t _MOVIELAYER::VideoLayer() {
  LayerInfo info{};
  if (!buffer_ || Framework().videoLayer->GetLayerInfoBySurface(buffer_, &info) != 0) return 0;
  return uint32_t(info.number);
}

int _MOVIELAYER::Show(uint32_t flag) {
  const uint32_t number = VideoLayer();
  if (number == 0) {
    name_[0] = 0;
    return 0;
  }
  Framework().videoRenderer->ShowLayer(number, flag);
  return 1;
}

int _MOVIELAYER::SetScale(float pivotX, float pivotY, float percent) {
  const uint32_t number = VideoLayer();
  if (number == 0) return 0;
  Framework().videoRenderer->SetScale(number, pivotX, pivotY, 0.0f, percent, -1.0f);
  return 1;
}

int _MOVIELAYER::Command(uint32_t command) {
  return Framework().audioRenderer->Command(AudioLayer(), command) == 0 ? 1 : 0;
}

int _MOVIELAYER::SetVolume(int32_t volume) {
  volume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
  return Framework().audioRenderer->SetVolume(AudioLayer(), volume) == 0 ? 1 : 0;
}

int _MOVIELAYER::GetPlayState() {
  int32_t state = -1;
  return Framework().audioRenderer->GetState(AudioLayer(), &state) == 0 ? state : -1;
}

void _MOVIELAYER::Release() {
  // The number is read before the buffer goes, since the layers go with it. Nulling the buffer
  // afterwards lets the destructor follow an explicit Release without deleting it twice.
  if (const int32_t layer = AudioLayer()) order_ = layer;
  if (buffer_ && Framework().movieBuffer) Framework().movieBuffer->DeleteBuffer(buffer_);
  buffer_ = nullptr;
}
