#pragma once
// The file device's root (service table 0x24): opens disk files below the
// program folder, falls back to archive members through the codec chain,
// and forwards every other slot to the file given as its first argument.
#include <string>

#include "plugin/codec.h"
#include "plugin/file.h"
#include "plugin/host_services.h"

class FileDevice final : public _IFile {
 public:
  FileDevice(_ISearch* search, _ICodec* codecs);

  int Destroy() override { return 0; }
  int Open(_IBaseFile** out, const char* name, int write) override;
  int Read(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t size) override;
  int Map(_IBaseFile* file, FileView** out, uint32_t offset, uint32_t size) override;
  int Unmap(_IBaseFile* file, FileView* view) override;
  int GetSize(_IBaseFile* file, uint32_t* out) override;
  int SetSize(_IBaseFile* file, uint32_t size) override;
  int Close(_IBaseFile* file) override;

 private:
  int OpenBareName(_IBaseFile** out, const char* name);

  _ISearch* search_;
  _ICodec* codecs_;        // may be null
  std::string folder_;     // the program folder, no trailing backslash
};
