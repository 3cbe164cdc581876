#pragma once
// The device entries of the service table: where each interface sits, which
// device answers it, and each slot's count of 32-bit argument words.
#include <cstddef>
#include <cstdint>

#include "plugin/services.h"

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

// Slot kinds besides a plain word count.
inline constexpr int kSlotDestructor = -1;   // modules never call it; answers 0
inline constexpr int kSlotReserved = -2;     // two words, always -1, never forwarded
inline constexpr int kSlotShutdownZero = -3; // no words, forwarded, answers 0

struct ProxyInterface {
  uint32_t tableOffset;
  DeviceGroup group;
  uint32_t rootOffset;
  const int* slots;
  size_t slotCount;
};

namespace proxy_slots {
inline constexpr int kFile[] = {kSlotDestructor, 3, 4, 4, 2, 2, 2, 1};
inline constexpr int kInput[] = {kSlotDestructor, 0, 1};
inline constexpr int kMouse[] = {kSlotDestructor, 1, 2, 1, 1};
inline constexpr int kKeyboard[] = {2};
inline constexpr int kVideo[] = {kSlotDestructor, 1};
inline constexpr int kSurface[] = {kSlotDestructor, 4, 1, 4, 1, 2, 2};
inline constexpr int kSurfaceRenderer[] = {kSlotDestructor, 9, 6, 5, 3, 2};
inline constexpr int kSurfaceAnimation[] = {2, 3, 3, 4, 3, 2, 1};
inline constexpr int kVideoLayer[] = {1, kSlotReserved, 1, 2, 1, kSlotDestructor, 3, 2, 2, 2, 3, 1};
inline constexpr int kVideoRenderer[] = {2, 2, 2, 2, 2, 3, 4, 7, 6, 2, 3};
inline constexpr int kVideoGroup[] = {2, 2, 3};
inline constexpr int kVideoCapture[] = {2, 2, 2};
inline constexpr int kAudio[] = {kSlotDestructor, kSlotShutdownZero};
inline constexpr int kAudioLayer[] = {1, kSlotReserved, 1, 2, 1, kSlotDestructor, 3, 2, 2, 2, 1, 1};
inline constexpr int kAudioRenderer[] = {2, 2, 2, 2, 2, 2};
inline constexpr int kAudioBuffer[] = {1, 1};
inline constexpr int kMovie[] = {kSlotDestructor, 0};
inline constexpr int kMovieBuffer[] = {1, 1};
inline constexpr int kResource[] = {kSlotDestructor, 3, 2};
inline constexpr int kFont[] = {kSlotDestructor, 1, 2, 2, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1};
inline constexpr int kScript[] = {kSlotDestructor, 1, 2, 2, 1, 3, 3};
inline constexpr int kScriptRegister[] = {4, 4, 4, 4};
inline constexpr int kScriptLog[] = {2, 2, 2, 1, 5, 4};
inline constexpr int kScriptExtendedMemory[] = {2, 2, 4, 4, 1};
}  // namespace proxy_slots

#define PROXY_INTERFACE(offset, group, root, slots) \
  ProxyInterface { offset, group, root, slots, sizeof(slots) / sizeof(int) }

inline constexpr ProxyInterface kProxyInterfaces[] = {
    PROXY_INTERFACE(kServiceFile, kGroupFile, 0x00, proxy_slots::kFile),
    PROXY_INTERFACE(kServiceInput, kGroupInput, 0x00, proxy_slots::kInput),
    PROXY_INTERFACE(kServiceMouse, kGroupInput, 0x04, proxy_slots::kMouse),
    PROXY_INTERFACE(kServiceKeyboard, kGroupInput, 0x08, proxy_slots::kKeyboard),
    PROXY_INTERFACE(kServiceVideo, kGroupVideo, 0x00, proxy_slots::kVideo),
    PROXY_INTERFACE(kServiceSurface, kGroupVideo, 0x04, proxy_slots::kSurface),
    PROXY_INTERFACE(kServiceSurfaceRenderer, kGroupVideo, 0x08, proxy_slots::kSurfaceRenderer),
    PROXY_INTERFACE(kServiceSurfaceAnimation, kGroupVideo, 0x0C, proxy_slots::kSurfaceAnimation),
    PROXY_INTERFACE(kServiceVideoLayer, kGroupVideo, 0x10, proxy_slots::kVideoLayer),
    PROXY_INTERFACE(kServiceVideoRenderer, kGroupVideo, 0x14, proxy_slots::kVideoRenderer),
    PROXY_INTERFACE(kServiceVideoGroup, kGroupVideo, 0x18, proxy_slots::kVideoGroup),
    PROXY_INTERFACE(kServiceVideoCapture, kGroupVideo, 0x1C, proxy_slots::kVideoCapture),
    PROXY_INTERFACE(kServiceAudio, kGroupAudio, 0x00, proxy_slots::kAudio),
    PROXY_INTERFACE(kServiceAudioLayer, kGroupAudio, 0x04, proxy_slots::kAudioLayer),
    PROXY_INTERFACE(kServiceAudioRenderer, kGroupAudio, 0x08, proxy_slots::kAudioRenderer),
    PROXY_INTERFACE(kServiceAudioBuffer, kGroupAudio, 0x0C, proxy_slots::kAudioBuffer),
    PROXY_INTERFACE(kServiceMovie, kGroupMovie, 0x00, proxy_slots::kMovie),
    PROXY_INTERFACE(kServiceMovieBuffer, kGroupMovie, 0x04, proxy_slots::kMovieBuffer),
    PROXY_INTERFACE(kServiceResource, kGroupResource, 0x00, proxy_slots::kResource),
    PROXY_INTERFACE(kServiceFont, kGroupResource, 0x04, proxy_slots::kFont),
    PROXY_INTERFACE(kServiceScript, kGroupScript, 0x00, proxy_slots::kScript),
    PROXY_INTERFACE(kServiceScriptRegister, kGroupScript, 0x04, proxy_slots::kScriptRegister),
    PROXY_INTERFACE(kServiceScriptLog, kGroupScript, 0x08, proxy_slots::kScriptLog),
    PROXY_INTERFACE(kServiceScriptExtendedMemory, kGroupScript, 0x0C, proxy_slots::kScriptExtendedMemory),
};

#undef PROXY_INTERFACE

// Word count a slot takes off the stack.
constexpr int SlotWords(int kind) {
  return kind >= 0 ? kind : kind == kSlotReserved ? 2 : 0;
}
