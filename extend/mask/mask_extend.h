#pragma once
// _IMASKEXTEND, the root of "maskextend" (key 0x10101), and the module list
// of its transition objects. The game thread adds and removes objects while
// the render thread ticks them through TickAll, so the list has its own
// lock; TickAll holds it while it ticks, and an object taken off the list is
// never ticked again.
#include <mutex>
#include <vector>

#include "plugin/extend.h"

class _IMASKCALL;

class _IMASKEXTEND final : public _IRefExtend {
 public:
  _IMASKEXTEND() = default;
  ~_IMASKEXTEND();  // module unload: releases every object still listed
  _IMASKEXTEND(const _IMASKEXTEND&) = delete;
  _IMASKEXTEND& operator=(const _IMASKEXTEND&) = delete;

  int Destroy() override { return 0; }
  int GetKey(uint32_t* out) override;
  int CreateCall(void** out) override;
  int TickAll() override;

  // Called by an object's Release.
  void Unlist(_IMASKCALL* call);

 private:
  std::mutex listLock_;
  std::vector<_IMASKCALL*> calls_;  // the newest first
};
