#pragma once
// Service table entry 0x20: host version, operating system, processor, and
// the driver's display and sound device records.
#include "plugin/host_services.h"

class _IDirectX;

// The driver root the device-information slots ask; null without a driver.
void SetInformationDriver(_IDirectX* root);

class InformationService final : public _IInformation {
 public:
  InformationService();  // detects the operating system and the processor (main thread)

  int Destroy() override;
  int GetVersion(HostVersion* out) override;
  int GetOSVersion(OsVersion* out) override;
  int GetCPUInfo(CpuInfo* out) override;  // measures the clock: about 40 ms
  int GetDisplayDeviceInfo(DisplayDeviceInfo* out) override;
  int GetSoundDeviceInfo(SoundDeviceInfo* out) override;
};
