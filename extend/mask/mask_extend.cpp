/*
 * Creates transition objects, lists them for ticking and releases those left at unload, with one
 * lock over the list.
 */
#include "extend/mask/mask_extend.h"

#include <algorithm>

#include "extend/mask/mask_call.h"

_IMASKEXTEND::~_IMASKEXTEND() {
  for (;;) {
    _IMASKCALL* call = nullptr;
    {
      std::lock_guard<std::mutex> lock(listLock_);
      if (calls_.empty()) return;
      call = calls_.front();
    }
    // Called with the lock dropped: Release calls Unlist, which takes this same non-recursive
    // mutex.
    call->Release();
  }
}

int _IMASKEXTEND::GetKey(uint32_t* out) {
  if (!out) return -1;
  *out = kMaskExtendKey;
  return 0;
}

int _IMASKEXTEND::CreateCall(void** out) {
  if (!out) return -1;
  auto* call = new _IMASKCALL(*this);
  if (!call->Made()) {
    delete call;
    return -1;
  }
  {
    std::lock_guard<std::mutex> lock(listLock_);
    calls_.insert(calls_.begin(), call);
  }
  *out = static_cast<_IExtendCall*>(call);
  return 0;
}

int _IMASKEXTEND::TickAll() {
  std::lock_guard<std::mutex> lock(listLock_);
  for (_IMASKCALL* call : calls_) call->Tick();
  return 0;
}

// Waits for a running TickAll to finish, so the caller may delete the object once this returns.
void _IMASKEXTEND::Unlist(_IMASKCALL* call) {
  std::lock_guard<std::mutex> lock(listLock_);
  calls_.erase(std::remove(calls_.begin(), calls_.end(), call), calls_.end());
}
