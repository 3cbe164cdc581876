/*
 * Handles movie files for the codec interface. Calls for another kind or extension get -1 before a
 * player is touched. GetInfo creates a player just to probe the file, whereas Open uses the one
 * already attached to the caller's resource.
 */
#include "codecs/media/movie_codec.h"

#include "codecs/name_extension.h"

namespace {

bool IsMovieName(const char* name) {
  return HasExtension(name, ".mpg") || HasExtension(name, ".avi");
}

}  // namespace

int MovieCodec::GetInfo(int kind, const char* name, void* info) {
  if (kind != kCodecMedia || !info || !IsMovieName(name)) return -1;
  _IDirectShow* factory = factory_();
  _MEDIARESOURCE* resource = nullptr;
  if (!factory || factory->CreatePlayer(&resource) != 0 || !resource) return -1;
  _IMediaPlayer* player = MediaPlayerOf(resource);
  int result = -1;
  MovieVideoFormat video{};
  if (player && player->BuildGraph(name) == 0 && player->GetVideoFormat(&video) == 0) {
    AudioFormat audio{};
    // The result is not checked: audio starts cleared, so if nothing is filled in, channels stays
    // 0 and kMediaSound is left out.
    resource->control->GetAudioFormat(&audio);
    auto* out = static_cast<MediaInfo*>(info);
    out->kind = kMediaMovie;
    out->width = uint32_t(video.width);
    out->height = uint32_t(video.height);
    out->bitDepth = video.bits;
    out->sampleRate = audio.sampleRate;
    out->bitsPerSample = audio.bitsPerSample;
    out->channels = audio.channels;
    if (out->bitDepth != 0) out->kind |= kMediaPicture;
    if (out->channels != 0) out->kind |= kMediaSound;
    result = 0;
  }
  // Reached whether or not the probe worked, so the player made above does not outlive the call.
  factory->DestroyPlayer(resource);
  return result;
}

int MovieCodec::Open(int kind, void* target, const char* name, void*) {
  auto* resource = static_cast<_MEDIARESOURCE*>(target);
  if (kind != kCodecMedia || !resource || !(resource->kind & kMediaMovie) || !IsMovieName(name))
    return -1;
  if (_IMediaPlayer* player = MediaPlayerOf(resource)) player->Open(name);
  return 0;
}
