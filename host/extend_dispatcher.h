#pragma once
// _IExtend (service table 0x8C): loads every extend of "device\extend" and
// creates and drives their call objects by key. A table entry: no fields.
#include "plugin/extend.h"
#include "plugin/host_services.h"

class ExtendDispatcher final : public _IExtend {
 public:
  ExtendDispatcher();   // loads the extends
  ~ExtendDispatcher();  // unloads them

  int Destroy() override { return 0; }
  int Create(void** out, uint32_t key) override;
  int Release(void* call) override;
  int Call(void* call, int command, ...) override;
  int IsRunning(void* call, int* out) override;
  int Control(void* call, int code) override;
};
