#pragma once
// A host inside a test process, for loading plug-ins in process: the shared
// block, the query object, the host allocator, a driver front without a
// driver, a codec chain the test chooses, and a service table whose entries
// the test installs (the memory entries 0x00 and 0x04 are the host's own).
//
// One per process, made before the first plug-in is loaded and kept until
// every plug-in is unloaded: a plug-in binds once and keeps the addresses.
// Entries that were not installed are empty; calling one is a test error.
// The query object answers the system, driver, codec and table ids, and the
// window-hook function, whose hooks get what DeliverWindowMessage passes.
// Tests that use it take the CTest lock "program" (the block's name is
// shared by every process of the Wine session).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "host/shared_block.h"
#include "plugin/codec.h"
#include "plugin/services.h"
#include "plugin/system.h"
#include "plugin/window.h"

namespace testsupport {

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();  // unloads the plug-ins, newest first, then closes the block
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // The block was made by this process (no other host is running).
  bool OwnsBlock() const { return block_->Owned(); }

  // Builds Entry (an interface implementation whose only field is its vptr)
  // at a service-table offset; it is destroyed with the host.
  template <typename Entry, typename... Args>
  Entry& Install(uint32_t offset, Args&&... args) {
    static_assert(sizeof(Entry) == sizeof(void*), "a table entry holds only its vptr");
    auto* entry = new (table_ + offset) Entry(std::forward<Args>(args)...);
    cleanups_.push_back([entry] { entry->~Entry(); });
    return *entry;
  }

  // What the codec chain (IID_ICodec) forwards to; null refuses every
  // request and ignores broadcasts.
  void SetCodecs(_ICodec* codecs) { chain_.target = codecs; }

  // The driver root the driver front hands out; null (the start) is no driver.
  void SetDriverRoot(_IDirectX* root);

  // Passes a message to the hooks added through IID_AddWindowHook, newest
  // first, as the host window procedure does.
  void DeliverWindowMessage(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0);
  size_t WindowHookCount() const { return hooks_.size(); }

  ServiceTable* Table() { return reinterpret_cast<ServiceTable*>(table_); }
  _ISystem* System();

  // Loads a plug-in by its Windows path and answers the root it handed
  // over (null when it handed none or did not load).
  void* Load(const std::string& path);

 private:
  class Chain final : public _ICodec {
   public:
    int Destroy() override { return 0; }
    int Notify(void* record) override { return target ? target->Notify(record) : 0; }
    int Start() override { return target ? target->Start() : 0; }
    int Stop() override { return target ? target->Stop() : 0; }
    int GetInfo(int kind, const char* name, void* info) override {
      return target ? target->GetInfo(kind, name, info) : -1;
    }
    int Open(int kind, void* out, const char* name, void* params) override {
      return target ? target->Open(kind, out, name, params) : -1;
    }
    _ICodec* target = nullptr;
  };

  class Query;
  class HostSystem;
  class DriverFront;

  struct Hook {
    WindowHookCallback callback;
    uint32_t user;
  };
  static void __stdcall AddWindowHook(WindowHookCallback callback, uint32_t user);

  alignas(16) unsigned char table_[kServiceTableSize] = {};
  std::vector<Hook> hooks_;
  std::vector<std::function<void()>> cleanups_;
  std::unique_ptr<HostSystem> system_;
  std::unique_ptr<DriverFront> driver_;
  Chain chain_;
  std::unique_ptr<Query> query_;
  std::unique_ptr<SharedBlockOwner> block_;
  std::vector<HMODULE> modules_;
};

}  // namespace testsupport
