/*
 * Ends the video path of the graph: holds a YUY2 frame until its time on the graph clock, then
 * leaves it in one half of a double buffer for the player to poll. The streaming thread comes in
 * through Receive, the player through IsFrameReady, GetFrontBuffer and ReleaseFrame. The
 * frameReady_ event is the handshake between them: while it is set, new frames are dropped and the
 * halves stay as they are. SetMediaType runs on connecting and must succeed before there is a
 * buffer for the allocator or the player.
 */
#include "driver/filters/video_renderer.h"

#include <algorithm>
#include <new>

#include "driver/filters/media_host.h"
#include "driver/filters/movie_types.h"
#include "driver/kernels/block_copy.h"
#include "driver/kernels/movie_frame.h"
#include "plugin/system.h"

namespace {

// {A0F3C9B1-52D6-4E0C-9B7A-6D1E2F40C305}
const CLSID kVideoRendererClass = {
    0xA0F3C9B1, 0x52D6, 0x4E0C, {0x9B, 0x7A, 0x6D, 0x1E, 0x2F, 0x40, 0xC3, 0x05}};

// The longest single wait for a presentation time, so that a clock that is
// changed or stopped is looked at again.
constexpr DWORD kLongestWaitMs = 50;

}  // namespace

// The requested count, size and prefix are replaced, as the one sample lies exactly over a half of
// the renderer's buffer. The alignment is kept from the request.
HRESULT _IMediaVideoAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                             ALLOCATOR_PROPERTIES* actual) {
  if (!request || !actual) return E_POINTER;
  if (!renderer_->HasBuffer()) return S_FALSE;
  ALLOCATOR_PROPERTIES ours = *request;
  ours.cbBuffer = LONG(renderer_->FrameBytes());
  ours.cBuffers = 1;
  ours.cbPrefix = 0;
  return dshow::MemoryAllocator::SetProperties(&ours, actual);
}

HRESULT _IMediaVideoAllocator::Alloc() {
  if (props_.cBuffers <= 0 || props_.cbBuffer <= 0 || props_.cbAlign <= 0) return VFW_E_SIZENOTSET;
  if (!renderer_->HasBuffer()) return S_FALSE;
  // The sample wraps the renderer's memory instead of new memory. DoRenderSample moves it to the
  // other half later.
  auto* sample = new (std::nothrow)
      dshow::MediaSample(this, renderer_->BackHalf(), LONG(renderer_->FrameBytes()));
  if (!sample) return E_OUTOFMEMORY;
  samples_.push_back(sample);
  free_.push_back(sample);
  return S_OK;
}

_IMediaVideoInputPin::_IMediaVideoInputPin(_IMediaVideoRenderer* renderer)
    : dshow::InputPin(renderer, L"Input"), renderer_(renderer),
      own_(new _IMediaVideoAllocator(renderer)) {
  InitializeCriticalSection(&lock_);
}

_IMediaVideoInputPin::~_IMediaVideoInputPin() {
  own_->Release();
  DeleteCriticalSection(&lock_);
}

HRESULT _IMediaVideoInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) {
  filters::VideoSize size;
  // YUY2 pairs pixels, so the width is even.
  return IsEqualGUID(type.majortype, MEDIATYPE_Video) &&
                 IsEqualGUID(type.subtype, MEDIASUBTYPE_YUY2) &&
                 IsEqualGUID(type.formattype, FORMAT_VideoInfo) &&
                 filters::ReadVideoSize(type, size) && size.width % 2 == 0
             ? S_OK
             : S_FALSE;
}

HRESULT _IMediaVideoInputPin::CompleteConnect(IPin*) { return renderer_->SetMediaType(type_); }

HRESULT _IMediaVideoInputPin::GetAllocator(IMemAllocator** out) {
  if (!out) return E_POINTER;
  EnterCriticalSection(&lock_);
  *out = own_;
  own_->AddRef();
  LeaveCriticalSection(&lock_);
  return S_OK;
}

HRESULT _IMediaVideoInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  EnterCriticalSection(&lock_);
  const HRESULT result = dshow::InputPin::NotifyAllocator(allocator, readOnly);
  // Changes only when the base class took the allocator. DoRenderSample relies on it to choose
  // between copying and swapping.
  if (SUCCEEDED(result)) usesOwn_ = allocator == static_cast<IMemAllocator*>(own_);
  LeaveCriticalSection(&lock_);
  return result;
}

HRESULT _IMediaVideoInputPin::OnReceive(IMediaSample* sample) { return renderer_->Receive(sample); }

HRESULT _IMediaVideoInputPin::OnEndOfStream() { return renderer_->EndOfStream(); }

// Makes a waiting Receive notice the flush now and not after the rest of its wait.
void _IMediaVideoInputPin::OnBeginFlush() { renderer_->Wake(); }

// frameReady_ is manual reset because both sides poll it, and a poll must not clear it. wake_ is
// auto reset: one signal ends one wait, and is kept if nobody waits yet.
_IMediaVideoRenderer::_IMediaVideoRenderer()
    : dshow::Filter(kVideoRendererClass), pin_(this),
      seeking_(static_cast<IBaseFilter*>(this), &pin_),
      frameReady_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

_IMediaVideoRenderer::~_IMediaVideoRenderer() {
  FreeBuffer();
  CloseHandle(frameReady_);
  CloseHandle(wake_);
}

void* _IMediaVideoRenderer::QueryOther(REFIID id) {
  if (IsEqualIID(id, IID_IAMFilterMiscFlags)) return static_cast<IAMFilterMiscFlags*>(this);
  if (IsEqualIID(id, IID_IMediaSeeking)) return static_cast<IMediaSeeking*>(&seeking_);
  return nullptr;
}

void _IMediaVideoRenderer::FreeBuffer() {
  // MEM_RELEASE requires a size of 0 and frees the whole reservation.
  if (buffer_) VirtualFree(buffer_, 0, MEM_RELEASE);
  buffer_ = nullptr;
  frameBytes_ = front_ = back_ = 0;
}

HRESULT _IMediaVideoRenderer::SetMediaType(const AM_MEDIA_TYPE& type) {
  filters::VideoSize size;
  if (!filters::ReadVideoSize(type, size)) return VFW_E_TYPE_NOT_ACCEPTED;
  FreeBuffer();
  // A frame still waiting lay in the buffer just freed, so it is withdrawn.
  ResetEvent(frameReady_);
  format_ = MovieVideoFormat{40, size.width, size.height, 1, 16, 0, {}};
  frameBytes_ = uint32_t(Yuy2RowBytes(size.width)) * uint32_t(size.height);
  buffer_ = static_cast<BYTE*>(
      VirtualAlloc(nullptr, 2 * frameBytes_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!buffer_) {
    frameBytes_ = 0;
    return E_OUTOFMEMORY;
  }
  formatSet_ = true;
  return S_OK;
}

HRESULT _IMediaVideoRenderer::OnPauseFromStop() {
  // An end noted before the stop must not complete the new run.
  endPending_ = false;
  const DWORD thread = GetCurrentThreadId();
  if (thread != streamingThread_) {
    CurrentMediaHost().SetThreadProcessor(kRoleMainThread);
    streamingThread_ = thread;
  }
  return S_OK;
}

HRESULT _IMediaVideoRenderer::OnRun(REFERENCE_TIME) {
  // A frame held during the pause is looked at again at once and now waits for the clock.
  Wake();
  if (endPending_) {
    endPending_ = false;
    Notify(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
  }
  return S_OK;
}

void _IMediaVideoRenderer::BeforeStop() {
  pin_.Inactive();
  Wake();
}

// Completion is reported while running; otherwise it is kept until OnRun sends it.
HRESULT _IMediaVideoRenderer::EndOfStream() {
  if (State() == State_Running)
    Notify(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
  else
    endPending_ = true;
  return S_OK;
}

// Flush, state and clock are read afresh on each pass, so a change takes effect after one wait at
// the latest.
bool _IMediaVideoRenderer::WaitForPresentation(IMediaSample* sample) {
  REFERENCE_TIME start = 0, end = 0;
  const bool timed = SUCCEEDED(sample->GetTime(&start, &end));
  for (;;) {
    if (pin_.Flushing()) return false;
    const FILTER_STATE state = State();
    if (state == State_Stopped) return false;
    if (state == State_Paused) {
      WaitForSingleObject(wake_, kLongestWaitMs);
      continue;
    }
    IReferenceClock* clock = Clock();
    // Without a clock or a time there is nothing to wait for, so the frame is shown at once.
    // Clock() hands out a reference, which is released on both paths.
    if (!clock || !timed) {
      if (clock) clock->Release();
      return true;
    }
    REFERENCE_TIME now = 0;
    const HRESULT got = clock->GetTime(&now);
    clock->Release();
    const REFERENCE_TIME due = StreamStart() + start;
    // A late frame is shown, not dropped, and so is one whose clock fails.
    if (FAILED(got) || now >= due) return true;
    // Times are in 100 ns units, 10,000 to the millisecond. 25,000 left gives 2 + 1 = 3 ms, so the
    // wait is not cut short by rounding; 2,000,000 left gives 201, capped to 50. The cap is
    // applied before the cast, so a distant time cannot wrap.
    const DWORD ms = DWORD(std::min<REFERENCE_TIME>((due - now) / 10000 + 1, kLongestWaitMs));
    WaitForSingleObject(wake_, ms);
  }
}

HRESULT _IMediaVideoRenderer::Receive(IMediaSample* sample) {
  if (!WaitForPresentation(sample)) return S_FALSE;
  return DoRenderSample(sample);
}

HRESULT _IMediaVideoRenderer::DoRenderSample(IMediaSample* sample) {
  const DWORD thread = GetCurrentThreadId();
  if (thread != renderingThread_) {
    CurrentMediaHost().SetThreadProcessor(kRoleMovieFrame);
    renderingThread_ = thread;
  }
  // The player may still be reading the front half, so this frame is given up; S_OK keeps upstream
  // sending.
  if (WaitForSingleObject(frameReady_, 0) == WAIT_OBJECT_0) return S_OK;  // dropped
  if (!buffer_) return S_OK;
  // 0 means yes here: this branch is for samples from a foreign allocator, which need copying.
  if (pin_.UsesOwnAllocator() != 0) {
    BYTE* source = nullptr;
    sample->GetPointer(&source);
    // Never more than the sample holds, whatever the frame size.
    const uint32_t bytes =
        std::min<uint32_t>(frameBytes_, uint32_t(std::max<LONG>(sample->GetActualDataLength(), 0)));
    if (source) {
      // The block copy moves whole 8-byte blocks; the rest goes byte-wise.
      const uint32_t blocks = bytes & ~7u;
      // For 1,003 bytes the block copy moves 1,000 and CopyMemory the last 3.
      g_blockCopy(buffer_ + back_, source, blocks);
      CopyMemory(buffer_ + back_ + blocks, source + blocks, bytes - blocks);
    }
  } else if (dshow::MediaSample* own = pin_.GetOwnSample()) {
    // The decoder has already written into the back half, so nothing is copied. The sample is
    // pointed at the other half, which becomes the back one below.
    own->SetBuffer(buffer_ + (back_ ^ frameBytes_), LONG(frameBytes_));
    own->SetActualDataLength(LONG(frameBytes_));
  }
  front_ = back_;
  // Switches between 0 and frameBytes_, the offsets of the two halves.
  back_ ^= frameBytes_;
  // Set after the offsets, so a player that sees the event finds front_ pointing at the new frame.
  SetEvent(frameReady_);
  CurrentMediaHost().YieldThread();
  return S_OK;
}

int _IMediaVideoRenderer::IsFrameReady() {
  return WaitForSingleObject(frameReady_, 0) == WAIT_OBJECT_0 ? 0 : -1;
}

// Does not test for a waiting frame, so IsFrameReady comes first. The half stays untouched until
// ReleaseFrame.
int _IMediaVideoRenderer::GetFrontBuffer(void** out) {
  if (!out) return -1;
  *out = buffer_ + front_;
  return 0;
}

int _IMediaVideoRenderer::ReleaseFrame() {
  ResetEvent(frameReady_);
  CurrentMediaHost().YieldThread();
  return 0;
}

int _IMediaVideoRenderer::GetFormat(void* out) {
  if (!out || !formatSet_) return -1;
  CopyMemory(out, &format_, sizeof(format_));
  return 0;
}

// Either pointer may be null. The size is that of one frame, half of the buffer.
int _IMediaVideoRenderer::GetBuffer(void** buffer, uint32_t* frameBytes) {
  if (!buffer_) return -1;
  if (buffer) *buffer = buffer_;
  if (frameBytes) *frameBytes = frameBytes_;
  return 0;
}
