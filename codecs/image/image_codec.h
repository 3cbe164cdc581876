#pragma once
// The codec object of "imagecodec": information and open requests of kind 1
// for ".mcg", ".mca" and ".acd" names into surfaces of the video device.
#include "codecs/image/mca_cache.h"
#include "codecs/image/picture_services.h"
#include "plugin/codec.h"

namespace picture {

class ImageCodec final : public _ICodec {
 public:
  explicit ImageCodec(const PictureServices& services) : services_(services) {}

  int Destroy() override { return 0; }
  int Notify(void* record) override { return 0; }
  int Start() override { return 0; }
  int Stop() override { return 0; }
  int GetInfo(int kind, const char* name, void* info) override;
  int Open(int kind, void* target, const char* name, void* params) override;

 private:
  int OpenMcg(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params);
  int OpenAcd(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params);
  int OpenMca(_MEDIARESOURCE* surface, const char* name, const DecodeParams& params);

  const PictureServices services_;
  McaCache cache_;
};

}  // namespace picture
