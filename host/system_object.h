#pragma once
// The host's one system object: allocator, shared block, query object,
// driver front, codec chain and service table, built in that order.
#include <windows.h>

#include <atomic>

#include "host/codec_chain.h"
#include "host/driver_front.h"
#include "host/memory/host_allocator.h"
#include "host/registry.h"
#include "host/shared_block.h"
#include "plugin/system.h"

struct HostServiceTable;

class QueryObject final : public _IUnknown {
 public:
  QueryObject(_ISystem* system, _IDriver* driver, _ICodec* codecs, HostServiceTable** services)
      : system_(system), driver_(driver), codecs_(codecs), services_(services) {}
  int AddRef() override { return ++count_; }
  int Release() override { return --count_; }
  int QueryInterface(InterfaceId id, void** out) override;
  void SetCount(int count) { count_ = count; }

 private:
  std::atomic<int> count_{0};
  _ISystem* system_;
  _IDriver* driver_;
  _ICodec* codecs_;
  HostServiceTable** services_;
};

class SystemObject final : public _ISystem {
 public:
  SystemObject();
  ~SystemObject();

  int Destroy() override { return 0; }
  void* Allocate(uint32_t size) override { return allocator_.Allocate(size); }
  void Free(void* block) override { allocator_.Free(block); }
  void ZeroFill(void* block, uint32_t size) override { allocator_.ZeroFill(block, size); }
  void* HeapAllocate(uint32_t size) override { return allocator_.HeapAllocate(size); }
  void HeapFree(void* block) override { allocator_.HeapFree(block); }
  int Run() override;

 private:
  // 0 may start, 1 must not.
  int CheckStart();

  HostAllocator allocator_;
  // The table's storage exists before anything binds, so every module gets
  // its address; its entries are built last, in table order.
  struct TableStorage {
    TableStorage();
    ~TableStorage();
    HostServiceTable* table;
  } storage_;
  HostServiceTable* services_ = storage_.table;
  QueryObject query_;
  SharedBlockOwner block_;
  DriverFront driver_;
  CodecChain codecs_;
  Registry registry_;
};
