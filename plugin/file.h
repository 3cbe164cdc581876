/*
 * Declares two pure interfaces and the view record they share. Open on the device yields a
 * _IBaseFile, which Read, Map, GetSize and SetSize then work on, and Close takes it back. Those
 * calls exist on both interfaces; the device's take the file as first argument.
 */
#pragma once
// Open files handed out by the file device: disk files and archive members.
#include <cstdint>

#include "plugin/device_slots.h"
#include "plugin/interface_id.h"

struct FileView {
  void* data;
  uint32_t size;
};
// A layout of the 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(FileView) == 8);

// Reference-counted; at a count of 0 the object destroys itself.
class _IBaseFile {
 public:
  virtual int AddRef() = 0;                                          // 0
  virtual int Release() = 0;                                         // 1
  // The id travels by value as four 32-bit words, so a reference here would change the argument
  // layout callers rely on.
  virtual int QueryInterface(InterfaceId id, void** out) = 0;        // 2
  virtual int Read(void* buffer, uint32_t offset, uint32_t size) = 0;  // 3
  // Unmap takes the FileView pointer stored in out, not the data pointer inside it.
  virtual int Map(FileView** out, uint32_t offset, uint32_t size) = 0;  // 4
  virtual int Unmap(FileView* view) = 0;                             // 5
  virtual int GetSize(uint32_t* out) = 0;                            // 6
  virtual int SetSize(uint32_t size) = 0;                            // 7
  virtual int Destroy() = 0;                                         // 8
};

// The file device's root interface (service table 0x24).
class _IFile {
 public:
  virtual int Destroy() = 0;                                                        // 0
  virtual int Open(_IBaseFile** out, const char* name, int write) = 0;             // 1
  // Slot numbers differ between the interfaces: Read is 2 here but 3 in _IBaseFile.
  virtual int Read(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t size) = 0;  // 2
  virtual int Map(_IBaseFile* file, FileView** out, uint32_t offset, uint32_t size) = 0;  // 3
  virtual int Unmap(_IBaseFile* file, FileView* view) = 0;                         // 4
  virtual int GetSize(_IBaseFile* file, uint32_t* out) = 0;                        // 5
  virtual int SetSize(_IBaseFile* file, uint32_t size) = 0;                        // 6
  virtual int Close(_IBaseFile* file) = 0;                                         // 7
};
// Methods are listed in slot order, so a reordering must change this list too.
static_assert(SlotWordsMatch<&_IFile::Destroy, &_IFile::Open, &_IFile::Read, &_IFile::Map, &_IFile::Unmap,
                             &_IFile::GetSize, &_IFile::SetSize, &_IFile::Close>(device_slots::kFile));
