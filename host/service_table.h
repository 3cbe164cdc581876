#pragma once
// The service table as the host builds it: the host services and device
// entries at their fixed offsets. Members are built in table order (devices
// load as their first entry is built) and destroyed in the reverse order.
#include <cstddef>

#include "host/device_proxy.h"
#include "host/extend_dispatcher.h"
#include "host/services/heap_memory_service.h"
#include "host/services/memory_buffer_service.h"
#include "host/search.h"
#include "host/services/information_service.h"
#include "host/services/process_service.h"
#include "host/services/timer_service.h"
#include "host/window.h"

class MemoryService final : public _IMemory {
 public:
  int Destroy() override { return 0; }
};

// _IMedia: the movie device's Shutdown, on the main thread only.
class MediaService final : public _IMedia {
 public:
  int Destroy() override { return 0; }
  int Shutdown() override;
};

// Loading and unloading a device group's module.
void LoadDevice(DeviceGroup group, const char* module);
void UnloadDevice(DeviceGroup group);

// The first entry of a device group: loads the device's module when built,
// unloads it when destroyed.
template <DeviceGroup Group, uint32_t Offset>
class DeviceGroupEntry : public ProxyEntry {
 public:
  explicit DeviceGroupEntry(const char* module) : ProxyEntry(ProxyIndex(Offset)) { LoadDevice(Group, module); }
  ~DeviceGroupEntry() { UnloadDevice(Group); }
  DeviceGroupEntry(const DeviceGroupEntry&) = delete;
  DeviceGroupEntry& operator=(const DeviceGroupEntry&) = delete;
};

struct HostServiceTable {
  MemoryService memory;
  MemoryBufferService memoryBuffer;
  HeapMemoryService heapMemory;
  SearchService search;
  WindowService window;
  TimerService timer;
  ProcessService process;  // _IProcess, then _ISignal
  InformationService information;
  DeviceGroupEntry<kGroupFile, kServiceFile> file{"file"};
  DeviceGroupEntry<kGroupInput, kServiceInput> input{"input"};
  ProxyEntry mouse{ProxyIndex(kServiceMouse)};
  ProxyEntry keyboard{ProxyIndex(kServiceKeyboard)};
  DeviceGroupEntry<kGroupVideo, kServiceVideo> video{"video"};
  ProxyEntry surface{ProxyIndex(kServiceSurface)};
  ProxyEntry surfaceRenderer{ProxyIndex(kServiceSurfaceRenderer)};
  ProxyEntry surfaceAnimation{ProxyIndex(kServiceSurfaceAnimation)};
  ProxyEntry videoLayer{ProxyIndex(kServiceVideoLayer)};
  ProxyEntry videoRenderer{ProxyIndex(kServiceVideoRenderer)};
  ProxyEntry videoGroup{ProxyIndex(kServiceVideoGroup)};
  ProxyEntry videoCapture{ProxyIndex(kServiceVideoCapture)};
  DeviceGroupEntry<kGroupAudio, kServiceAudio> audio{"audio"};
  ProxyEntry audioLayer{ProxyIndex(kServiceAudioLayer)};
  ProxyEntry audioRenderer{ProxyIndex(kServiceAudioRenderer)};
  ProxyEntry audioBuffer{ProxyIndex(kServiceAudioBuffer)};
  MediaService media;
  uint32_t mediaReserved = 0;
  DeviceGroupEntry<kGroupMovie, kServiceMovie> movie{"movie"};
  ProxyEntry movieBuffer{ProxyIndex(kServiceMovieBuffer)};
  DeviceGroupEntry<kGroupResource, kServiceResource> resource{"resource"};
  ProxyEntry font{ProxyIndex(kServiceFont)};
  DeviceGroupEntry<kGroupScript, kServiceScript> script{"lorvance"};
  ProxyEntry scriptRegister{ProxyIndex(kServiceScriptRegister)};
  ProxyEntry scriptLog{ProxyIndex(kServiceScriptLog)};
  ProxyEntry scriptExtendedMemory{ProxyIndex(kServiceScriptExtendedMemory)};
  ExtendDispatcher extend;

  ServiceTable* AsTable() { return reinterpret_cast<ServiceTable*>(this); }
};

// The entries are polymorphic, so the layout check needs offsetof on a
// non-standard-layout type, which g++ supports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define SERVICE_AT(member, offset) static_assert(offsetof(HostServiceTable, member) == offset)
SERVICE_AT(memoryBuffer, kServiceMemoryBuffer);
SERVICE_AT(heapMemory, kServiceHeapMemory);
SERVICE_AT(search, kServiceSearch);
SERVICE_AT(window, kServiceWindow);
SERVICE_AT(timer, kServiceTimer);
SERVICE_AT(process, kServiceProcess);
SERVICE_AT(information, kServiceInformation);
SERVICE_AT(file, kServiceFile);
SERVICE_AT(input, kServiceInput);
SERVICE_AT(keyboard, kServiceKeyboard);
SERVICE_AT(video, kServiceVideo);
SERVICE_AT(videoCapture, kServiceVideoCapture);
SERVICE_AT(audio, kServiceAudio);
SERVICE_AT(audioBuffer, kServiceAudioBuffer);
SERVICE_AT(media, kServiceMedia);
SERVICE_AT(movie, kServiceMovie);
SERVICE_AT(movieBuffer, kServiceMovieBuffer);
SERVICE_AT(resource, kServiceResource);
SERVICE_AT(font, kServiceFont);
SERVICE_AT(script, kServiceScript);
SERVICE_AT(scriptExtendedMemory, kServiceScriptExtendedMemory);
SERVICE_AT(extend, kServiceExtend);
#undef SERVICE_AT
#pragma GCC diagnostic pop
static_assert(sizeof(HostServiceTable) == kServiceTableSize);
