#pragma once
// IMediaSeeking in media time: a base with the time-format and rate answers
// that every seeking object gives alike, and the pass-through that a
// decoder's output pin or a renderer hands upstream.
#include <dshow.h>

namespace dshow {

class InputPin;

class Seeking : public IMediaSeeking {
 public:
  explicit Seeking(IUnknown* owner) : owner_(owner) {}
  virtual ~Seeking() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    return owner_->QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return owner_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return owner_->Release(); }

  HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* capabilities) override;
  HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID* format) override;
  HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
  HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                              LONGLONG source, const GUID* sourceFormat) override;
  HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
  HRESULT STDMETHODCALLTYPE SetRate(double rate) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;
  HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG* preroll) override;

 private:
  IUnknown* owner_;
};

// Forwards every call to the IMediaSeeking of the pin upstream of `input`.
class SeekingPassThrough final : public Seeking {
 public:
  SeekingPassThrough(IUnknown* owner, InputPin* input) : Seeking(owner), input_(input) {}

  HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
  HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* capabilities) override;
  HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
  HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* current) override;
  HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                         DWORD stopFlags) override;
  HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE SetRate(double rate) override;
  HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;

 private:
  // The upstream seeking object with a reference, or null.
  IMediaSeeking* Upstream();
  // Calls `call` on the upstream object; E_NOTIMPL when there is none.
  template <class Call>
  HRESULT Forward(Call call) {
    IMediaSeeking* upstream = Upstream();
    if (!upstream) return E_NOTIMPL;
    const HRESULT result = call(upstream);
    upstream->Release();
    return result;
  }
  InputPin* input_;
};

}  // namespace dshow
