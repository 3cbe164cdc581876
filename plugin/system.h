#pragma once
// The shared system block, the query object and the system object's
// allocator slots: what a module finds first when it binds to the host.
#include <cstddef>
#include <cstdint>

#include "plugin/interface_id.h"

inline constexpr char kSharedBlockName[] = "_tavik_native_system_32";
inline constexpr char kSignatureEventName[] = "_tavik_system_signature";
inline constexpr char kSharedBlockTag[8] = {'m', 'a', 'r', 'q', 'u', 'e', 'l', 'l'};

class _IUnknown;

// The 32-byte named shared memory; written by the host only when new.
struct SharedSystemBlock {
  uint32_t size;             // 32
  uint32_t hostProcessId;
  char tag[8];               // "marquell", no terminator
  uint8_t zero;
  uint8_t pad[3];
  uint32_t queryObject;      // address of the host's query object
  uint32_t handOver;         // root object of the module being loaded, else 0
  uint32_t reserved;
};
static_assert(sizeof(SharedSystemBlock) == 32);
static_assert(offsetof(SharedSystemBlock, hostProcessId) == 0x04);
static_assert(offsetof(SharedSystemBlock, tag) == 0x08);
static_assert(offsetof(SharedSystemBlock, zero) == 0x10);
static_assert(offsetof(SharedSystemBlock, queryObject) == 0x14);
static_assert(offsetof(SharedSystemBlock, handOver) == 0x18);

// The query object: answers exactly the five interface ids.
class _IUnknown {
 public:
  virtual int AddRef() = 0;
  virtual int Release() = 0;
  virtual int QueryInterface(InterfaceId id, void** out) = 0;
};

// The system object: the process-wide allocator (slots 1-5) and Run.
// Every block is zeroed and 16-byte aligned.
class _ISystem {
 public:
  virtual int Destroy() = 0;                            // 0
  virtual void* Allocate(uint32_t size) = 0;            // 1
  virtual void Free(void* block) = 0;                   // 2
  virtual void ZeroFill(void* block, uint32_t size) = 0;  // 3
  virtual void* HeapAllocate(uint32_t size) = 0;        // 4
  virtual void HeapFree(void* block) = 0;               // 5
  virtual int Run() = 0;                                // 6
};

// Holder of a loaded module and the root object it handed over.
class _IController {
 public:
  virtual int Destroy() = 0;                   // 0: frees the module
  virtual int GetRootObject(void** out) = 0;   // 1
};

class _IDirectX;

// The host's driver front. Modules read the driver root from offset 0x0C.
class _IDriver {
 public:
  virtual int Destroy() = 0;                                  // 0
  virtual int Tick() = 0;                                     // 1
  virtual int SetProcessAffinity(void* process) = 0;          // 2
  virtual int SetThreadProcessor(void* thread, int role) = 0;  // 3

  _IController* holder = nullptr;  // 0x04
  uint32_t reserved = 0;           // 0x08
  _IDirectX* root = nullptr;       // 0x0C
};

// Thread roles for SetThreadProcessor.
enum ThreadRole : int {
  kRoleGameThread = 0,
  kRoleRenderThread = 1,
  kRoleSoundThread = 2,
  kRoleMainThread = 3,
  kRoleMovieFrame = 4,
};
