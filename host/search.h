#pragma once
// _ISearch (service table 0x0C): files below the program folder, found by
// name (then among archive members through the codec chain) or by pattern.
// A table entry: no fields.
#include "plugin/codec.h"
#include "plugin/host_services.h"

class SearchService final : public _ISearch {
 public:
  SearchService();
  ~SearchService();

  int Destroy() override { return 0; }
  int GetBaseDirectory(char* buffer, uint32_t size) override;
  int FindFile(const char* name, FileInfo* out, uint32_t flags) override;
  int FindAll(const char* pattern, FileInfo* out) override;
  int FindNext(FileInfo* out) override;
};

// The chain FindFile asks for archive members.
void SetSearchCodecs(_ICodec* codecs);
