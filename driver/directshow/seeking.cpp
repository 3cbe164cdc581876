/*
 * Answers IMediaSeeking calls in media time only. Seeking derives its answers from the virtual
 * GetCapabilities, GetDuration and GetCurrentPosition, so a subclass supplies those and inherits
 * the rest. SeekingPassThrough instead looks up the object upstream of its input pin on each
 * forwarded call, which means it follows reconnections and stores no position itself.
 */
#include "driver/directshow/seeking.h"

#include "driver/directshow/pins.h"

namespace dshow {

// Narrows `*capabilities` to the supported bits. Asking for 0x3 when only 0x1 is supported leaves
// 0x1 and returns S_FALSE; no common bit gives E_FAIL, and asking for nothing gives S_OK.
HRESULT Seeking::CheckCapabilities(DWORD* capabilities) {
  if (!capabilities) return E_POINTER;
  DWORD mine = 0;
  GetCapabilities(&mine);
  const DWORD wanted = *capabilities;
  *capabilities &= mine;
  return *capabilities == wanted ? S_OK : *capabilities ? S_FALSE : E_FAIL;
}

HRESULT Seeking::IsFormatSupported(const GUID* format) {
  if (!format) return E_POINTER;
  return IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
}

HRESULT Seeking::QueryPreferredFormat(GUID* format) {
  if (!format) return E_POINTER;
  *format = TIME_FORMAT_MEDIA_TIME;
  return S_OK;
}

HRESULT Seeking::GetTimeFormat(GUID* format) { return QueryPreferredFormat(format); }

HRESULT Seeking::IsUsingTimeFormat(const GUID* format) { return IsFormatSupported(format); }

HRESULT Seeking::SetTimeFormat(const GUID* format) {
  if (!format) return E_POINTER;
  return IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME) ? S_OK : E_INVALIDARG;
}

// A null format stands for the current one, which is media time here, so every accepted conversion
// is a plain copy.
HRESULT Seeking::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) {
  if (!target) return E_POINTER;
  const bool sameFormat = (!targetFormat || IsEqualGUID(*targetFormat, TIME_FORMAT_MEDIA_TIME)) &&
                          (!sourceFormat || IsEqualGUID(*sourceFormat, TIME_FORMAT_MEDIA_TIME));
  if (!sameFormat) return E_INVALIDARG;
  *target = source;
  return S_OK;
}

HRESULT Seeking::GetStopPosition(LONGLONG* stop) { return GetDuration(stop); }

// Either pointer may be null when the caller wants just one value. The results of the two inner
// calls are not passed on.
HRESULT Seeking::GetPositions(LONGLONG* current, LONGLONG* stop) {
  if (current) GetCurrentPosition(current);
  if (stop) GetStopPosition(stop);
  return S_OK;
}

// SeekingPassThrough does not override this, but its GetDuration does the work, so the latest
// position still comes from upstream.
HRESULT Seeking::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
  if (earliest) *earliest = 0;
  return latest ? GetDuration(latest) : S_OK;
}

HRESULT Seeking::GetRate(double* rate) {
  if (!rate) return E_POINTER;
  *rate = 1.0;
  return S_OK;
}

HRESULT Seeking::GetPreroll(LONGLONG* preroll) {
  if (!preroll) return E_POINTER;
  *preroll = 0;
  return S_OK;
}

// The interface pointer holds its own reference, so the pin can be released before returning;
// Forward releases the interface after the call.
IMediaSeeking* SeekingPassThrough::Upstream() {
  IPin* peer = nullptr;
  if (input_->ConnectedTo(&peer) != S_OK) return nullptr;
  IMediaSeeking* seeking = nullptr;
  if (FAILED(peer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))))
    seeking = nullptr;
  peer->Release();
  return seeking;
}

HRESULT SeekingPassThrough::GetCapabilities(DWORD* capabilities) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->GetCapabilities(capabilities); });
}

// Overridden so that the upstream object judges the request itself; without one the answer is
// E_NOTIMPL rather than the base's E_FAIL.
HRESULT SeekingPassThrough::CheckCapabilities(DWORD* capabilities) {
  return Forward([&](IMediaSeeking* upstream) {
    return upstream->CheckCapabilities(capabilities);
  });
}

HRESULT SeekingPassThrough::GetDuration(LONGLONG* duration) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->GetDuration(duration); });
}

HRESULT SeekingPassThrough::GetStopPosition(LONGLONG* stop) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->GetStopPosition(stop); });
}

HRESULT SeekingPassThrough::GetCurrentPosition(LONGLONG* current) {
  return Forward([&](IMediaSeeking* upstream) {
    return upstream->GetCurrentPosition(current);
  });
}

// Pointers and flags go through unchanged, so anything upstream writes back reaches the caller
// directly.
HRESULT SeekingPassThrough::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                         DWORD stopFlags) {
  return Forward([&](IMediaSeeking* upstream) {
    return upstream->SetPositions(current, currentFlags, stop, stopFlags);
  });
}

// Unlike the base version, this reports upstream's result.
HRESULT SeekingPassThrough::GetPositions(LONGLONG* current, LONGLONG* stop) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->GetPositions(current, stop); });
}

HRESULT SeekingPassThrough::SetRate(double rate) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->SetRate(rate); });
}

HRESULT SeekingPassThrough::GetRate(double* rate) {
  return Forward([&](IMediaSeeking* upstream) { return upstream->GetRate(rate); });
}

}  // namespace dshow
