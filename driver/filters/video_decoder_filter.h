#pragma once
// The MPEG-1 video decoder used where the system has none: the splitter's
// video payload in, YUY2 frames in display order out, over mpeg::VideoDecoder.
#include <dshow.h>

// Null when it could not be made.
IBaseFilter* NewMpegVideoDecoder();
