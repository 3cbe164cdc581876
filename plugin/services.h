/*
 * Gives typed access to the host's services by address arithmetic alone. A module gets one table
 * pointer when it binds; each accessor adds a fixed byte offset to it and returns the interface
 * object that sits there. Nothing is looked up, created or counted on the way, so the offsets are
 * a binary contract with whoever lays out the table.
 */
#pragma once
// The service table: what IID_IMemory answers. A fixed sequence of interface
// objects 4 bytes apart; the device entries forward to the devices and answer
// -1 while a device is not loaded.
#include <cstdint>

#include "plugin/file.h"
#include "plugin/host_services.h"

// Forward declarations are enough because the accessors only cast pointers. A caller must include
// the device's own header before it can call a slot.
class _IInput; class _IMouse; class _IKeyboard;
class _IVideo; class _ISurface; class _ISurfaceRenderer; class _ISurfaceAnimation;
class _IVideoLayer; class _IVideoRenderer; class _IVideoGroup; class _IVideoCapture;
class _IAudio; class _IAudioLayer; class _IAudioRenderer; class _IAudioBuffer;
class _IMovie; class _IMovieBuffer;
class _IResource; class _IFont;
class _IScript; class _IScriptRegister; class _IScriptLog; class _IScriptExtendedMemory;

// Byte offsets, not indexes: entry n sits at 4 * n, so Movie, entry 27, is at 0x6C. Inserting or
// reordering entries would send every later accessor to the wrong object.
enum ServiceOffset : uint32_t {
  kServiceMemory = 0x00,
  kServiceMemoryBuffer = 0x04,
  kServiceHeapMemory = 0x08,
  kServiceSearch = 0x0C,
  kServiceWindow = 0x10,
  kServiceTimer = 0x14,
  kServiceProcess = 0x18,
  kServiceSignal = 0x1C,
  kServiceInformation = 0x20,
  kServiceFile = 0x24,
  kServiceInput = 0x28,
  kServiceMouse = 0x2C,
  kServiceKeyboard = 0x30,
  kServiceVideo = 0x34,
  kServiceSurface = 0x38,
  kServiceSurfaceRenderer = 0x3C,
  kServiceSurfaceAnimation = 0x40,
  kServiceVideoLayer = 0x44,
  kServiceVideoRenderer = 0x48,
  kServiceVideoGroup = 0x4C,
  kServiceVideoCapture = 0x50,
  kServiceAudio = 0x54,
  kServiceAudioLayer = 0x58,
  kServiceAudioRenderer = 0x5C,
  kServiceAudioBuffer = 0x60,
  kServiceMedia = 0x64,
  // Holds the place between Media and Movie, keeping the later offsets where they are.
  kServiceMediaReserved = 0x68,
  kServiceMovie = 0x6C,
  kServiceMovieBuffer = 0x70,
  kServiceResource = 0x74,
  kServiceFont = 0x78,
  kServiceScript = 0x7C,
  kServiceScriptRegister = 0x80,
  kServiceScriptLog = 0x84,
  kServiceScriptExtendedMemory = 0x88,
  kServiceExtend = 0x8C,
  // One past the last entry: 0x8C + 4 = 0x90, which makes 36 entries.
  kServiceTableSize = 0x90,
};

// Has no data members because it is only a view: the this pointer is the table's base address. Use
// it through the pointer received at binding; an instance declared locally would have no entries
// behind it.
class ServiceTable {
 public:
  // The cast to char* makes the offset count bytes. The result is an address inside the table, not
  // a pointer read from it: with the table at 0x1000, Font() returns 0x1078. Neither the offset
  // nor the type is checked, so the two must be paired correctly by the accessor.
  template <typename Interface>
  Interface* At(uint32_t offset) {
    return reinterpret_cast<Interface*>(reinterpret_cast<char*>(this) + offset);
  }

  _IMemory* Memory() { return At<_IMemory>(kServiceMemory); }
  _IMemoryBuffer* MemoryBuffer() { return At<_IMemoryBuffer>(kServiceMemoryBuffer); }
  _IHeapMemory* HeapMemory() { return At<_IHeapMemory>(kServiceHeapMemory); }
  _ISearch* Search() { return At<_ISearch>(kServiceSearch); }
  _IWindow* Window() { return At<_IWindow>(kServiceWindow); }
  _ITimer* Timer() { return At<_ITimer>(kServiceTimer); }
  _IProcess* Process() { return At<_IProcess>(kServiceProcess); }
  _ISignal* Signal() { return At<_ISignal>(kServiceSignal); }
  _IInformation* Information() { return At<_IInformation>(kServiceInformation); }
  _IFile* File() { return At<_IFile>(kServiceFile); }
  // From here on, a non-null result doesn't show that a device is loaded; callers learn that from
  // what the slot answers.
  _IInput* Input() { return At<_IInput>(kServiceInput); }
  _IMouse* Mouse() { return At<_IMouse>(kServiceMouse); }
  _IKeyboard* Keyboard() { return At<_IKeyboard>(kServiceKeyboard); }
  _IVideo* Video() { return At<_IVideo>(kServiceVideo); }
  _ISurface* Surface() { return At<_ISurface>(kServiceSurface); }
  _ISurfaceRenderer* SurfaceRenderer() { return At<_ISurfaceRenderer>(kServiceSurfaceRenderer); }
  _ISurfaceAnimation* SurfaceAnimation() { return At<_ISurfaceAnimation>(kServiceSurfaceAnimation); }
  _IVideoLayer* VideoLayer() { return At<_IVideoLayer>(kServiceVideoLayer); }
  _IVideoRenderer* VideoRenderer() { return At<_IVideoRenderer>(kServiceVideoRenderer); }
  _IVideoGroup* VideoGroup() { return At<_IVideoGroup>(kServiceVideoGroup); }
  _IVideoCapture* VideoCapture() { return At<_IVideoCapture>(kServiceVideoCapture); }
  _IAudio* Audio() { return At<_IAudio>(kServiceAudio); }
  _IAudioLayer* AudioLayer() { return At<_IAudioLayer>(kServiceAudioLayer); }
  _IAudioRenderer* AudioRenderer() { return At<_IAudioRenderer>(kServiceAudioRenderer); }
  _IAudioBuffer* AudioBuffer() { return At<_IAudioBuffer>(kServiceAudioBuffer); }
  _IMedia* Media() { return At<_IMedia>(kServiceMedia); }
  _IMovie* Movie() { return At<_IMovie>(kServiceMovie); }
  _IMovieBuffer* MovieBuffer() { return At<_IMovieBuffer>(kServiceMovieBuffer); }
  _IResource* Resource() { return At<_IResource>(kServiceResource); }
  _IFont* Font() { return At<_IFont>(kServiceFont); }
  _IScript* Script() { return At<_IScript>(kServiceScript); }
  _IScriptRegister* ScriptRegister() { return At<_IScriptRegister>(kServiceScriptRegister); }
  _IScriptLog* ScriptLog() { return At<_IScriptLog>(kServiceScriptLog); }
  _IScriptExtendedMemory* ScriptExtendedMemory() {
    return At<_IScriptExtendedMemory>(kServiceScriptExtendedMemory);
  }
  _IExtend* Extend() { return At<_IExtend>(kServiceExtend); }
};
