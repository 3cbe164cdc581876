#pragma once
// The host services the framework classes call through. The module's entry
// fills them from the service table once, before Main runs; tests that run
// framework classes without a host fill them with their own objects.
#include "plugin/audio.h"
#include "plugin/extend.h"
#include "plugin/file.h"
#include "plugin/host_services.h"
#include "plugin/input.h"
#include "plugin/movie.h"
#include "plugin/resource.h"
#include "plugin/script.h"
#include "plugin/video.h"

struct FrameworkHost {
  _ISearch* search = nullptr;
  _ITimer* timer = nullptr;
  _ISignal* signal = nullptr;
  _IMouse* mouse = nullptr;
  _IWindow* window = nullptr;
  _IScript* script = nullptr;
  _IScriptRegister* scriptRegister = nullptr;
  _IScriptLog* scriptLog = nullptr;
  _IScriptExtendedMemory* scriptMemory = nullptr;
  _IFile* file = nullptr;
  _IResource* resource = nullptr;
  _IFont* font = nullptr;
  _ISurface* surface = nullptr;
  _ISurfaceRenderer* surfaceRenderer = nullptr;
  _ISurfaceAnimation* surfaceAnimation = nullptr;
  _IVideoLayer* videoLayer = nullptr;
  _IVideoRenderer* videoRenderer = nullptr;
  _IVideoGroup* videoGroup = nullptr;
  _IVideoCapture* videoCapture = nullptr;
  _IAudioLayer* audioLayer = nullptr;
  _IAudioRenderer* audioRenderer = nullptr;
  _IAudioBuffer* audioBuffer = nullptr;
  _IMovieBuffer* movieBuffer = nullptr;
  _IExtend* extend = nullptr;
};

FrameworkHost& Framework();

// The game clock in milliseconds.
uint32_t GameClockNow();
// A value of the host's random generator; 0 without a timer service.
uint32_t GameRandom();
