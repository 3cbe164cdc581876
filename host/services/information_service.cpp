/*
 * Answers queries about the host, the system, the processor and the display and sound devices. The
 * constructor detects the system and the processor once, into state that later calls copy from.
 * Device queries go to the driver given to SetInformationDriver and return -1 while it is null.
 */
#include "host/services/information_service.h"

#include <windows.h>
#include <x86intrin.h>

#include "host/services/system_information.h"
#include "host/services/timer_service.h"
#include "plugin/directx.h"
#include "plugin/sound.h"

namespace {

constexpr HostVersion kHostVersion = {{0, 0, 0, 1854}};
static_assert(sizeof(OSVERSIONINFOEXA) == 156);

struct InformationState {
  uint32_t osWord = 0;
  CpuInfo cpu = {};
  uint32_t features = 0;  // CPUID leaf 1 EDX
};
constinit InformationState state;

constinit _IDirectX* driver = nullptr;

}  // namespace

void SetInformationDriver(_IDirectX* root) { driver = root; }

InformationService::InformationService() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  OSVERSIONINFOEXA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  // A failed query leaves 0, which unpacks to a record of zeros.
  state.osWord = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))
                     ? OsVersionWord(version.dwPlatformId, version.dwMajorVersion,
                                     version.dwMinorVersion, version.wProductType)
                     : 0;
  CpuIdentity cpu = ReadCpuIdentity();
  state.cpu = CpuRecordFor(cpu, system.dwNumberOfProcessors);
  state.features = cpu.features;
}

int InformationService::Destroy() { return 0; }

int InformationService::GetVersion(HostVersion* out) {
  if (!out) return -1;
  *out = kHostVersion;
  return 0;
}

int InformationService::GetOSVersion(OsVersion* out) {
  if (!out) return -1;
  *out = OsVersionFromWord(state.osWord);
  return 0;
}

int InformationService::GetCPUInfo(CpuInfo* out) {
  if (!out) return -1;
  *out = state.cpu;
  // The record is already copied, so a processor without the counter gives -1 but still fills in
  // the detected fields.
  if (!(state.features & kCpuTimeStampCounter)) return -1;
  uint32_t measured[4];
  for (uint32_t& value : measured) {
    uint64_t start = __rdtsc();
    SleepMilliseconds(10);
    // Cycles in 10 ms divided by 10000 microseconds are MHz: 30000000 cycles give 3000. A sleep
    // that overruns raises its sample.
    value = uint32_t((__rdtsc() - start) / 10000);
  }
  out->clockMHz = ChooseCpuClock(measured);
  return 0;
}

int InformationService::GetDisplayDeviceInfo(DisplayDeviceInfo* out) {
  if (!driver) return -1;
  return DirectXGraphics(driver)->GetDeviceInfo(out);
}

int InformationService::GetSoundDeviceInfo(SoundDeviceInfo* out) {
  if (!driver) return -1;
  return DirectXSound(driver)->GetDeviceInfo(out);
}
