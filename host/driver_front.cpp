/*
 * Loads the driver module only where a d3d9.dll is found and publishes its root object, which Tick
 * then asks to restore the device. Processor placement does not depend on the driver: the
 * constructor counts the processors and looks up the kernel32 functions, and the two affinity
 * methods do nothing when a function is missing or there is one processor.
 */
#include "host/driver_front.h"

#include <windows.h>

#include <string>

#include "host/processor_roles.h"
#include "plugin/directx.h"

namespace {

using SetProcessAffinityMaskFn = BOOL(WINAPI*)(HANDLE, DWORD_PTR);
using SetThreadIdealProcessorFn = DWORD(WINAPI*)(HANDLE, DWORD);
using SetThreadAffinityMaskFn = DWORD_PTR(WINAPI*)(HANDLE, DWORD_PTR);

int processorCount = 1;
SetProcessAffinityMaskFn setProcessAffinityMask = nullptr;
SetThreadIdealProcessorFn setThreadIdealProcessor = nullptr;
SetThreadAffinityMaskFn setThreadAffinityMask = nullptr;

bool Exists(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool Direct3D9Installed() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  // On 64-bit Windows the 32-bit system libraries are in SysWOW64, so that folder is tried before
  // the plain system folder.
  if (Exists(std::string(folder) + "\\SysWOW64" + "\\d3d9.dll")) return true;
  GetSystemDirectoryA(folder, sizeof folder);
  return Exists(std::string(folder) + "\\d3d9.dll");
}

template <typename Fn>
Fn Kernel32(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

}  // namespace

DriverFront::DriverFront() {
  if (Direct3D9Installed()) {
    // module_ owns the library; root and holder only point into what it keeps alive.
    module_ = LoadPlugin("driver\\dxbridge");
    root = static_cast<_IDirectX*>(module_->Root());
    holder = module_.get();
    if (root) root->Initialize();
  }
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  processorCount = int(system.dwNumberOfProcessors);
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    // Looked up at run time because a static import that the system lacks would keep the program
    // from starting. On other platforms the pointers stay null.
    setProcessAffinityMask = Kernel32<SetProcessAffinityMaskFn>("SetProcessAffinityMask");
    setThreadIdealProcessor = Kernel32<SetThreadIdealProcessorFn>("SetThreadIdealProcessor");
    setThreadAffinityMask = Kernel32<SetThreadAffinityMaskFn>("SetThreadAffinityMask");
  }
}

DriverFront::~DriverFront() {
  // Shutdown runs code inside the module, so it must come before the reset that lets the module
  // go.
  if (root) root->Shutdown();
  root = nullptr;
  holder = nullptr;
  module_.reset();
}

int DriverFront::Tick() {
  if (root) root->RestoreDevice();
  return 0;
}

int DriverFront::SetProcessAffinity(void* process) {
  if (setProcessAffinityMask && processorCount != 1)
    setProcessAffinityMask(process, ProcessorMask(processorCount));
  return 0;
}

int DriverFront::SetThreadProcessor(void* thread, int role) {
  if (!setThreadIdealProcessor || !setThreadAffinityMask || processorCount == 1) return 0;
  // The ideal processor is only a preference for the scheduler; the mask set next is the binding
  // limit.
  setThreadIdealProcessor(thread, DWORD(IdealProcessor(role, processorCount)));
  setThreadAffinityMask(thread, ProcessorMask(processorCount));
  return 0;
}
