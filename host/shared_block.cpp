/*
 * Creates the named block and fills it unless it already existed.
 */
#include "host/shared_block.h"

#include <cstring>

SharedBlockOwner::SharedBlockOwner(_IUnknown* query) {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SharedSystemBlock),
                                kSharedBlockName);
  // Read at once, before another call can change it: opening an existing mapping also succeeds,
  // and only this code tells the two apart.
  error_ = GetLastError();
  if (!mapping_ || Preexisting()) return;
  auto* block = static_cast<SharedSystemBlock*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!block) return;
  std::memset(block, 0, sizeof *block);
  block->size = sizeof(SharedSystemBlock);
  block->hostProcessId = GetCurrentProcessId();
  std::memcpy(block->tag, kSharedBlockTag, sizeof block->tag);
  block->queryObject = uint32_t(uintptr_t(query));
  // The open mapping handle keeps the contents alive.
  UnmapViewOfFile(block);
}

SharedBlockOwner::~SharedBlockOwner() {
  if (mapping_) CloseHandle(mapping_);
}
