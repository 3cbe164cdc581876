#pragma once
// The MPEG audio decoder used where the system has none: the splitter's
// Layer II payload in, 16-bit PCM out for the system's DirectSound renderer,
// over the project's Layer II decoder.
#include <dshow.h>

// Null when it could not be made.
IBaseFilter* NewMpegAudioDecoder();
