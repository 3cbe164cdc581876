/*
 * Decodes MPEG-1 video payload into YUY2 samples. The input pin's callbacks drive the work: a
 * received sample is appended to the decoder, and Drain then takes out the finished frames,
 * converts them and delivers them downstream within the same call. The size stored when the input
 * connects fixes the output type, the buffer size and which frames are let through. A new segment
 * or the end of a flush replaces the decoder, so leftover data and times are dropped together.
 */
#include "driver/filters/video_decoder_filter.h"

#include <algorithm>
#include <memory>
#include <new>

#include "driver/directshow/filter.h"
#include "driver/directshow/media_types.h"
#include "driver/directshow/pins.h"
#include "driver/directshow/seeking.h"
#include "driver/filters/movie_types.h"
#include "driver/kernels/movie_frame.h"
#include "driver/media/video_decoder.h"
#include "driver/media/yuy2_rows.h"

namespace {

// {A0F3C9B1-52D6-4E0C-9B7A-6D1E2F40C303}
const CLSID kVideoDecoderClass = {
    0xA0F3C9B1, 0x52D6, 0x4E0C, {0x9B, 0x7A, 0x6D, 0x1E, 0x2F, 0x40, 0xC3, 0x03}};

class VideoDecoderFilter final : public dshow::Filter {
 public:
  VideoDecoderFilter()
      : dshow::Filter(kVideoDecoderClass), input_(this), output_(this),
        decoder_(new mpeg::VideoDecoder) {}

  int PinCount() override { return 2; }
  dshow::Pin* PinAt(int index) override {
    return index == 0 ? static_cast<dshow::Pin*>(&input_) : &output_;
  }

 private:
  class InputPin final : public dshow::InputPin {
   public:
    explicit InputPin(VideoDecoderFilter* owner) : dshow::InputPin(owner, L"In"), owner_(owner) {}
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      filters::VideoSize size;
      const bool payload = IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1Payload) ||
                           IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1Packet);
      return IsEqualGUID(type.majortype, MEDIATYPE_Video) && payload &&
                     filters::ReadVideoSize(type, size)
                 ? S_OK
                 : S_FALSE;
    }

   protected:
    HRESULT CompleteConnect(IPin*) override {
      // The result is not looked at, because CheckMediaType already required the size to be
      // readable. A width of 175 is stored as 176.
      filters::ReadVideoSize(type_, owner_->size_);
      // YUY2 pairs pixels: an odd width gets one more column.
      owner_->size_.width += owner_->size_.width & 1;
      return S_OK;
    }
    HRESULT OnReceive(IMediaSample* sample) override { return owner_->Decode(sample); }
    HRESULT OnEndOfStream() override { return owner_->EndOfStream(); }
    // Passed on without touching the decoder, since a Decode call may still be running on the
    // streaming thread; OnEndFlush replaces it.
    void OnBeginFlush() override { owner_->output_.DeliverBeginFlush(); }
    // A new segment (the start, a seek, or reading on after a stop) has
    // times of a new base: nothing held from before may keep an old one.
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override {
      owner_->Restart();
      return owner_->output_.DeliverNewSegment(start, stop, rate);
    }
    void OnEndFlush() override {
      // Comes before the flush end is passed on, so the decoder is empty when downstream takes
      // samples again.
      owner_->Restart();
      owner_->output_.DeliverEndFlush();
    }

   private:
    VideoDecoderFilter* owner_;
  };

  class OutputPin final : public dshow::PushOutputPin {
   public:
    explicit OutputPin(VideoDecoderFilter* owner)
        : dshow::PushOutputPin(owner, L"Out"), owner_(owner),
          seeking_(static_cast<IPin*>(this), &owner->input_) {}
    // The size is known once the input is connected, so the output accepts nothing earlier. The
    // width must equal the stored even one.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      filters::VideoSize size;
      return owner_->input_.IsConnected() && IsEqualGUID(type.majortype, MEDIATYPE_Video) &&
                     IsEqualGUID(type.subtype, MEDIASUBTYPE_YUY2) &&
                     filters::ReadVideoSize(type, size) && size.width == owner_->size_.width &&
                     size.height == owner_->size_.height
                 ? S_OK
                 : S_FALSE;
    }
    std::vector<AM_MEDIA_TYPE> PreferredTypes() override {
      if (!owner_->input_.IsConnected()) return {};
      const filters::VideoSize& size = owner_->size_;
      return {filters::Yuy2Type(size.width, size.height, size.frameDuration)};
    }

   protected:
    void* QueryOther(REFIID id) override {
      return IsEqualIID(id, IID_IMediaSeeking) ? static_cast<IMediaSeeking*>(&seeking_) : nullptr;
    }
    // Raises the wishes of the other side to the minimum needed and keeps larger ones. The
    // alignment must be at least 1.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* wanted) override {
      ALLOCATOR_PROPERTIES request = *wanted, actual{};
      request.cBuffers = std::max<LONG>(request.cBuffers, 1);
      request.cbBuffer = std::max<LONG>(request.cbBuffer, owner_->FrameBytes());
      request.cbAlign = std::max<LONG>(request.cbAlign, 1);
      return allocator->SetProperties(&request, &actual);
    }

   private:
    VideoDecoderFilter* owner_;
    dshow::SeekingPassThrough seeking_;
  };

  LONG FrameBytes() const { return LONG(Yuy2RowBytes(size_.width)) * size_.height; }

  void Restart() {
    decoder_.reset(new mpeg::VideoDecoder);
    // Negative means that no time is known yet.
    nextTime_ = -1;
  }

  HRESULT Decode(IMediaSample* sample) {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    REFERENCE_TIME start = 0, end = 0;
    // Success includes VFW_S_NO_STOP_TIME, where just the start is valid; the end is not used
    // here.
    const bool timed = SUCCEEDED(sample->GetTime(&start, &end));
    decoder_->Append(data, size_t(sample->GetActualDataLength()),
                     timed ? start : mpeg::kNoTimestamp);
    return Drain();
  }

  HRESULT EndOfStream() {
    // Must come before Drain, so that the decoder gives out frames it still holds back for display
    // order. Drain's result is ignored: the end of the stream goes downstream either way.
    decoder_->EndOfStream();
    Drain();
    return output_.DeliverEndOfStream();
  }

  // Delivers every frame that is ready.
  HRESULT Drain() {
    // One sample may complete no frame or several, so the loop runs until the decoder wants data
    // or has ended. Other statuses than kFrame are skipped.
    for (;;) {
      mpeg::Yuv420Frame frame;
      const mpeg::VideoStatus status = decoder_->Next(frame);
      if (status == mpeg::VideoStatus::kNeedData || status == mpeg::VideoStatus::kEnd) return S_OK;
      if (status != mpeg::VideoStatus::kFrame) continue;
      const HRESULT result = DeliverFrame(frame);
      // Compared with S_OK and not tested with FAILED, because downstream refuses further samples
      // with S_FALSE, and upstream must see that.
      if (result != S_OK) return result;
    }
  }

  HRESULT DeliverFrame(const mpeg::Yuv420Frame& frame) {
    // A sequence header that changed the size mid-stream: the connection
    // holds the first size, so such frames are not shown.
    if ((frame.width + (frame.width & 1)) != size_.width || frame.height != size_.height)
      return S_OK;
    IMediaSample* sample = nullptr;
    HRESULT result = output_.GetDeliveryBuffer(&sample);
    if (FAILED(result)) return result;
    const int rowBytes = Yuy2RowBytes(size_.width);
    // The allocator may have granted less than was asked for, and the conversion writes a whole
    // frame.
    if (sample->GetSize() < FrameBytes()) {
      sample->Release();
      return E_FAIL;
    }
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    mpeg::ConvertToYuy2(frame, buffer, rowBytes);
    sample->SetActualDataLength(FrameBytes());
    // A frame without its own time follows the one before. With a duration of 400,000, a frame at
    // 1,000,000 ends at 1,400,000, and an untimed one after it gets 1,400,000 to 1,800,000. A
    // duration of 0 counts as 1, so the end stays after the start.
    REFERENCE_TIME start = frame.pts != mpeg::kNoTimestamp ? frame.pts : nextTime_;
    if (start >= 0) {
      REFERENCE_TIME end = start + std::max<REFERENCE_TIME>(size_.frameDuration, 1);
      sample->SetTime(&start, &end);
      nextTime_ = end;
    }
    // A converted frame depends on no other, so each one is a sync point.
    sample->SetSyncPoint(TRUE);
    result = output_.Deliver(sample);
    sample->Release();
    return result;
  }

  // Declared before output_, whose constructor hands this pin's address to the seeking helper.
  InputPin input_;
  OutputPin output_;
  std::unique_ptr<mpeg::VideoDecoder> decoder_;
  filters::VideoSize size_;
  REFERENCE_TIME nextTime_ = -1;
};

}  // namespace

IBaseFilter* NewMpegVideoDecoder() { return new (std::nothrow) VideoDecoderFilter; }
