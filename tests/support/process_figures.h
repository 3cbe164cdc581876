#pragma once
// What a process holds, as the soak run and the leak tests count it; each
// answers 0 when the system cannot tell.
#include <windows.h>

#include <cstdint>

namespace testsupport {

// The handles of process ID (PROCESS a handle to it). Wine 8 answers 0 from
// GetProcessHandleCount for any process; its system handle list (the Wine
// server's handle tables) counts the same handles.
uint32_t HandleCount(HANDLE process, DWORD id);

// The private memory of PROCESS in KB. Wine 8 leaves PrivateUsage 0 for
// another process; its PagefileUsage there is the process's anonymous
// memory, resident or swapped, which is the same private commit
// PrivateUsage gives on Windows.
uint32_t PrivateKb(HANDLE process);

// The threads of process ID, from a Toolhelp snapshot.
uint32_t ThreadCount(DWORD id);

}  // namespace testsupport
