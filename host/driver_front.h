#pragma once
// The host's front for the device driver: loads it when Direct3D 9 is
// installed, lets the main loop restore a lost device, spreads threads over
// the processors.
#include <memory>

#include "host/plugin_loader.h"
#include "plugin/system.h"

class DriverFront final : public _IDriver {
 public:
  DriverFront();   // finds Direct3D 9, loads and initialises the driver
  ~DriverFront();  // the driver's Shutdown, then unloads it

  int Destroy() override { return 0; }
  int Tick() override;
  int SetProcessAffinity(void* process) override;
  int SetThreadProcessor(void* thread, int role) override;

 private:
  std::unique_ptr<ModuleHolder> module_;
};
static_assert(sizeof(DriverFront) == 20);  // the layout fields end at 0x10
