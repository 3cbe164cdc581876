/*
 * Keeps a filter's state and graph connections, leaving its pins and streaming to derived classes.
 * Pause activates the pins when coming from stopped, Run passes through Pause first if needed, and
 * Stop deactivates them, with virtual hooks called along the way. One lock guards the state, start
 * time, clock and graph pointer. Clock and graph event sink are handed on with a reference, so
 * they can be used after the lock is left.
 */
#include "driver/directshow/filter.h"

#include "driver/directshow/media_types.h"
#include "driver/directshow/pins.h"

namespace dshow {

Filter::Filter(const CLSID& clsid) : clsid_(clsid) { InitializeCriticalSection(&lock_); }

Filter::~Filter() {
  if (clock_) clock_->Release();
  DeleteCriticalSection(&lock_);
}

HRESULT Filter::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IPersist) ||
      IsEqualIID(id, IID_IMediaFilter) || IsEqualIID(id, IID_IBaseFilter)) {
    *out = static_cast<IBaseFilter*>(this);
  } else if (!(*out = QueryOther(id))) {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG Filter::AddRef() { return InterlockedIncrement(&refs_); }

ULONG Filter::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return left;
}

HRESULT Filter::GetClassID(CLSID* out) {
  if (!out) return E_POINTER;
  *out = clsid_;
  return S_OK;
}

HRESULT Filter::Stop() {
  BeforeStop();
  EnterCriticalSection(&lock_);
  // Runs whatever the current state, so pins can get Inactive while already stopped.
  for (int i = 0; i < PinCount(); ++i) PinAt(i)->Inactive();
  state_ = State_Stopped;
  LeaveCriticalSection(&lock_);
  AfterStop();
  return S_OK;
}

HRESULT Filter::Pause() {
  EnterCriticalSection(&lock_);
  HRESULT result = S_OK;
  if (state_ == State_Stopped) {
    // The first pin that fails ends the loop; OnPauseFromStop is then skipped and the state
    // remains stopped.
    for (int i = 0; i < PinCount() && SUCCEEDED(result); ++i) result = PinAt(i)->Active();
    if (SUCCEEDED(result)) result = OnPauseFromStop();
  } else if (state_ == State_Running) {
    result = OnPauseFromRun();
  }
  if (SUCCEEDED(result)) state_ = State_Paused;
  LeaveCriticalSection(&lock_);
  return result;
}

HRESULT Filter::Run(REFERENCE_TIME start) {
  EnterCriticalSection(&lock_);
  HRESULT result = S_OK;
  // Pins are activated only on the way from stopped to paused, so a direct start takes that step
  // first and gives up if it fails.
  if (state_ == State_Stopped) {
    LeaveCriticalSection(&lock_);
    result = Pause();
    EnterCriticalSection(&lock_);
  }
  if (SUCCEEDED(result)) {
    // Stored before OnRun, so a hook that asks for State or StreamStart already gets the new
    // values; the critical section lets its own thread enter again.
    start_ = start;
    state_ = State_Running;
    result = OnRun(start);
  }
  LeaveCriticalSection(&lock_);
  return result;
}

HRESULT Filter::GetState(DWORD, FILTER_STATE* out) {
  if (!out) return E_POINTER;
  *out = State();
  return S_OK;
}

HRESULT Filter::SetSyncSource(IReferenceClock* clock) {
  EnterCriticalSection(&lock_);
  // Added before the old clock is released: if both are the same object, the reverse order could
  // destroy it in between.
  if (clock) clock->AddRef();
  if (clock_) clock_->Release();
  clock_ = clock;
  LeaveCriticalSection(&lock_);
  return S_OK;
}

HRESULT Filter::GetSyncSource(IReferenceClock** out) {
  if (!out) return E_POINTER;
  *out = Clock();
  return S_OK;
}

HRESULT Filter::EnumPins(IEnumPins** out) {
  if (!out) return E_POINTER;
  EnterCriticalSection(&lock_);
  std::vector<IPin*> pins;
  for (int i = 0; i < PinCount(); ++i) pins.push_back(PinAt(i));
  LeaveCriticalSection(&lock_);
  *out = NewPinEnum(pins);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Filter::FindPin(LPCWSTR id, IPin** out) {
  if (!id || !out) return E_POINTER;
  *out = nullptr;
  EnterCriticalSection(&lock_);
  for (int i = 0; i < PinCount(); ++i)
    if (lstrcmpW(PinAt(i)->Name(), id) == 0) {
      *out = PinAt(i);
      (*out)->AddRef();
    }
  LeaveCriticalSection(&lock_);
  return *out ? S_OK : VFW_E_NOT_FOUND;
}

HRESULT Filter::QueryFilterInfo(FILTER_INFO* out) {
  if (!out) return E_POINTER;
  // Cuts a long name to MAX_FILTER_NAME - 1 characters and a terminator. The caller must release
  // the graph returned with it.
  lstrcpynW(out->achName, name_, MAX_FILTER_NAME);
  out->pGraph = graph_;
  if (graph_) graph_->AddRef();
  return S_OK;
}

HRESULT Filter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  EnterCriticalSection(&lock_);
  // No reference is taken, so the graph must call again with null before it goes away.
  graph_ = graph;
  name_[0] = 0;
  if (name) lstrcpynW(name_, name, MAX_FILTER_NAME);
  LeaveCriticalSection(&lock_);
  return S_OK;
}

HRESULT Filter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

FILTER_STATE Filter::State() {
  EnterCriticalSection(&lock_);
  const FILTER_STATE state = state_;
  LeaveCriticalSection(&lock_);
  return state;
}

REFERENCE_TIME Filter::StreamStart() {
  EnterCriticalSection(&lock_);
  const REFERENCE_TIME start = start_;
  LeaveCriticalSection(&lock_);
  return start;
}

IReferenceClock* Filter::Clock() {
  EnterCriticalSection(&lock_);
  IReferenceClock* clock = clock_;
  if (clock) clock->AddRef();
  LeaveCriticalSection(&lock_);
  return clock;
}

void Filter::Notify(long code, LONG_PTR first, LONG_PTR second) {
  EnterCriticalSection(&lock_);
  IMediaEventSink* sink = nullptr;
  // Queried under the lock so that JoinFilterGraph cannot change graph_ meanwhile. The event
  // itself is sent after leaving it, so a slow sink does not hold up other threads that need the
  // filter.
  if (graph_) graph_->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink));
  LeaveCriticalSection(&lock_);
  if (!sink) return;
  sink->Notify(code, first, second);
  sink->Release();
}

}  // namespace dshow
