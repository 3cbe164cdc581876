#pragma once
// Interfaces of the host services in the service table (offsets 0x00-0x20,
// 0x64 and 0x8C). Slots in table order; a slot whose table entry is the
// destructor holds an ordinary member.
#include <cstdint>

#include "plugin/records.h"

struct DisplayDeviceInfo;
struct SoundDeviceInfo;
struct WindowMessage;

class _IMemory {
 public:
  virtual int Destroy() = 0;  // 0
};

class _IMemoryBuffer {
 public:
  virtual int Destroy() = 0;                                           // 0
  virtual int Zero(void* block, uint32_t size) = 0;                    // 1
  virtual int Fill(void* block, uint32_t value, uint32_t size) = 0;    // 2
  virtual int Copy(void* target, const void* source, uint32_t size) = 0;  // 3
};

class _IHeapMemory {
 public:
  virtual void* Allocate(uint32_t size) = 0;  // 0
  virtual int Free(void* block) = 0;          // 1
  virtual int Destroy() = 0;                  // 2
};

// Flags of FindFile.
inline constexpr uint32_t kSearchDisk = 1;
inline constexpr uint32_t kSearchArchives = 2;
inline constexpr uint32_t kSearchEverywhere = 0xFFFFFFFFu;  // what callers pass for both

class _ISearch {
 public:
  virtual int Destroy() = 0;                                                // 0
  virtual int GetBaseDirectory(char* buffer, uint32_t size) = 0;            // 1
  virtual int FindFile(const char* name, FileInfo* out, uint32_t flags) = 0;  // 2
  virtual int FindAll(const char* pattern, FileInfo* out) = 0;             // 3
  virtual int FindNext(FileInfo* out) = 0;                                  // 4
};

class _IWindow {
 public:
  virtual int Destroy() = 0;                                // 0
  virtual int GetHandle(void** window) = 0;                 // 1 (HWND*)
  virtual int Show(int clientWidth, int clientHeight) = 0;  // 2
  virtual int SetTitle(const char* text) = 0;               // 3
  virtual int SetIconFile(const char* file) = 0;            // 4
  virtual int SetCursorFile(const char* file) = 0;          // 5
  virtual int SetFullScreen(int on) = 0;                    // 6
  virtual int GetFullScreen(int* out) = 0;                  // 7
  virtual int GetDC(void** dc) = 0;                         // 8 (HDC*)
  virtual int ReleaseDC(void* dc) = 0;                      // 9
};

class _ITimer {
 public:
  virtual int Destroy() = 0;                   // 0
  virtual int GetLocalTime(LocalTime* out) = 0;  // 1
  virtual int GetClock(uint32_t* out) = 0;     // 2: game clock in ms
  virtual int Sleep(uint32_t ms) = 0;          // 3: 0 yields
  virtual int GetRandom(uint32_t* out) = 0;    // 4
};

class _IProcess {
 public:
  virtual int Destroy() = 0;                          // 0
  virtual int GetMainThreadId(uint32_t* out) = 0;     // 1
  virtual int GetCurrentThreadId(uint32_t* out) = 0;  // 2
};

// Signals: 0 stopping, 1 quit, 2 close request.
inline constexpr uint32_t kSignalStopping = 0;
inline constexpr uint32_t kSignalQuit = 1;
inline constexpr uint32_t kSignalClose = 2;
inline constexpr uint32_t kSignalAnyThread = 1u << 30;  // raise 0 or 2 off the main thread
inline constexpr uint32_t kSignalTestOnly = 1u << 31;

// A second interface of the process object: no destructor slot.
class _ISignal {
 public:
  virtual int Raise(uint32_t index) = 0;  // 0
  virtual int IsEnding() = 0;             // 1: 0 when stopping or quit is raised
  virtual int IsRaised() = 0;             // 2: 0 when stopping is raised
  virtual int PollClose() = 0;            // 3: 0 once per close request
};

class _IInformation {
 public:
  virtual int Destroy() = 0;                                     // 0
  virtual int GetVersion(HostVersion* out) = 0;                  // 1
  virtual int GetOSVersion(OsVersion* out) = 0;                  // 2
  virtual int GetCPUInfo(CpuInfo* out) = 0;                      // 3
  virtual int GetDisplayDeviceInfo(DisplayDeviceInfo* out) = 0;  // 4
  virtual int GetSoundDeviceInfo(SoundDeviceInfo* out) = 0;      // 5
};

// The media group's host entry.
class _IMedia {
 public:
  virtual int Destroy() = 0;   // 0
  virtual int Shutdown() = 0;  // 1: main thread only
};

// The extend dispatcher; call objects are the extends' own.
class _IExtend {
 public:
  virtual int Destroy() = 0;                             // 0
  virtual int Create(void** out, uint32_t key) = 0;      // 1
  virtual int Release(void* call) = 0;                   // 2
  virtual int Call(void* call, int command, ...) = 0;    // 3: the caller removes the arguments
  virtual int IsRunning(void* call, int* out) = 0;       // 4
  virtual int Control(void* call, int code) = 0;         // 5
};

#ifndef _WIN32
#define __stdcall  // native builds of the portable code have one calling convention
#endif

// The function handed out for IID_AddWindowHook; both take their arguments
// off the stack themselves.
using WindowHookCallback = void(__stdcall*)(WindowMessage message, uint32_t user);
using AddWindowHookFunction = void(__stdcall*)(WindowHookCallback callback, uint32_t user);
