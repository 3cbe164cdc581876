#pragma once
// _IStreamFilter: the source filter that feeds a movie file to the graph
// through the file device (so movies may come from archives), with the 1 MB
// read-ahead of ReadAheadStream behind its pin's IAsyncReader. Its output
// type is a byte stream whose subtype follows the file's extension.
#include <dshow.h>

#include <deque>
#include <memory>

#include "driver/directshow/filter.h"
#include "driver/directshow/pins.h"
#include "driver/filters/read_ahead.h"

class _IBaseFile;

// The subtype of a file name's extension ("avi", "mpg", else the default).
GUID StreamSubtypeOf(const char* name);

class _IStreamFilter final : public dshow::Filter {
 public:
  // Opens the file; Opened() tells whether that worked.
  explicit _IStreamFilter(const char* name);

  bool Opened() const { return stream_ != nullptr; }

  int PinCount() override { return 1; }
  dshow::Pin* PinAt(int) override;

  // The stream's methods; SetPointer and Read assume the caller holds Lock.
  int SetPointer(int64_t position);
  int Read(void* buffer, uint32_t bytes, uint32_t* read);
  int64_t Size() const;
  void Lock();
  void Unlock();

 private:
  class OutputPin;
  ~_IStreamFilter() override;

  HANDLE mutex_;
  _IBaseFile* file_ = nullptr;
  std::unique_ptr<ReadAheadStream> stream_;
  std::unique_ptr<OutputPin> pin_;
};
