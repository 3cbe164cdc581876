#pragma once
// The named shared system block, as the host creates and fills it.
#include <windows.h>

#include "plugin/system.h"

// Creates and fills the shared block; keeps the mapping for the system's life.
class SharedBlockOwner {
 public:
  explicit SharedBlockOwner(_IUnknown* query);
  ~SharedBlockOwner();
  SharedBlockOwner(const SharedBlockOwner&) = delete;
  SharedBlockOwner& operator=(const SharedBlockOwner&) = delete;
  // The block already existed: another process made it.
  bool Preexisting() const { return error_ == ERROR_ALREADY_EXISTS; }
  // This object made and filled the block.
  bool Owned() const { return mapping_ && !Preexisting(); }
  HANDLE Mapping() const { return mapping_; }

 private:
  HANDLE mapping_ = nullptr;
  DWORD error_ = 0;
};
