/*
 * Lends a fixed set of media samples and takes them back for reuse. SetProperties records the
 * wanted sizes, Commit builds the samples when these have changed, and GetBuffer lends one from
 * free_ or waits for one. The last Release of a sample leads to ReleaseBuffer, which puts it back
 * and signals returned_. Decommit ends the lending but keeps the samples, so a later Commit with
 * the same properties reuses them. The allocator's lock guards the lists, the properties and the
 * committed state.
 */
#include "driver/directshow/allocator.h"

#include <new>

#include "driver/directshow/media_types.h"

namespace dshow {

// A new sample has no references: GetBuffer adds the first when lending it. The buffer stays the
// property of whoever supplied it.
MediaSample::MediaSample(MemoryAllocator* owner, BYTE* buffer, LONG size)
    : owner_(owner), buffer_(buffer), size_(size) {}

MediaSample::~MediaSample() { DeleteMediaType(type_); }

void MediaSample::SetBuffer(BYTE* buffer, LONG size) {
  buffer_ = buffer;
  size_ = size;
  // Keeps actual_ within size_: 4096 used bytes become 1024 when the new buffer holds 1024.
  if (actual_ > size) actual_ = size;
}

void MediaSample::Clear() {
  // The old times stay in start_ and end_, but GetTime does not read them while these flags are
  // false.
  hasStart_ = hasEnd_ = sync_ = preroll_ = discontinuity_ = false;
  actual_ = 0;
  DeleteMediaType(type_);
  type_ = nullptr;
}

HRESULT MediaSample::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMediaSample)) {
    *out = static_cast<IMediaSample*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG MediaSample::AddRef() { return InterlockedIncrement(&refs_); }

ULONG MediaSample::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  // From here the sample may already be lent to another thread, or deleted along with its
  // allocator, so only the local count is used afterwards.
  if (left == 0) owner_->ReleaseBuffer(this);
  return left;
}

HRESULT MediaSample::GetPointer(BYTE** out) {
  if (!out) return E_POINTER;
  *out = buffer_;
  return S_OK;
}

HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  if (!start || !end) return E_POINTER;
  if (!hasStart_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = start_;
  if (!hasEnd_) {
    *end = start_ + 1;
    return VFW_S_NO_STOP_TIME;
  }
  *end = end_;
  return S_OK;
}

HRESULT MediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  hasStart_ = start != nullptr;
  // An end counts only together with a start; a null start clears both.
  hasEnd_ = start && end;
  if (start) start_ = *start;
  if (end) end_ = *end;
  return S_OK;
}

HRESULT MediaSample::SetSyncPoint(BOOL on) {
  sync_ = on;
  return S_OK;
}

HRESULT MediaSample::SetPreroll(BOOL on) {
  preroll_ = on;
  return S_OK;
}

HRESULT MediaSample::SetActualDataLength(LONG length) {
  if (length < 0 || length > size_) return VFW_E_BUFFER_OVERFLOW;
  actual_ = length;
  return S_OK;
}

HRESULT MediaSample::GetMediaType(AM_MEDIA_TYPE** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!type_) return S_FALSE;
  *out = NewMediaType(*type_);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT MediaSample::SetMediaType(AM_MEDIA_TYPE* type) {
  // The old type goes first, so after a failed allocation the sample has none.
  DeleteMediaType(type_);
  type_ = type ? NewMediaType(*type) : nullptr;
  return type && !type_ ? E_OUTOFMEMORY : S_OK;
}

HRESULT MediaSample::SetDiscontinuity(BOOL on) {
  discontinuity_ = on;
  return S_OK;
}

// Media times are not kept: setting them succeeds without effect, and reading them reports them as
// not set.
HRESULT MediaSample::GetMediaTime(LONGLONG*, LONGLONG*) { return VFW_E_MEDIA_TIME_NOT_SET; }
HRESULT MediaSample::SetMediaTime(LONGLONG*, LONGLONG*) { return S_OK; }

MemoryAllocator::MemoryAllocator() : returned_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

MemoryAllocator::~MemoryAllocator() {
  // Each lent sample holds an allocator reference, so none is out when the count reaches zero.
  FreeSamples();
  CloseHandle(returned_);
  DeleteCriticalSection(&lock_);
}

HRESULT MemoryAllocator::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMemAllocator)) {
    *out = static_cast<IMemAllocator*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG MemoryAllocator::AddRef() { return InterlockedIncrement(&refs_); }

ULONG MemoryAllocator::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return left;
}

HRESULT MemoryAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                       ALLOCATOR_PROPERTIES* actual) {
  if (!request || !actual) return E_POINTER;
  EnterCriticalSection(&lock_);
  HRESULT result = S_OK;
  if (committed_) {
    result = VFW_E_ALREADY_COMMITTED;
  } else if (free_.size() != samples_.size()) {
    result = VFW_E_BUFFERS_OUTSTANDING;
  } else {
    ALLOCATOR_PROPERTIES wanted = *request;
    if (wanted.cbAlign <= 0) wanted.cbAlign = 1;
    if (wanted.cBuffers <= 0) wanted.cBuffers = 1;
    // The flag stays set until Commit rebuilds: changing 4 buffers to 8 and back to 4 before a
    // commit still causes a rebuild. A buffer size of 0 is accepted here and refused by Alloc.
    changed_ = changed_ || wanted.cBuffers != props_.cBuffers ||
               wanted.cbBuffer != props_.cbBuffer || wanted.cbAlign != props_.cbAlign ||
               wanted.cbPrefix != props_.cbPrefix;
    props_ = wanted;
    propertiesSet_ = true;
    *actual = props_;
  }
  LeaveCriticalSection(&lock_);
  return result;
}

HRESULT MemoryAllocator::GetProperties(ALLOCATOR_PROPERTIES* out) {
  if (!out) return E_POINTER;
  EnterCriticalSection(&lock_);
  *out = props_;
  LeaveCriticalSection(&lock_);
  return S_OK;
}

HRESULT MemoryAllocator::Alloc() {
  if (props_.cBuffers <= 0 || props_.cbBuffer <= 0 || props_.cbAlign <= 0) return VFW_E_SIZENOTSET;
  for (LONG i = 0; i < props_.cBuffers; ++i) {
    // With cbBuffer 4096 and cbPrefix 16 the block has 4112 bytes and the sample starts at byte
    // 16. blocks_ keeps the block's start, which delete[] needs.
    auto* block = new (std::nothrow) BYTE[size_t(props_.cbBuffer) + props_.cbPrefix];
    auto* sample = block ? new (std::nothrow) MediaSample(this, block + props_.cbPrefix,
                                                          props_.cbBuffer)
                         : nullptr;
    if (!sample) {
      delete[] block;
      // Samples made so far stay listed; changed_ remains true, so the next Commit frees them and
      // starts again.
      return E_OUTOFMEMORY;
    }
    blocks_.push_back(block);
    samples_.push_back(sample);
    free_.push_back(sample);
  }
  return S_OK;
}

void MemoryAllocator::FreeSamples() {
  for (MediaSample* sample : samples_) delete sample;
  for (BYTE* block : blocks_) delete[] block;
  samples_.clear();
  free_.clear();
  blocks_.clear();
}

HRESULT MemoryAllocator::Commit() {
  EnterCriticalSection(&lock_);
  HRESULT result = S_OK;
  if (!propertiesSet_) {
    result = VFW_E_SIZENOTSET;
  } else if (!committed_) {
    // Rebuilding needs every sample back, because FreeSamples deletes them whatever their
    // reference counts.
    if (changed_ && free_.size() == samples_.size()) {
      FreeSamples();
      result = Alloc();
      if (SUCCEEDED(result)) changed_ = false;
    }
    if (SUCCEEDED(result)) committed_ = true;
  }
  LeaveCriticalSection(&lock_);
  return result;
}

HRESULT MemoryAllocator::Decommit() {
  EnterCriticalSection(&lock_);
  committed_ = false;
  LeaveCriticalSection(&lock_);
  SetEvent(returned_);
  return S_OK;
}

HRESULT MemoryAllocator::GetBuffer(IMediaSample** out, REFERENCE_TIME*, REFERENCE_TIME*,
                                   DWORD flags) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A wake-up is only a hint: another caller may have taken the sample or the allocator may be
  // decommitted, so both are checked again under the lock.
  for (;;) {
    EnterCriticalSection(&lock_);
    if (!committed_) {
      LeaveCriticalSection(&lock_);
      return VFW_E_NOT_COMMITTED;
    }
    if (!free_.empty()) {
      MediaSample* sample = free_.back();
      free_.pop_back();
      sample->Clear();
      sample->AddRef();
      AddRef();  // each lent sample keeps the allocator
      LeaveCriticalSection(&lock_);
      *out = sample;
      return S_OK;
    }
    // Left before waiting; ReleaseBuffer needs this lock to return a sample.
    LeaveCriticalSection(&lock_);
    if (flags & AM_GBF_NOWAIT) return VFW_E_TIMEOUT;
    WaitForSingleObject(returned_, INFINITE);
  }
}

HRESULT MemoryAllocator::ReleaseBuffer(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  EnterCriticalSection(&lock_);
  // The sample must be one this allocator made: the cast and the comparison of list sizes depend
  // on it.
  free_.push_back(static_cast<MediaSample*>(sample));
  LeaveCriticalSection(&lock_);
  // Another waiter may still wait: wake it too when more are free.
  SetEvent(returned_);
  // Gives up the reference taken in GetBuffer. It may delete the allocator, so no member is
  // touched after it.
  Release();
  return S_OK;
}

}  // namespace dshow
