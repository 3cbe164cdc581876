/*
 * Implements a DirectShow filter that turns MPEG Layer II audio into 16-bit PCM. Connecting the
 * input fixes the rate and channel count, which the output pin then demands of its own type. Each
 * received sample goes through Decode, which appends its bytes to `payload_`, takes out the frames
 * that are ready, and passes them on in groups through Send. Restart drops buffered bytes and the
 * running time whenever the input connects, a flush ends or a new segment begins.
 */
#include "driver/filters/audio_decoder_filter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "codecs/mp2/layer2_decoder.h"
#include "driver/directshow/filter.h"
#include "driver/directshow/media_types.h"
#include "driver/directshow/pins.h"
#include "driver/directshow/seeking.h"
#include "driver/filters/movie_types.h"
#include "driver/media/layer2_payload.h"

namespace {

// {A0F3C9B1-52D6-4E0C-9B7A-6D1E2F40C304}
const CLSID kAudioDecoderClass = {
    0xA0F3C9B1, 0x52D6, 0x4E0C, {0x9B, 0x7A, 0x6D, 0x1E, 0x2F, 0x40, 0xC3, 0x04}};

constexpr int kFramesPerSample = 8;

class AudioDecoderFilter final : public dshow::Filter {
 public:
  AudioDecoderFilter() : dshow::Filter(kAudioDecoderClass), input_(this), output_(this) {}

  int PinCount() override { return 2; }
  dshow::Pin* PinAt(int index) override {
    return index == 0 ? static_cast<dshow::Pin*>(&input_) : &output_;
  }

 private:
  class InputPin final : public dshow::InputPin {
   public:
    explicit InputPin(AudioDecoderFilter* owner) : dshow::InputPin(owner, L"In"), owner_(owner) {}
    // Takes any of the three MPEG-1 audio subtypes, mono or stereo, from 8000 to 48000 Hz
    // inclusive. A type without a usable wave format is refused, and CompleteConnect relies on
    // that.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      const WAVEFORMATEX* wave = filters::WaveFormatOf(type);
      const bool payload = IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1AudioPayload) ||
                           IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1Payload) ||
                           IsEqualGUID(type.subtype, MEDIASUBTYPE_MPEG1Packet);
      return IsEqualGUID(type.majortype, MEDIATYPE_Audio) && payload && wave &&
                     (wave->nChannels == 1 || wave->nChannels == 2) &&
                     wave->nSamplesPerSec >= 8000 && wave->nSamplesPerSec <= 48000
                 ? S_OK
                 : S_FALSE;
    }

   protected:
    // `type_` is already the accepted type here, so the wave format needs no null check. Restart
    // also creates the first `payload_`, before any sample can arrive.
    HRESULT CompleteConnect(IPin*) override {
      const WAVEFORMATEX* wave = filters::WaveFormatOf(type_);
      owner_->rate_ = wave->nSamplesPerSec;
      owner_->channels_ = wave->nChannels;
      owner_->Restart();
      return S_OK;
    }
    HRESULT OnReceive(IMediaSample* sample) override { return owner_->Decode(sample); }
    // Decode sends a partly filled sample before it returns, so no decoded frames are waiting at
    // this point.
    HRESULT OnEndOfStream() override { return owner_->output_.DeliverEndOfStream(); }
    void OnBeginFlush() override { owner_->output_.DeliverBeginFlush(); }
    // A new segment (the start, a seek, or reading on after a stop) has
    // times of a new base: nothing held from before may keep an old one.
    HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override {
      owner_->Restart();
      return owner_->output_.DeliverNewSegment(start, stop, rate);
    }
    void OnEndFlush() override {
      owner_->Restart();
      owner_->output_.DeliverEndFlush();
    }

   private:
    AudioDecoderFilter* owner_;
  };

  class OutputPin final : public dshow::PushOutputPin {
   public:
    explicit OutputPin(AudioDecoderFilter* owner)
        : dshow::PushOutputPin(owner, L"Out"), owner_(owner),
          seeking_(static_cast<IPin*>(this), &owner->input_) {}
    // Requires a connected input, because rate and channels are known only then. They must match
    // exactly, as the filter does not convert either.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
      const WAVEFORMATEX* wave = filters::WaveFormatOf(type);
      return owner_->input_.IsConnected() && IsEqualGUID(type.majortype, MEDIATYPE_Audio) &&
                     IsEqualGUID(type.subtype, MEDIASUBTYPE_PCM) && wave &&
                     wave->nSamplesPerSec == owner_->rate_ &&
                     wave->nChannels == owner_->channels_ && wave->wBitsPerSample == 16
                 ? S_OK
                 : S_FALSE;
    }
    std::vector<AM_MEDIA_TYPE> PreferredTypes() override {
      if (!owner_->input_.IsConnected()) return {};
      return {filters::PcmType(owner_->rate_, owner_->channels_)};
    }

   protected:
    void* QueryOther(REFIID id) override {
      return IsEqualIID(id, IID_IMediaSeeking) ? static_cast<IMediaSeeking*>(&seeking_) : nullptr;
    }
    // `wanted` may be all zeros, so each field is raised to a minimum: 8 buffers, one full output
    // sample, and an alignment of 1.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* wanted) override {
      ALLOCATOR_PROPERTIES request = *wanted, actual{};
      request.cBuffers = std::max<LONG>(request.cBuffers, 8);
      request.cbBuffer = std::max<LONG>(request.cbBuffer, owner_->SampleBytes());
      request.cbAlign = std::max<LONG>(request.cbAlign, 1);
      const HRESULT result = allocator->SetProperties(&request, &actual);
      if (FAILED(result)) return result;
      // An allocator may grant less than requested. Decode writes up to SampleBytes without a
      // further check, so a smaller buffer is refused, and CompleteConnect can then try its own
      // allocator.
      return actual.cbBuffer >= owner_->SampleBytes() ? S_OK : E_FAIL;
    }

   private:
    AudioDecoderFilter* owner_;
    dshow::SeekingPassThrough seeking_;
  };

  // One decoded frame with 2 bytes per value: at Layer II's 1152 samples per frame, stereo takes
  // 1152 * 2 * 2 = 4608 bytes, and 8 frames take 36864.
  LONG FrameBytes() const { return LONG(mp2::kSamplesPerFrame * 2 * channels_); }
  LONG SampleBytes() const { return FrameBytes() * kFramesPerSample; }

  void Restart() {
    payload_.reset(new mpeg::Layer2Payload(channels_));
    // A negative value means the time is unknown, so Decode takes it from the next sample that
    // carries one.
    nextTime_ = -1;
  }

  HRESULT Decode(IMediaSample* sample) {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    REFERENCE_TIME start = 0, end = 0;
    // The input's time is read only when none is known; after that, times are counted on from the
    // decoded frames.
    if (nextTime_ < 0 && SUCCEEDED(sample->GetTime(&start, &end))) nextTime_ = start;
    payload_->Append(data, size_t(std::max<LONG>(sample->GetActualDataLength(), 0)));
    HRESULT result = S_OK;
    IMediaSample* out = nullptr;
    BYTE* pcm = nullptr;
    int frames = 0;
    for (;;) {
      if (!out) {
        // Only once a whole frame waits, so that no sample is held for nothing.
        if (payload_->Buffered() < 4) break;
        result = output_.GetDeliveryBuffer(&out);
        if (FAILED(result)) break;
        out->GetPointer(&pcm);
      }
      // Frames are packed one after another: with 4608-byte frames, frame 3 starts at byte 13824.
      // A false result ends the loop, and unconsumed bytes wait in `payload_` for the next input
      // sample.
      if (!payload_->NextFrame(reinterpret_cast<int16_t*>(pcm + frames * FrameBytes()))) break;
      if (++frames == kFramesPerSample) {
        result = Send(out, frames);
        // Send released the sample, so the pointer must be cleared or the code after the loop
        // would use it again.
        out = nullptr;
        frames = 0;
        // S_FALSE, as from a flushing peer, stops decoding just as a failure does, and the result
        // goes back upstream.
        if (result != S_OK) break;
      }
    }
    if (out) {
      if (frames) {
        result = Send(out, frames);
      } else {
        // A buffer was fetched but no frame came out of it; it has to go back to the allocator or
        // it would stay in use.
        out->Release();
      }
    }
    return result;
  }

  // Stamps, delivers and releases the sample, so the caller must not touch it afterwards.
  HRESULT Send(IMediaSample* sample, int frames) {
    sample->SetActualDataLength(frames * FrameBytes());
    if (nextTime_ >= 0) {
      REFERENCE_TIME start = nextTime_;
      // Times count 100 ns units, and multiplying first keeps the precision: 8 frames of 1152
      // samples at 48000 Hz last 1920000 units, or 192 ms. At 44100 Hz the division truncates to
      // 2089795.
      REFERENCE_TIME end =
          start + REFERENCE_TIME(frames) * mp2::kSamplesPerFrame * 10000000 / rate_;
      sample->SetTime(&start, &end);
      nextTime_ = end;
    }
    sample->SetSyncPoint(TRUE);
    const HRESULT result = output_.Deliver(sample);
    sample->Release();
    return result;
  }

  InputPin input_;
  OutputPin output_;
  std::unique_ptr<mpeg::Layer2Payload> payload_;
  uint32_t rate_ = 0;
  int channels_ = 0;
  REFERENCE_TIME nextTime_ = -1;
};

}  // namespace

IBaseFilter* NewMpegAudioDecoder() { return new (std::nothrow) AudioDecoderFilter; }
