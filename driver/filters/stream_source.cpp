/*
 * Serves a movie file to the graph as a byte stream that the downstream filter pulls through
 * IAsyncReader. The filter opens the file through the media host and puts a ReadAheadStream over
 * it; the pin's reads all end in ReadAt, which moves the shared position and reads under the
 * filter's mutex. A queued request is not read when it is made: Request stores the sample, and the
 * read runs on the thread that calls WaitForNext. The pin's critical section guards the queue and
 * the flush flag, the mutex guards the stream.
 */
#include "driver/filters/stream_source.h"

#include <new>

#include "driver/directshow/allocator.h"
#include "driver/directshow/media_types.h"
#include "driver/filters/media_host.h"

namespace {

// {E436EB8E-524F-11CE-9F53-0020AF0BA770}, the subtype of any other file.
const GUID kDefaultStreamSubtype = {
    0xE436EB8E, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

// Byte offsets travel in the samples' times, in units of 10^7.
constexpr LONGLONG kUnits = 10000000;

}  // namespace

// The last dot decides and case is ignored: "a.b.AVI" compares "AVI" and gives the AVI subtype. A
// name without a dot gets the default.
GUID StreamSubtypeOf(const char* name) {
  const char* dot = nullptr;
  for (const char* c = name; *c; ++c)
    if (*c == '.') dot = c;
  if (dot && lstrcmpiA(dot + 1, "avi") == 0) return MEDIASUBTYPE_Avi;
  if (dot && lstrcmpiA(dot + 1, "mpg") == 0) return MEDIASUBTYPE_MPEG1System;
  return kDefaultStreamSubtype;
}

// The output pin: IAsyncReader over the filter's stream. Requests are served
// in order when the caller waits for them.
class _IStreamFilter::OutputPin final : public dshow::OutputPin, public IAsyncReader {
 public:
  OutputPin(_IStreamFilter* filter, const GUID& subtype)
      : dshow::OutputPin(filter, L"Output"), source_(filter),
        ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    InitializeCriticalSection(&lock_);
    offered_.majortype = MEDIATYPE_Stream;
    offered_.subtype = subtype;
    // With a fixed sample size of one byte, a read of whatever length is a whole number of
    // samples.
    offered_.bFixedSizeSamples = TRUE;
    offered_.lSampleSize = 1;
    offered_.formattype = GUID_NULL;
  }
  ~OutputPin() override {
    CloseHandle(ready_);
    DeleteCriticalSection(&lock_);
  }

  // Both bases bring their own IUnknown, so the three methods are forwarded to one implementation
  // and share one reference count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    return dshow::OutputPin::QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return dshow::OutputPin::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return dshow::OutputPin::Release(); }

  // GUID_NULL as the subtype passes as a wildcard; the format block is not looked at.
  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
    return IsEqualGUID(type.majortype, MEDIATYPE_Stream) &&
                   (IsEqualGUID(type.subtype, offered_.subtype) ||
                    IsEqualGUID(type.subtype, GUID_NULL))
               ? S_OK
               : S_FALSE;
  }
  std::vector<AM_MEDIA_TYPE> PreferredTypes() override {
    AM_MEDIA_TYPE copy;
    if (!dshow::CopyMediaType(&copy, offered_)) return {};
    return {copy};
  }

  HRESULT STDMETHODCALLTYPE RequestAllocator(IMemAllocator* preferred,
                                             ALLOCATOR_PROPERTIES* props,
                                             IMemAllocator** actual) override {
    if (!props || !actual) return E_POINTER;
    *actual = nullptr;
    ALLOCATOR_PROPERTIES got{};
    // The caller's allocator wins if it accepts the properties. It is returned with a reference of
    // its own, because the caller releases what it gets here.
    if (preferred && SUCCEEDED(preferred->SetProperties(props, &got))) {
      preferred->AddRef();
      *actual = preferred;
      return S_OK;
    }
    auto* ours = new (std::nothrow) dshow::MemoryAllocator;
    if (!ours) return E_OUTOFMEMORY;
    const HRESULT result = ours->SetProperties(props, &got);
    if (FAILED(result)) {
      ours->Release();
      return result;
    }
    *actual = ours;
    return S_OK;
  }

  // During a flush the sample is refused before AddRef, so the caller's reference count is
  // unchanged.
  HRESULT STDMETHODCALLTYPE Request(IMediaSample* sample, DWORD_PTR user) override {
    if (!sample) return E_POINTER;
    EnterCriticalSection(&lock_);
    const bool flushing = flushing_;
    if (!flushing) {
      sample->AddRef();
      requests_.push_back({sample, user});
      // Set under the lock, so that the event and the queue cannot disagree.
      SetEvent(ready_);
    }
    LeaveCriticalSection(&lock_);
    return flushing ? VFW_E_WRONG_STATE : S_OK;
  }

  HRESULT STDMETHODCALLTYPE WaitForNext(DWORD timeout, IMediaSample** sample,
                                        DWORD_PTR* user) override {
    if (!sample || !user) return E_POINTER;
    *sample = nullptr;
    *user = 0;
    if (WaitForSingleObject(ready_, timeout) != WAIT_OBJECT_0) return VFW_E_TIMEOUT;
    EnterCriticalSection(&lock_);
    if (requests_.empty()) {
      // Flushing with nothing left: the caller stops asking.
      LeaveCriticalSection(&lock_);
      return VFW_E_WRONG_STATE;
    }
    const Pending next = requests_.front();
    requests_.pop_front();
    // The event is manual reset and stays set while requests remain: with two queued, the first
    // call leaves it set and the second clears it. During a flush it stays set, so that later
    // calls do not block.
    if (requests_.empty() && !flushing_) ResetEvent(ready_);
    const bool flushing = flushing_;
    LeaveCriticalSection(&lock_);
    *sample = next.sample;  // the request's reference goes to the caller
    *user = next.user;
    // A request taken out during a flush goes back unread, so the caller still recovers its sample
    // and user value.
    return flushing ? VFW_E_WRONG_STATE : SyncReadAligned(next.sample);
  }

  // The sample's times carry the byte range. A start of 655,360,000,000 and an end of
  // 983,040,000,000 give position 65,536 and length 98,304 - 65,536 = 32,768.
  HRESULT STDMETHODCALLTYPE SyncReadAligned(IMediaSample* sample) override {
    if (!sample) return E_POINTER;
    REFERENCE_TIME start = 0, end = 0;
    if (FAILED(sample->GetTime(&start, &end))) return E_INVALIDARG;
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    const LONGLONG position = start / kUnits;
    LONG length = LONG(end / kUnits - position);
    // The range may be longer than the sample's buffer; reading is cut to what fits.
    if (length > sample->GetSize()) length = sample->GetSize();
    LONG read = 0;
    const HRESULT result = ReadAt(position, length, buffer, &read);
    sample->SetActualDataLength(read);
    return result;
  }

  HRESULT STDMETHODCALLTYPE SyncRead(LONGLONG position, LONG length, BYTE* buffer) override {
    if (!buffer) return E_POINTER;
    LONG read = 0;
    return ReadAt(position, length, buffer, &read);
  }

  HRESULT STDMETHODCALLTYPE Length(LONGLONG* total, LONGLONG* available) override {
    if (!total || !available) return E_POINTER;
    *total = *available = source_->Size();
    return S_OK;
  }

  // The queue is kept. Setting the event wakes a blocked WaitForNext, and the caller then takes
  // the pending samples back one call at a time until the queue is empty.
  HRESULT STDMETHODCALLTYPE BeginFlush() override {
    EnterCriticalSection(&lock_);
    flushing_ = true;
    SetEvent(ready_);
    LeaveCriticalSection(&lock_);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE EndFlush() override {
    EnterCriticalSection(&lock_);
    flushing_ = false;
    // Requests left over from the flush keep the event set and are read normally from now on.
    if (requests_.empty()) ResetEvent(ready_);
    LeaveCriticalSection(&lock_);
    return S_OK;
  }

 protected:
  void* QueryOther(REFIID id) override {
    return IsEqualIID(id, IID_IAsyncReader) ? static_cast<IAsyncReader*>(this) : nullptr;
  }

 private:
  // Holds one reference on the sample, taken in Request and passed on by WaitForNext.
  struct Pending {
    IMediaSample* sample;
    DWORD_PTR user;
  };

  // S_OK when every byte was read, S_FALSE when the file ended first.
  HRESULT ReadAt(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
    *read = 0;
    if (position < 0 || length < 0) return E_INVALIDARG;
    // Answered before the position is set, so an empty read at the very end of the file still
    // gives S_OK.
    if (length == 0) return S_OK;
    // SetPointer and Read share one position, so a single lock must span both; otherwise another
    // thread could move it in between.
    source_->Lock();
    // Stays S_FALSE with 0 bytes when SetPointer refuses, as it does for a position at or past the
    // end.
    HRESULT result = S_FALSE;
    uint32_t got = 0;
    if (source_->SetPointer(position) == 0) {
      result = source_->Read(buffer, uint32_t(length), &got) == 0 ? S_OK : E_FAIL;
      // In a file of 100,000 bytes, 32,768 bytes wanted at 98,304 yield 1,696 and S_FALSE.
      if (result == S_OK && got < uint32_t(length)) result = S_FALSE;
    }
    source_->Unlock();
    *read = LONG(got);
    return result;
  }

  _IStreamFilter* source_;
  AM_MEDIA_TYPE offered_{};
  CRITICAL_SECTION lock_;
  HANDLE ready_;  // set while requests wait or while flushing
  std::deque<Pending> requests_;
  bool flushing_ = false;
};

// {A0F3C9B1-52D6-4E0C-9B7A-6D1E2F40C301}: the class id the filter reports.
static const CLSID kStreamSourceClass = {
    0xA0F3C9B1, 0x52D6, 0x4E0C, {0x9B, 0x7A, 0x6D, 0x1E, 0x2F, 0x40, 0xC3, 0x01}};

_IStreamFilter::_IStreamFilter(const char* name)
    : dshow::Filter(kStreamSourceClass), mutex_(CreateMutexA(nullptr, FALSE, nullptr)) {
  // Needs just the name, so PinAt has a pin to return even when the file does not open.
  pin_.reset(new OutputPin(this, StreamSubtypeOf(name)));
  MediaHost& host = CurrentMediaHost();
  file_ = host.OpenFile(name);
  if (!file_) return;
  _IBaseFile* file = file_;
  // The lambda keeps the file pointer, so the stream must be gone before the file is closed.
  stream_.reset(new ReadAheadStream(host.FileSize(file), [file](void* buffer, uint32_t offset,
                                                                uint32_t bytes) {
    return CurrentMediaHost().ReadFile(file, buffer, offset, bytes);
  }));
}

_IStreamFilter::~_IStreamFilter() {
  // The order matters: the pin reads through the stream, and the stream reads through the open
  // file.
  pin_.reset();
  stream_.reset();
  if (file_) CurrentMediaHost().CloseFile(file_);
  CloseHandle(mutex_);
}

dshow::Pin* _IStreamFilter::PinAt(int) { return pin_.get(); }

int _IStreamFilter::SetPointer(int64_t position) {
  return stream_ ? stream_->SetPointer(position) : 1;
}

int _IStreamFilter::Read(void* buffer, uint32_t bytes, uint32_t* read) {
  *read = 0;
  return stream_ ? stream_->Read(buffer, bytes, read) : -1;
}

int64_t _IStreamFilter::Size() const { return stream_ ? stream_->Size() : 0; }

// The yields lie outside the locked span, before the wait here and after the release in Unlock, so
// this thread does not yield there while holding the mutex.
void _IStreamFilter::Lock() {
  CurrentMediaHost().YieldThread();
  WaitForSingleObject(mutex_, INFINITE);
}

void _IStreamFilter::Unlock() {
  ReleaseMutex(mutex_);
  CurrentMediaHost().YieldThread();
}
