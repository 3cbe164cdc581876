/*
 * Forwards media requests to the bound host's services and turns their zero-for-success codes into
 * pointers, booleans and sizes. CurrentMediaHost chooses between the static instance and the
 * replacement on each call, so a swap affects later calls only. The replacement is not owned and
 * must stay alive until it is replaced again.
 */
#include "driver/filters/media_host.h"

#include <windows.h>

#include "plugin/directx.h"
#include "plugin/file.h"
#include "plugin/module_entry.h"

namespace {

class BoundMediaHost final : public MediaHost {
 public:
  _IBaseFile* OpenFile(const char* name) override {
    _IBaseFile* file = nullptr;
    if (Host().services->File()->Open(&file, name, 0) != 0) return nullptr;
    return file;
  }
  bool ReadFile(_IBaseFile* file, void* buffer, uint32_t offset, uint32_t bytes) override {
    return Host().services->File()->Read(file, buffer, offset, bytes) == 0;
  }
  uint32_t FileSize(_IBaseFile* file) override {
    uint32_t size = 0;
    // A failed query gives 0, which callers cannot tell from an empty file.
    return Host().services->File()->GetSize(file, &size) == 0 ? size : 0;
  }
  void CloseFile(_IBaseFile* file) override { Host().services->File()->Close(file); }
  void YieldThread() override { Host().services->Timer()->Sleep(0); }
  void SetThreadProcessor(int role) override {
    if (Host().driver) Host().driver->SetThreadProcessor(GetCurrentThread(), role);
  }
  _ID3DTexture* TextureManager() override {
    _IDirectX* root = DriverRoot();
    return root ? DirectXTextureManager(root) : nullptr;
  }
};

BoundMediaHost boundHost;
MediaHost* replacement = nullptr;

}  // namespace

MediaHost& CurrentMediaHost() { return replacement ? *replacement : boundHost; }

void ReplaceMediaHost(MediaHost* host) { replacement = host; }
