/*
 * Connects pins and moves samples and stream events between them. OutputPin::Connect offers types
 * one by one through TryType, which calls the receiver's ReceiveConnection, keeps peer and type
 * with Accept, and then lets CompleteConnect finish; for a push pin that means agreeing on an
 * allocator. Once connected, PushOutputPin sends samples through the peer's IMemInputPin and
 * events through its IPin, and InputPin checks its stopped and flushing flags before calling the
 * On... handlers. Connections are made and broken only while the filter is stopped.
 */
#include "driver/directshow/pins.h"

#include <new>

#include "driver/directshow/allocator.h"
#include "driver/directshow/filter.h"
#include "driver/directshow/media_types.h"

namespace dshow {

Pin::Pin(Filter* filter, PIN_DIRECTION direction, const wchar_t* name)
    : filter_(filter), direction_(direction) {
  lstrcpynW(name_, name, MAX_PIN_NAME);
}

Pin::~Pin() {
  if (peer_) peer_->Release();
  FreeMediaType(type_);
}

// QueryOther must return a pointer already cast to the requested interface, because a pin with
// several COM bases has a different address for each. Its null result also clears `*out` on
// failure.
HRESULT Pin::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IPin)) {
    *out = static_cast<IPin*>(this);
  } else if (!(*out = QueryOther(id))) {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// A pin has no count of its own: a reference to it keeps the whole filter alive.
ULONG Pin::AddRef() { return filter_->AddRef(); }
ULONG Pin::Release() { return filter_->Release(); }

// `peer_` is set only after the type was copied, so a failed copy does not make the pin look
// connected.
bool Pin::Accept(IPin* peer, const AM_MEDIA_TYPE& type) {
  FreeMediaType(type_);
  if (!CopyMediaType(&type_, type)) return false;
  peer_ = peer;
  peer_->AddRef();
  return true;
}

// Undoes this pin's side only; the peer needs its own Disconnect, as TryType shows.
HRESULT Pin::Disconnect() {
  if (filter_->State() != State_Stopped) return VFW_E_NOT_STOPPED;
  if (!peer_) return S_FALSE;
  // Runs while the peer is still referenced, so an override can let go of what it obtained from
  // the peer.
  BreakConnect();
  peer_->Release();
  peer_ = nullptr;
  FreeMediaType(type_);
  // FreeMediaType leaves the GUIDs in place, so the rest of the old type is wiped here.
  type_ = AM_MEDIA_TYPE{};
  return S_OK;
}

// On S_OK the caller owns a reference to the peer; without a peer, `*out` is null.
HRESULT Pin::ConnectedTo(IPin** out) {
  if (!out) return E_POINTER;
  *out = peer_;
  if (!peer_) return VFW_E_NOT_CONNECTED;
  peer_->AddRef();
  return S_OK;
}

HRESULT Pin::ConnectionMediaType(AM_MEDIA_TYPE* out) {
  if (!out) return E_POINTER;
  if (!peer_) {
    *out = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaType(out, type_) ? S_OK : E_OUTOFMEMORY;
}

HRESULT Pin::QueryPinInfo(PIN_INFO* out) {
  if (!out) return E_POINTER;
  out->pFilter = filter_;
  filter_->AddRef();
  out->dir = direction_;
  lstrcpynW(out->achName, name_, MAX_PIN_NAME);
  return S_OK;
}

HRESULT Pin::QueryDirection(PIN_DIRECTION* out) {
  if (!out) return E_POINTER;
  *out = direction_;
  return S_OK;
}

HRESULT Pin::QueryId(LPWSTR* out) {
  if (!out) return E_POINTER;
  // Counts the terminator: "Out" takes (3 + 1) * 2 = 8 bytes. The caller frees the block with
  // CoTaskMemFree.
  const size_t bytes = (size_t(lstrlenW(name_)) + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  CopyMemory(*out, name_, bytes);
  return S_OK;
}

HRESULT Pin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  // Failure codes from CheckMediaType also turn into S_FALSE.
  return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

HRESULT Pin::EnumMediaTypes(IEnumMediaTypes** out) {
  if (!out) return E_POINTER;
  std::vector<AM_MEDIA_TYPE> types = PreferredTypes();
  *out = NewMediaTypeEnum(types);
  // The enumerator made its own deep copies, so these can go at once.
  for (AM_MEDIA_TYPE& type : types) FreeMediaType(type);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Pin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

// Makes one complete attempt with one type. On failure both sides are disconnected again, which
// leaves `peer_` null and lets Connect go on to the next type.
HRESULT OutputPin::TryType(IPin* receiver, const AM_MEDIA_TYPE& type) {
  if (CheckMediaType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  if (receiver->ReceiveConnection(this, &type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  if (!Accept(receiver, type)) {
    // The receiver already took the connection in ReceiveConnection and has to be told to drop it.
    receiver->Disconnect();
    return E_OUTOFMEMORY;
  }
  const HRESULT completed = CompleteConnect(receiver);
  if (FAILED(completed)) {
    receiver->Disconnect();
    Disconnect();
    return completed;
  }
  return S_OK;
}

// Tries the pin's own types first, limited to those that a given `type` admits. The reason why a
// single attempt failed is not kept: if none succeeds, the caller gets VFW_E_NO_ACCEPTABLE_TYPES.
HRESULT OutputPin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
  if (!receiver) return E_POINTER;
  if (peer_) return VFW_E_ALREADY_CONNECTED;
  if (filter_->State() != State_Stopped) return VFW_E_NOT_STOPPED;
  std::vector<AM_MEDIA_TYPE> types = PreferredTypes();
  HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
  for (const AM_MEDIA_TYPE& mine : types) {
    if (type && !MediaTypeMatches(*type, mine)) continue;
    if (SUCCEEDED(TryType(receiver, mine))) {
      result = S_OK;
      break;
    }
  }
  for (AM_MEDIA_TYPE& mine : types) FreeMediaType(mine);
  // A complete type of the caller's that the pin did not offer.
  if (FAILED(result) && type && !IsEqualGUID(type->majortype, GUID_NULL) &&
      !IsEqualGUID(type->subtype, GUID_NULL) && !IsEqualGUID(type->formattype, GUID_NULL) &&
      SUCCEEDED(TryType(receiver, *type)))
    result = S_OK;
  return result;
}

HRESULT OutputPin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

// By the time ~Pin runs, virtual calls no longer reach this class, so the allocator and input
// interface are released here.
PushOutputPin::~PushOutputPin() { BreakConnect(); }

// Sizes the allocator before announcing it to the peer, and keeps a reference only if both steps
// succeed.
HRESULT PushOutputPin::TryAllocator(IMemAllocator* allocator) {
  ALLOCATOR_PROPERTIES wanted{};
  // The result is ignored: a peer without requirements leaves the zeros in `wanted`, and
  // DecideBufferSize chooses the values.
  input_->GetAllocatorRequirements(&wanted);
  HRESULT result = DecideBufferSize(allocator, &wanted);
  if (SUCCEEDED(result)) result = input_->NotifyAllocator(allocator, FALSE);
  if (SUCCEEDED(result)) {
    allocator_ = allocator;
    allocator_->AddRef();
  }
  return result;
}

// Prefers the peer's allocator and falls back to a MemoryAllocator of its own if that one cannot
// be had, sized or agreed.
HRESULT PushOutputPin::CompleteConnect(IPin* peer) {
  if (FAILED(peer->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input_))))
    return E_NOINTERFACE;
  IMemAllocator* theirs = nullptr;
  HRESULT result = input_->GetAllocator(&theirs);
  if (SUCCEEDED(result)) {
    result = TryAllocator(theirs);
    // TryAllocator took its own reference if it kept the allocator, so the one from GetAllocator
    // is given back either way.
    theirs->Release();
  }
  if (FAILED(result)) {
    auto* ours = new (std::nothrow) MemoryAllocator;
    result = ours ? TryAllocator(ours) : E_OUTOFMEMORY;
    if (ours) ours->Release();
  }
  if (FAILED(result)) BreakConnect();
  return result;
}

// May run twice for one failed connection, from CompleteConnect and then from Disconnect; the null
// checks and resets make the second call do nothing.
void PushOutputPin::BreakConnect() {
  if (allocator_) {
    allocator_->Decommit();
    allocator_->Release();
    allocator_ = nullptr;
  }
  if (input_) {
    input_->Release();
    input_ = nullptr;
  }
}

// GetBuffer hands out buffers only from a committed allocator. An unconnected pin reports success,
// so it does not keep its filter from starting.
HRESULT PushOutputPin::Active() { return allocator_ ? allocator_->Commit() : S_OK; }

HRESULT PushOutputPin::Inactive() { return allocator_ ? allocator_->Decommit() : S_OK; }

HRESULT PushOutputPin::GetDeliveryBuffer(IMediaSample** out) {
  if (!allocator_) return VFW_E_NOT_CONNECTED;
  return allocator_->GetBuffer(out, nullptr, nullptr, 0);
}

HRESULT PushOutputPin::Deliver(IMediaSample* sample) {
  return input_ ? input_->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT PushOutputPin::DeliverEndOfStream() {
  return peer_ ? peer_->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT PushOutputPin::DeliverBeginFlush() {
  return peer_ ? peer_->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT PushOutputPin::DeliverEndFlush() {
  return peer_ ? peer_->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT PushOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return peer_ ? peer_->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

InputPin::~InputPin() {
  if (allocator_) allocator_->Release();
}

void* InputPin::QueryOther(REFIID id) {
  return IsEqualIID(id, IID_IMemInputPin) ? static_cast<IMemInputPin*>(this) : nullptr;
}

HRESULT InputPin::Connect(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

// The passive half of TryType. The type is stored before CompleteConnect because overrides may
// read it from `type_`, and a failure there drops the peer again.
HRESULT InputPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
  if (!connector || !type) return E_POINTER;
  if (peer_) return VFW_E_ALREADY_CONNECTED;
  if (filter_->State() != State_Stopped) return VFW_E_NOT_STOPPED;
  PIN_DIRECTION direction;
  if (FAILED(connector->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
    return VFW_E_INVALID_DIRECTION;
  if (CheckMediaType(*type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
  if (!Accept(connector, *type)) return E_OUTOFMEMORY;
  const HRESULT completed = CompleteConnect(connector);
  if (FAILED(completed)) Disconnect();
  return completed;
}

HRESULT InputPin::Active() {
  stopped_ = false;
  return S_OK;
}

HRESULT InputPin::Inactive() {
  stopped_ = true;
  return S_OK;
}

HRESULT InputPin::EndOfStream() {
  if (flushing_) return S_FALSE;
  return OnEndOfStream();
}

HRESULT InputPin::BeginFlush() {
  // Set before the handler runs, so samples that arrive while the flush is passed on are already
  // refused.
  flushing_ = true;
  OnBeginFlush();
  return S_OK;
}

HRESULT InputPin::EndFlush() {
  // The reverse order of BeginFlush: the handler resets its state while new samples are still
  // turned away.
  OnEndFlush();
  flushing_ = false;
  return S_OK;
}

HRESULT InputPin::GetAllocator(IMemAllocator** out) {
  if (!out) return E_POINTER;
  // Created on first request and then kept, so later calls return the same allocator until
  // NotifyAllocator replaces it.
  if (!allocator_) allocator_ = new (std::nothrow) MemoryAllocator;
  *out = allocator_;
  if (!allocator_) return E_OUTOFMEMORY;
  allocator_->AddRef();
  return S_OK;
}

HRESULT InputPin::NotifyAllocator(IMemAllocator* allocator, BOOL) {
  if (!allocator) return E_POINTER;
  // AddRef comes before Release because the peer may announce the very allocator that GetAllocator
  // gave it; releasing first could destroy it.
  allocator->AddRef();
  if (allocator_) allocator_->Release();
  allocator_ = allocator;
  return S_OK;
}

HRESULT InputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  if (stopped_) return VFW_E_WRONG_STATE;
  if (flushing_) return S_FALSE;
  return OnReceive(sample);
}

// Stops at the first result other than S_OK, S_FALSE included. If the second of 3 samples returns
// S_FALSE, `*done` is 1 and S_FALSE is returned.
HRESULT InputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* done) {
  if (!samples || !done) return E_POINTER;
  *done = 0;
  HRESULT result = S_OK;
  while (*done < count && (result = Receive(samples[*done])) == S_OK) ++*done;
  return result;
}

}  // namespace dshow
