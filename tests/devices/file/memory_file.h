/*
 * Serves a byte vector through the file interface: Read copies out of it, while Map hands out a
 * pointer into it. The object counts its references and deletes itself at zero, so it must live on
 * the heap. The size is fixed, and a single view record is reused by successive Map calls.
 */
#pragma once
// An archive member in memory, as a codec hands one out for a kind-2 open
// request.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "plugin/file.h"

class MemoryFile final : public _IBaseFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int AddRef() override { return ++references_; }
  int Release() override {
    // The count is kept in a local because the object is gone after Destroy.
    const int count = --references_;
    if (count == 0) Destroy();
    return count;
  }
  int QueryInterface(InterfaceId, void**) override { return -1; }
  int Read(void* buffer, uint32_t offset, uint32_t size) override {
    // An offset equal to the size is accepted and copies nothing. A read past the end is shortened
    // and still answers 0.
    if (!buffer || offset > bytes_.size()) return -1;
    std::memcpy(buffer, bytes_.data() + offset, std::min<size_t>(size, bytes_.size() - offset));
    return 0;
  }
  int Map(FileView** out, uint32_t offset, uint32_t size) override {
    // The sum is taken in 64 bits, since offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32 bits.
    if (!out || offset + uint64_t(size) > bytes_.size()) return -1;
    view_ = {bytes_.data() + offset, size ? size : uint32_t(bytes_.size() - offset)};
    *out = &view_;
    return 0;
  }
  int Unmap(FileView*) override { return 0; }
  int GetSize(uint32_t* out) override {
    if (!out) return -1;
    *out = uint32_t(bytes_.size());
    return 0;
  }
  int SetSize(uint32_t) override { return -3; }
  int Destroy() override {
    delete this;
    return 0;
  }

 private:
  // Starts at one: the creator holds the first reference.
  std::atomic<int> references_{1};
  std::vector<uint8_t> bytes_;
  FileView view_{};
};
