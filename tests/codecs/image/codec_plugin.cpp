// The "imagecodec" plug-in loaded through the fake host, with the fake
// services installed at their service-table offsets.
#include "tests/codecs/image/codec_fakes.h"
#include "tests/codecs/image/codec_under_test.h"
#include "tests/support/fake_host.h"

namespace codectest {

_ICodec* CodecUnderTest() {
  // Kept to the end of the process: animations of the plug-in may outlive a test.
  static testsupport::FakeHost* host = [] {
    auto* h = new testsupport::FakeHost;
    h->Install<FileEntry>(kServiceFile);
    h->Install<SurfaceEntry>(kServiceSurface);
    h->Install<TimerEntry>(kServiceTimer);
    return h;
  }();
  static _ICodec* codec = static_cast<_ICodec*>(host->Load(IMAGECODEC_DLL));
  return codec;
}

}  // namespace codectest
