#pragma once
// Binding a module to the host through the shared system block.
#include <windows.h>

#include "plugin/codec.h"
#include "plugin/services.h"
#include "plugin/system.h"

// What a module receives when it binds; all null when it did not bind.
struct HostBinding {
  _IUnknown* query = nullptr;
  _ISystem* system = nullptr;
  _IDriver* driver = nullptr;
  _ICodec* codecs = nullptr;
  ServiceTable* services = nullptr;
};

// This module's binding.
HostBinding& Host();

// The driver root as the driver front holds it (null without a driver).
inline _IDirectX* DriverRoot() { return Host().driver ? Host().driver->root : nullptr; }

enum class ModuleKind {
  Plugin,      // asks the system object, the driver front, the codec chain and the table
  GameModule,  // asks only the system object and the table, hands nothing over
};

// Opens the shared block and asks the host's query object for this module's
// interfaces. Binds only to a block made by this process's host. Answers
// true when bound; a second call answers the first one's outcome.
bool BindToHost(ModuleKind kind);

// How a plug-in's entry answers when its root could not be made.
enum class RootFailure {
  FailLoad,  // devices: the host's LoadLibrary fails
  Ignore,    // driver, codecs, extends, file device
};

// The entry routine of every plug-in, for DllMain: on process attach binds,
// makes the module's one root with createRoot (null when it fails) and writes
// it into the hand-over slot. Other notifications answer TRUE at once.
BOOL PluginEntry(HINSTANCE module, DWORD reason, void* (*createRoot)(), RootFailure failure);

// The entry routine of the game module: binds, hands nothing over.
BOOL GameModuleEntry(HINSTANCE module, DWORD reason);
