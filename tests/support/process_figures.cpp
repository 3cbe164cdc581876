/*
 * Measures the handles, private memory and threads of a process through Windows calls. Handles and
 * memory each have a second source, used when the first answers zero; threads are counted from a
 * system-wide snapshot.
 */
#include "tests/support/process_figures.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

namespace testsupport {

namespace {

constexpr LONG kInfoLengthMismatch = LONG(0xC0000004);
constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation = SYSTEM_INFORMATION_CLASS(16);

// One entry of the system handle list.
struct SystemHandleEntry {
  ULONG processId;
  UCHAR objectType;
  UCHAR flags;
  USHORT handle;
  void* object;
  ACCESS_MASK access;
};
// The fields add up to 16 bytes only with 4-byte pointers, so this layout is for a 32-bit build.
static_assert(sizeof(SystemHandleEntry) == 16);

// The handles process ID holds in the system handle list (the Wine server's
// handle tables under Wine); 0 when the list cannot be read.
uint32_t ListedHandles(DWORD id) {
  // Starts at 1 MiB and doubles while the system reports it too small, up to 256 MiB. Being
  // static, it keeps its grown size, and calls must not overlap on two threads.
  static std::vector<uint8_t> list(1 << 20);
  LONG status;
  while ((status = NtQuerySystemInformation(kSystemHandleInformation, list.data(), ULONG(list.size()), nullptr)) ==
             kInfoLengthMismatch &&
         list.size() < (256u << 20))
    list.resize(list.size() * 2);
  if (status != 0) return 0;
  const ULONG count = *reinterpret_cast<const ULONG*>(list.data());
  // Limits the walk to entries that fit the buffer, whatever count says: 1 MiB has room for 65535.
  // The entries start one pointer-sized word in, after the count.
  const size_t room = (list.size() - sizeof(ULONG_PTR)) / sizeof(SystemHandleEntry);
  const auto* entries = reinterpret_cast<const SystemHandleEntry*>(list.data() + sizeof(ULONG_PTR));
  uint32_t held = 0;
  for (size_t i = 0; i < std::min<size_t>(count, room); ++i) held += entries[i].processId == id;
  return held;
}

}  // namespace

uint32_t HandleCount(HANDLE process, DWORD id) {
  DWORD count = 0;
  if (GetProcessHandleCount(process, &count) && count) return count;
  return ListedHandles(id);
}

uint32_t PrivateKb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) return 0;
  // Division truncates, so 1535 bytes count as 1 KB.
  return uint32_t((memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1024);
}

uint32_t ThreadCount(DWORD id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  uint32_t threads = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set. The snapshot covers the threads of all processes,
  // hence the owner test in the loop.
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    threads += entry.th32OwnerProcessID == id;
  CloseHandle(snapshot);
  return threads;
}

}  // namespace testsupport
