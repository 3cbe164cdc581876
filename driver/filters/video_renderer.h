#pragma once
// _IMediaVideoRenderer: takes YUY2 frames only and keeps them in a double
// buffer of two frames; hands the newest frame to the media player and drops
// frames that arrive before the previous one was taken, so a slow consumer
// never stalls the graph. Its own input pin offers its own allocator with one
// sample over the back half, so a decoder that takes it writes in place.
#include <dshow.h>

#include <cstdint>

#include "driver/directshow/allocator.h"
#include "driver/directshow/filter.h"
#include "driver/directshow/pins.h"
#include "driver/directshow/seeking.h"
#include "plugin/media_player.h"


class _IMediaVideoRenderer;

class _IMediaVideoAllocator final : public dshow::MemoryAllocator {
 public:
  explicit _IMediaVideoAllocator(_IMediaVideoRenderer* renderer) : renderer_(renderer) {}
  HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request,
                                          ALLOCATOR_PROPERTIES* actual) override;
  dshow::MediaSample* GetSample() { return samples_.empty() ? nullptr : samples_[0]; }

 private:
  HRESULT Alloc() override;
  _IMediaVideoRenderer* renderer_;
};

class _IMediaVideoInputPin final : public dshow::InputPin {
 public:
  explicit _IMediaVideoInputPin(_IMediaVideoRenderer* renderer);
  ~_IMediaVideoInputPin() override;

  // 0 when upstream writes into the own allocator's sample, else -1.
  int UsesOwnAllocator() const { return usesOwn_ ? 0 : -1; }
  dshow::MediaSample* GetOwnSample() { return own_->GetSample(); }

  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** out) override;
  HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;

 protected:
  HRESULT CompleteConnect(IPin*) override;
  HRESULT OnReceive(IMediaSample* sample) override;
  HRESULT OnEndOfStream() override;
  void OnBeginFlush() override;

 private:
  _IMediaVideoRenderer* renderer_;
  CRITICAL_SECTION lock_;
  _IMediaVideoAllocator* own_;
  bool usesOwn_ = false;
};

class _IMediaVideoRenderer final : public dshow::Filter, public IAMFilterMiscFlags {
 public:
  _IMediaVideoRenderer();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    return dshow::Filter::QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return dshow::Filter::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return dshow::Filter::Release(); }
  ULONG STDMETHODCALLTYPE GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

  int PinCount() override { return 1; }
  dshow::Pin* PinAt(int) override { return &pin_; }

  // The player's side.
  int IsFrameReady();                 // 0 when a frame waits, else -1
  int GetFrontBuffer(void** out);     // the waiting frame
  int ReleaseFrame();                 // the frame was taken
  int GetFormat(void* out);           // 44 bytes; -1 before a type was set
  int GetBuffer(void** buffer, uint32_t* frameBytes);  // -1 while there is none

  // The graph's side.
  bool HasBuffer() const { return buffer_ != nullptr; }
  uint32_t FrameBytes() const { return frameBytes_; }
  BYTE* BackHalf() const { return buffer_ + back_; }
  // Keeps the format of a checked type and commits the double buffer; the
  // buffers of an earlier type are freed first.
  HRESULT SetMediaType(const AM_MEDIA_TYPE& type);
  HRESULT Receive(IMediaSample* sample);
  HRESULT EndOfStream();
  void Wake() { SetEvent(wake_); }

 protected:
  void* QueryOther(REFIID id) override;
  HRESULT OnPauseFromStop() override;
  HRESULT OnRun(REFERENCE_TIME start) override;
  void BeforeStop() override;

 private:
  ~_IMediaVideoRenderer() override;
  // Waits until the sample's time on the graph clock; false when the wait
  // was ended by a stop or a flush.
  bool WaitForPresentation(IMediaSample* sample);
  HRESULT DoRenderSample(IMediaSample* sample);
  void FreeBuffer();

  _IMediaVideoInputPin pin_;
  dshow::SeekingPassThrough seeking_;
  HANDLE frameReady_;  // manual reset: set while a frame waits for the player
  HANDLE wake_;        // auto reset: a state change or a flush
  MovieVideoFormat format_{};
  bool formatSet_ = false;
  DWORD streamingThread_ = 0;
  DWORD renderingThread_ = 0;
  BYTE* buffer_ = nullptr;  // two frames
  uint32_t frameBytes_ = 0;
  uint32_t front_ = 0;
  uint32_t back_ = 0;
  volatile bool endPending_ = false;  // the end of the stream came while paused
};
