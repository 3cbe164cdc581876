#pragma once
// The texture manager: pictures as sets of square power-of-two managed
// textures with a ready quad per tile, optional alpha masks, dirty-rectangle
// uploads and drawing in the graphics device's blend mode. One per device,
// at driver root +0x4b0.
#include <windows.h>
#include <d3d9.h>

#include "plugin/directx.h"

class DirectGraphics;

class D3DTextureManager final : public _ID3DTexture {
 public:
  explicit D3DTextureManager(DirectGraphics* graphics);

  int Destroy() override;
  int CreateTexture(TextureRecord** out, int width, int height, uint32_t flags) override;
  int CreateMask(TextureRecord* record) override;
  int ReleaseMask(TextureRecord* record) override;
  int EnableMask(TextureRecord* record, int flag) override;
  int DestroyTexture(void* recordOrView) override;
  int CreateView(TextureRecord* record, const float* rect, TextureView** out) override;
  int Upload(TextureRecord* record, const tagBITMAPINFOHEADER* header, const void* pixels,
             const tagRECT* rect) override;
  int UploadMask(TextureRecord* record, const uint8_t* alpha, int x, int y, int sourceWidth,
                 int sourceHeight) override;
  int Draw(TextureRecord* record, TextureView* view) override;
  int CheckFormat(uint32_t code) override;

 private:
  DirectGraphics* graphics_;
  uint32_t zero_ = 0;
};
static_assert(!kDirectXLayoutApplies || sizeof(D3DTextureManager) == 12);

// Texel bits and Direct3D format of a pixel-format code; 0 and
// D3DFMT_UNKNOWN for an unknown code.
struct TextureFormat {
  uint32_t code;
  int32_t texelBits;
  D3DFORMAT format;
};
TextureFormat FindTextureFormat(uint32_t code);
