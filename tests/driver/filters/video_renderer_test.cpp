// The video renderer with a stand-in upstream pin: which types it takes, the
// double buffer it sizes for each connection, and how it keeps, drops and
// copies frames from its own allocator or a foreign one.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>
#include <vector>

#include "driver/directshow/allocator.h"
#include "driver/filters/movie_types.h"
#include "driver/filters/video_renderer.h"
#include "tests/driver/filters/test_media_host.h"

namespace {

// An output pin that answers only what a connection asks of it.
class UpstreamPin final : public IPin {
 public:
  // Hands out the pin without adding a reference, since the counts below are constants.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IPin)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The pin is a plain member of the fixture, so its lifetime is the fixture's. Fixed non-zero
  // counts keep callers from taking a release for the last one.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Disconnect() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ConnectedTo(IPin**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO*) override { return E_NOTIMPL; }
  // The renderer's pin is an input, and a DirectShow connection joins an input to an output.
  HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* out) override {
    *out = PINDIR_OUTPUT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin**, ULONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EndOfStream() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE BeginFlush() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EndFlush() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override {
    return S_OK;
  }
};

// Takes over a media type's format block and frees it at the end of the scope. Copying an
// OwnedType would free the same block twice, so each one stays a single local.
struct OwnedType {
  explicit OwnedType(AM_MEDIA_TYPE t) : type(t) {}
  ~OwnedType() { CoTaskMemFree(type.pbFormat); }
  AM_MEDIA_TYPE type;
};

class VideoRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer_ = new _IMediaVideoRenderer;
    pin_ = renderer_->PinAt(0);
    ASSERT_EQ(pin_->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input_)), S_OK);
    // The query's reference is given back at once. input_ is a borrowed pointer that stays good
    // only while renderer_ lives.
    input_->Release();
  }
  // Runs after tests that never connected as well as those that already stopped. The renderer goes
  // first here; host_ and upstream_ are members and are destroyed later, so it can still call them
  // while shutting down.
  void TearDown() override {
    renderer_->Stop();
    pin_->Disconnect();
    renderer_->Release();
  }

  // Plays the upstream side by offering a YUY2 type straight to the input pin, with no filter
  // graph. The format block is freed on return, so the pin cannot go on pointing at it.
  HRESULT Connect(int width, int height) {
    OwnedType type(filters::Yuy2Type(width, height, 400000));
    return pin_->ReceiveConnection(&upstream_, &type.type);
  }

  // Copies the front half, so the result stays as it was when later frames swap or overwrite the
  // buffer. Needs a connection, which gives FrameBytes() its value.
  std::vector<uint8_t> Front() {
    void* front = nullptr;
    EXPECT_EQ(renderer_->GetFrontBuffer(&front), 0);
    const auto* bytes = static_cast<const uint8_t*>(front);
    return std::vector<uint8_t>(bytes, bytes + renderer_->FrameBytes());
  }

  TestMediaHost host_;
  UpstreamPin upstream_;
  _IMediaVideoRenderer* renderer_ = nullptr;
  dshow::Pin* pin_ = nullptr;
  IMemInputPin* input_ = nullptr;
};

TEST_F(VideoRendererTest, TakesEvenBoundedYuy2FramesOnly) {
  struct Case {
    int width, height;
    HRESULT accepted;
  };
  // Width must be even and neither side may pass 2048: 2048x2048 is the largest frame taken, 2050
  // is even but too wide, 2049 rows are one too many, and an empty frame is refused.
  for (const Case& c : {Case{320, 240, S_OK}, Case{2048, 2048, S_OK}, Case{321, 240, S_FALSE},
                        Case{2050, 16, S_FALSE}, Case{16, 2049, S_FALSE}, Case{0, 16, S_FALSE}}) {
    OwnedType type(filters::Yuy2Type(c.width, c.height, 0));
    EXPECT_EQ(pin_->QueryAccept(&type.type), c.accepted) << c.width << "x" << c.height;
  }
  OwnedType pcm(filters::PcmType(44100, 2));
  EXPECT_EQ(pin_->QueryAccept(&pcm.type), S_FALSE);
  OwnedType mpeg(filters::MpegVideoType(320, 240, 0));
  EXPECT_EQ(pin_->QueryAccept(&mpeg.type), S_FALSE);
}

TEST_F(VideoRendererTest, EachConnectionSizesTheDoubleBufferAfresh) {
  MovieVideoFormat format{};
  // Before a connection there is neither a format nor a buffer to report.
  EXPECT_EQ(renderer_->GetFormat(&format), -1);
  EXPECT_EQ(renderer_->GetBuffer(nullptr, nullptr), -1);
  ASSERT_EQ(Connect(320, 240), S_OK);
  uint32_t bytes = 0;
  ASSERT_EQ(renderer_->GetBuffer(nullptr, &bytes), 0);
  EXPECT_EQ(bytes, 640u * 240);
  ASSERT_EQ(renderer_->GetFormat(&format), 0);
  EXPECT_EQ(format.size, 40u);
  EXPECT_EQ(format.width, 320);
  EXPECT_EQ(format.height, 240);
  EXPECT_EQ(format.planes, 1);
  EXPECT_EQ(format.bits, 16);
  EXPECT_EQ(format.compression, 0u);
  ASSERT_EQ(pin_->Disconnect(), S_OK);
  // 162 pixels take 324 bytes, already a multiple of 4, so no padding is added. The smaller size
  // also shows that nothing is left of the first connection's 153600 bytes.
  ASSERT_EQ(Connect(162, 10), S_OK);
  ASSERT_EQ(renderer_->GetBuffer(nullptr, &bytes), 0);
  EXPECT_EQ(bytes, 324u * 10);  // rows of 2 bytes a pixel rounded up to 4
  ASSERT_EQ(renderer_->GetFormat(&format), 0);
  EXPECT_EQ(format.width, 162);
}

// A foreign allocator's samples are copied, never more than they hold; a frame
// that comes while the last one waits is dropped.
TEST_F(VideoRendererTest, CopiesForeignSamplesUpToTheirLengthAndDropsWhileAFrameWaits) {
  ASSERT_EQ(Connect(16, 8), S_OK);
  auto* foreign = new dshow::MemoryAllocator;
  // Two buffers of 4096 bytes, alignment 1, no prefix. A 16x8 frame takes 16 * 2 * 8 = 256 bytes,
  // so a sample has room for far more than a frame.
  ALLOCATOR_PROPERTIES wanted{2, 4096, 1, 0}, actual{};
  // The order is fixed: an allocator takes its properties only while decommitted, and hands out
  // samples only once committed.
  ASSERT_EQ(foreign->SetProperties(&wanted, &actual), S_OK);
  ASSERT_EQ(input_->NotifyAllocator(foreign, FALSE), S_OK);
  // The answer follows the 0 and -1 convention: -1 means a foreign allocator, 0 the pin's own.
  EXPECT_EQ(static_cast<_IMediaVideoInputPin*>(pin_)->UsesOwnAllocator(), -1);
  ASSERT_EQ(foreign->Commit(), S_OK);
  ASSERT_EQ(renderer_->Run(0), S_OK);  // no clock: frames are shown at once

  const uint32_t frame = renderer_->FrameBytes();
  // Fills the whole sample but declares only `length` bytes of it as data, so a copy that ignores
  // the length brings extra fill bytes into the frame. Releasing the sample returns it to the pool
  // of two; without that a later GetBuffer would block.
  auto deliver = [&](uint8_t fill, LONG length) {
    IMediaSample* sample = nullptr;
    ASSERT_EQ(foreign->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    BYTE* bytes = nullptr;
    sample->GetPointer(&bytes);
    std::memset(bytes, fill, size_t(sample->GetSize()));
    sample->SetActualDataLength(length);
    EXPECT_EQ(input_->Receive(sample), S_OK);
    sample->Release();
  };
  EXPECT_EQ(renderer_->IsFrameReady(), -1);
  // 128 of the 256 bytes are declared; the other 128 must read as zero. Readiness is asked
  // straight after Receive, so the frame has to be stored by the time that call returns.
  deliver(0xAB, LONG(frame / 2));
  ASSERT_EQ(renderer_->IsFrameReady(), 0);
  std::vector<uint8_t> expected(frame, 0);
  std::fill(expected.begin(), expected.begin() + frame / 2, uint8_t(0xAB));
  EXPECT_EQ(Front(), expected);
  deliver(0xCD, LONG(frame));  // the first is not taken yet
  EXPECT_EQ(Front(), expected);
  // Releasing the frame clears its ready state, and only then is the next delivery kept.
  EXPECT_EQ(renderer_->ReleaseFrame(), 0);
  EXPECT_EQ(renderer_->IsFrameReady(), -1);
  deliver(0xCD, LONG(frame));
  EXPECT_EQ(Front(), std::vector<uint8_t>(frame, 0xCD));
  EXPECT_GT(host_.frameThreadRoles.load(), 0);
  // Stop comes first, so that the renderer is done with samples before their allocator is
  // decommitted and released.
  renderer_->Stop();
  foreign->Decommit();
  foreign->Release();
}

// With its own allocator the decoder writes into the back half, which
// becomes the front; the sample then points at the other half.
TEST_F(VideoRendererTest, ItsOwnSampleIsWrittenInPlaceAndSwapsHalves) {
  ASSERT_EQ(Connect(16, 8), S_OK);
  IMemAllocator* own = nullptr;
  ASSERT_EQ(input_->GetAllocator(&own), S_OK);
  // Asks for four buffers of one byte. The pin's allocator answers with what it really has: one
  // buffer of exactly a frame.
  ALLOCATOR_PROPERTIES wanted{4, 1, 1, 0}, actual{};
  ASSERT_EQ(own->SetProperties(&wanted, &actual), S_OK);
  EXPECT_EQ(actual.cBuffers, 1);
  EXPECT_EQ(uint32_t(actual.cbBuffer), renderer_->FrameBytes());
  ASSERT_EQ(input_->NotifyAllocator(own, FALSE), S_OK);
  EXPECT_EQ(static_cast<_IMediaVideoInputPin*>(pin_)->UsesOwnAllocator(), 0);
  ASSERT_EQ(own->Commit(), S_OK);
  ASSERT_EQ(renderer_->Run(0), S_OK);
  void* buffer = nullptr;
  ASSERT_EQ(renderer_->GetBuffer(&buffer, nullptr), 0);

  // Three frames over two halves: the third goes into the half that the first used, so both have
  // served as back and as front.
  for (uint8_t fill : {uint8_t(0x11), uint8_t(0x22), uint8_t(0x33)}) {
    IMediaSample* sample = nullptr;
    ASSERT_EQ(own->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    BYTE* bytes = nullptr;
    sample->GetPointer(&bytes);
    std::memset(bytes, fill, renderer_->FrameBytes());
    sample->SetActualDataLength(LONG(renderer_->FrameBytes()));
    EXPECT_EQ(input_->Receive(sample), S_OK);
    void* front = nullptr;
    renderer_->GetFrontBuffer(&front);
    EXPECT_EQ(front, bytes);  // written in place
    // Asked again after Receive, the same sample gives a new address: the half that has just
    // become the back.
    BYTE* next = nullptr;
    sample->GetPointer(&next);
    EXPECT_NE(next, bytes);
    EXPECT_EQ(Front(), std::vector<uint8_t>(renderer_->FrameBytes(), fill));
    // The allocator has a single sample, so it must be released before the next round's GetBuffer.
    sample->Release();
    renderer_->ReleaseFrame();
  }
  renderer_->Stop();
  own->Decommit();
  own->Release();
}

}  // namespace
