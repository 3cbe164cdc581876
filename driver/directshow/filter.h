#pragma once
// The filter base: reference count, the stopped/paused/running state machine
// (which activates and deactivates the pins), the graph clock and the stream
// start time, pin enumeration and events to the graph.
#include <dshow.h>

#include <vector>

namespace dshow {

class Pin;

class Filter : public IBaseFilter {
 public:
  explicit Filter(const CLSID& clsid);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Pause() override;
  HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
  HRESULT STDMETHODCALLTYPE GetState(DWORD timeout, FILTER_STATE* out) override;
  HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
  HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** out) override;
  HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** out) override;
  HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** out) override;
  HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* out) override;
  HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* out) override;

  FILTER_STATE State();
  REFERENCE_TIME StreamStart();
  // The graph clock with a reference, or null.
  IReferenceClock* Clock();
  // Sends an event to the graph's event sink (EC_COMPLETE and the like).
  void Notify(long code, LONG_PTR first, LONG_PTR second);

  virtual int PinCount() = 0;
  virtual Pin* PinAt(int index) = 0;

 protected:
  virtual ~Filter();
  // Another interface of the filter, or null.
  virtual void* QueryOther(REFIID) { return nullptr; }
  // Called under the filter's lock after the pins changed state.
  virtual HRESULT OnPauseFromStop() { return S_OK; }
  virtual HRESULT OnRun(REFERENCE_TIME) { return S_OK; }
  virtual HRESULT OnPauseFromRun() { return S_OK; }
  // Called without the lock before the pins are deactivated (so a streaming
  // thread that takes the lock can be ended), and after.
  virtual void BeforeStop() {}
  virtual void AfterStop() {}

  CRITICAL_SECTION lock_;

 private:
  CLSID clsid_;
  LONG refs_ = 1;
  FILTER_STATE state_ = State_Stopped;
  REFERENCE_TIME start_ = 0;
  IReferenceClock* clock_ = nullptr;
  IFilterGraph* graph_ = nullptr;  // not referenced: the graph holds the filter
  WCHAR name_[MAX_FILTER_NAME] = {};
};

}  // namespace dshow
