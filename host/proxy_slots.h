/*
 * Describes at compile time how entries of the service table map onto devices. Each
 * kProxyInterfaces row ties a table offset to a device group, a root offset and an array of slot
 * words. Within a group the root offsets start at 0x00 and rise in steps of 4, so kServiceSurface,
 * the second video row, has 0x04.
 */
#pragma once
// The device entries of the service table: where each interface sits, which
// device answers it, and its row of slot words.
#include <cstddef>
#include <cstdint>

#include "plugin/device_slots.h"
#include "plugin/services.h"

// Values run from 0 without gaps, so kDeviceGroupCount equals the number of groups, 7. A new group
// belongs before it.
enum DeviceGroup : int {
  kGroupFile,
  kGroupInput,
  kGroupVideo,
  kGroupAudio,
  kGroupMovie,
  kGroupResource,
  kGroupScript,
  kDeviceGroupCount,
};

// slots points at an array the row does not own, and slotCount holds its length because the
// pointer alone does not carry it. Rows are initialised by position, so the field order and the
// macro's order must stay the same.
struct ProxyInterface {
  uint32_t tableOffset;
  DeviceGroup group;
  uint32_t rootOffset;
  const int* slots;
  size_t slotCount;
};

// The slots argument must name a real int array: sizeof applied to a pointer would give a wrong
// count.
#define PROXY_INTERFACE(offset, group, root, slots) \
  ProxyInterface { offset, group, root, slots, sizeof(slots) / sizeof(int) }

inline constexpr ProxyInterface kProxyInterfaces[] = {
    PROXY_INTERFACE(kServiceFile, kGroupFile, 0x00, device_slots::kFile),
    PROXY_INTERFACE(kServiceInput, kGroupInput, 0x00, device_slots::kInput),
    PROXY_INTERFACE(kServiceMouse, kGroupInput, 0x04, device_slots::kMouse),
    PROXY_INTERFACE(kServiceKeyboard, kGroupInput, 0x08, device_slots::kKeyboard),
    PROXY_INTERFACE(kServiceVideo, kGroupVideo, 0x00, device_slots::kVideo),
    PROXY_INTERFACE(kServiceSurface, kGroupVideo, 0x04, device_slots::kSurface),
    PROXY_INTERFACE(kServiceSurfaceRenderer, kGroupVideo, 0x08, device_slots::kSurfaceRenderer),
    PROXY_INTERFACE(kServiceSurfaceAnimation, kGroupVideo, 0x0C, device_slots::kSurfaceAnimation),
    PROXY_INTERFACE(kServiceVideoLayer, kGroupVideo, 0x10, device_slots::kVideoLayer),
    PROXY_INTERFACE(kServiceVideoRenderer, kGroupVideo, 0x14, device_slots::kVideoRenderer),
    PROXY_INTERFACE(kServiceVideoGroup, kGroupVideo, 0x18, device_slots::kVideoGroup),
    PROXY_INTERFACE(kServiceVideoCapture, kGroupVideo, 0x1C, device_slots::kVideoCapture),
    PROXY_INTERFACE(kServiceAudio, kGroupAudio, 0x00, device_slots::kAudio),
    PROXY_INTERFACE(kServiceAudioLayer, kGroupAudio, 0x04, device_slots::kAudioLayer),
    PROXY_INTERFACE(kServiceAudioRenderer, kGroupAudio, 0x08, device_slots::kAudioRenderer),
    PROXY_INTERFACE(kServiceAudioBuffer, kGroupAudio, 0x0C, device_slots::kAudioBuffer),
    PROXY_INTERFACE(kServiceMovie, kGroupMovie, 0x00, device_slots::kMovie),
    PROXY_INTERFACE(kServiceMovieBuffer, kGroupMovie, 0x04, device_slots::kMovieBuffer),
    PROXY_INTERFACE(kServiceResource, kGroupResource, 0x00, device_slots::kResource),
    PROXY_INTERFACE(kServiceFont, kGroupResource, 0x04, device_slots::kFont),
    PROXY_INTERFACE(kServiceScript, kGroupScript, 0x00, device_slots::kScript),
    PROXY_INTERFACE(kServiceScriptRegister, kGroupScript, 0x04, device_slots::kScriptRegister),
    PROXY_INTERFACE(kServiceScriptLog, kGroupScript, 0x08, device_slots::kScriptLog),
    PROXY_INTERFACE(kServiceScriptExtendedMemory, kGroupScript, 0x0C, device_slots::kScriptExtendedMemory),
};

#undef PROXY_INTERFACE
