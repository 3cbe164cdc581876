#pragma once
// Media samples and the allocator that lends them: a free list of samples,
// GetBuffer waiting for one to come back, Decommit waking the waiters. A
// sample goes back to its allocator when its last reference is released.
#include <dshow.h>

#include <vector>

namespace dshow {

class MemoryAllocator;

class MediaSample final : public IMediaSample {
 public:
  MediaSample(MemoryAllocator* owner, BYTE* buffer, LONG size);

  // Points the sample at other memory (the renderer's double buffer).
  void SetBuffer(BYTE* buffer, LONG size);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** out) override;
  LONG STDMETHODCALLTYPE GetSize() override { return size_; }
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return sync_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL on) override;
  HRESULT STDMETHODCALLTYPE IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetPreroll(BOOL on) override;
  LONG STDMETHODCALLTYPE GetActualDataLength() override { return actual_; }
  HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override;
  HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** out) override;
  HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL on) override;
  HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* end) override;
  HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* end) override;

  // Clears the per-delivery properties when the sample is lent again.
  void Clear();
  ~MediaSample();

 private:
  MemoryAllocator* owner_;
  LONG refs_ = 0;
  BYTE* buffer_;
  LONG size_;
  LONG actual_ = 0;
  REFERENCE_TIME start_ = 0, end_ = 0;
  bool hasStart_ = false, hasEnd_ = false;
  bool sync_ = false, preroll_ = false, discontinuity_ = false;
  AM_MEDIA_TYPE* type_ = nullptr;
};

class MemoryAllocator : public IMemAllocator {
 public:
  MemoryAllocator();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request,
                                          ALLOCATOR_PROPERTIES* actual) override;
  HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* out) override;
  HRESULT STDMETHODCALLTYPE Commit() override;
  HRESULT STDMETHODCALLTYPE Decommit() override;
  HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** out, REFERENCE_TIME* start,
                                      REFERENCE_TIME* end, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* sample) override;

 protected:
  virtual ~MemoryAllocator();
  // Makes the samples for the properties in props_ onto free_; S_OK, or an
  // error. Called by Commit under the lock.
  virtual HRESULT Alloc();
  // Deletes every sample (all are back); under the lock.
  void FreeSamples();

  CRITICAL_SECTION lock_;
  ALLOCATOR_PROPERTIES props_{};
  bool propertiesSet_ = false;
  bool changed_ = true;  // properties changed since the samples were made
  std::vector<MediaSample*> samples_;  // every sample made
  std::vector<MediaSample*> free_;

 private:
  LONG refs_ = 1;
  bool committed_ = false;
  HANDLE returned_;  // auto-reset: a sample came back or the allocator was decommitted
  std::vector<BYTE*> blocks_;
};

}  // namespace dshow
