#pragma once
// The resource device's media requests (service table 0x74, device root +0):
// each is handed to the codec chain as a request of kind 1.
#include "plugin/records.h"

struct _MEDIARESOURCE;

class _IResource {
 public:
  virtual int Destroy() = 0;                                                          // 0
  virtual int OpenMedia(_MEDIARESOURCE* target, const char* name, void* params) = 0;  // 1
  virtual int GetMediaInfo(const char* name, MediaInfo* out) = 0;                     // 2
};
