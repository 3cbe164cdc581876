// The codec built in process over the fake services.
#include "codecs/image/image_codec.h"
#include "tests/codecs/image/codec_fakes.h"
#include "tests/codecs/image/codec_under_test.h"

namespace codectest {

_ICodec* CodecUnderTest() {
  static FileEntry files;
  static SurfaceEntry surfaces;
  static TimerEntry timer;
  static picture::ImageCodec codec({&files, &surfaces, &timer});
  return &codec;
}

}  // namespace codectest
