#pragma once
// Pins: connection and media-type negotiation, the push output pin's
// allocator choice and delivery, the input pin's IMemInputPin with flushing
// and end-of-stream state. Pins live inside their filter and count its
// references.
#include <dshow.h>

#include <vector>

namespace dshow {

class Filter;
class MemoryAllocator;

class Pin : public IPin {
 public:
  Pin(Filter* filter, PIN_DIRECTION direction, const wchar_t* name);
  virtual ~Pin();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Disconnect() override;
  HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** out) override;
  HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* out) override;
  HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* out) override;
  HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* out) override;
  HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** out) override;
  HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;

  const wchar_t* Name() const { return name_; }
  bool IsConnected() const { return peer_ != nullptr; }

  // S_OK when the pin takes the type.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
  // The pin's preferred types, for EnumMediaTypes and for Connect; the
  // caller frees each (FreeMediaType).
  virtual std::vector<AM_MEDIA_TYPE> PreferredTypes() { return {}; }
  // The filter left (Inactive) or entered (Active) the stopped state.
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive() { return S_OK; }

 protected:
  virtual void* QueryOther(REFIID) { return nullptr; }
  // The type was agreed; the peer is set. A failure undoes the connection.
  virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
  virtual void BreakConnect() {}
  bool Accept(IPin* peer, const AM_MEDIA_TYPE& type);  // keeps peer and type

  Filter* filter_;
  PIN_DIRECTION direction_;
  IPin* peer_ = nullptr;
  AM_MEDIA_TYPE type_{};

 private:
  wchar_t name_[MAX_PIN_NAME] = {};
};

class OutputPin : public Pin {
 public:
  OutputPin(Filter* filter, const wchar_t* name) : Pin(filter, PINDIR_OUTPUT, name) {}

  HRESULT STDMETHODCALLTYPE Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE BeginFlush() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE EndFlush() override { return E_UNEXPECTED; }
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override {
    return S_OK;
  }

 private:
  HRESULT TryType(IPin* receiver, const AM_MEDIA_TYPE& type);
};

// An output pin that delivers samples to a peer's IMemInputPin from an
// allocator it agreed with the peer.
class PushOutputPin : public OutputPin {
 public:
  using OutputPin::OutputPin;
  ~PushOutputPin() override;

  HRESULT Active() override;
  HRESULT Inactive() override;

  HRESULT GetDeliveryBuffer(IMediaSample** out);
  HRESULT Deliver(IMediaSample* sample);
  HRESULT DeliverEndOfStream();
  HRESULT DeliverBeginFlush();
  HRESULT DeliverEndFlush();
  HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

 protected:
  // Sets the allocator's properties for this pin's samples.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* wanted) = 0;
  HRESULT CompleteConnect(IPin* peer) override;
  void BreakConnect() override;

 private:
  HRESULT TryAllocator(IMemAllocator* allocator);
  IMemInputPin* input_ = nullptr;
  IMemAllocator* allocator_ = nullptr;
};

class InputPin : public Pin, public IMemInputPin {
 public:
  InputPin(Filter* filter, const wchar_t* name) : Pin(filter, PINDIR_INPUT, name) {}
  ~InputPin() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    return Pin::QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return Pin::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return Pin::Release(); }

  HRESULT STDMETHODCALLTYPE Connect(IPin*, const AM_MEDIA_TYPE*) override;
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector,
                                              const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop,
                                       double rate) override {
    return OnNewSegment(start, stop, rate);
  }

  HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** out) override;
  HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, LONG count,
                                            LONG* done) override;
  HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override { return S_OK; }

  HRESULT Active() override;
  HRESULT Inactive() override;
  bool Flushing() const { return flushing_; }

 protected:
  void* QueryOther(REFIID id) override;
  // What the filter does with a sample, an end of stream and a flush; the
  // state checks are done.
  virtual HRESULT OnReceive(IMediaSample* sample) = 0;
  virtual HRESULT OnEndOfStream() { return S_OK; }
  virtual void OnBeginFlush() {}
  virtual void OnEndFlush() {}
  // Sample times start again from the segment's start.
  virtual HRESULT OnNewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }
  // The allocator the peer notified, or null.
  IMemAllocator* allocator_ = nullptr;

 private:
  volatile bool flushing_ = false;
  volatile bool stopped_ = true;
};

}  // namespace dshow
