#pragma once
// The MPEG-1 system stream splitter used where the system has none that takes
// system streams: it pulls the stream through the source's IAsyncReader,
// reads pack and packet headers (mpeg::ReadSystemUnit), and delivers the
// first video and the first audio stream on two output pins with the
// packets' presentation times.
#include <dshow.h>

// Null when it could not be made.
IBaseFilter* NewMpegSplitter();
