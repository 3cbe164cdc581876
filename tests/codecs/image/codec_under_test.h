#pragma once
// The codec object the codec tests run against: built directly in the
// native build, the loaded "imagecodec" plug-in in the Windows build. Its
// services are the fakes of codec_fakes.h.
#include "plugin/codec.h"

namespace codectest {
_ICodec* CodecUnderTest();
}
