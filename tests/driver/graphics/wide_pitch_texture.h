#pragma once
// A texture whose level 0 locks with rows wider than the real texture's: the
// caller writes into a padded copy, which goes back into the real texture on
// unlock. Everything else is the real texture's. Only for tiles that the
// device never sees (swap the real one back before drawing).
#include <d3d9.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace graphicstest {

class WidePitchTexture final : public IDirect3DTexture9 {
 public:
  static constexpr uint8_t kPadding = 0xC3;

  WidePitchTexture(IDirect3DTexture9* real, int paddingBytes)
      : real_(real), paddingBytes_(paddingBytes) {}

  IDirect3DTexture9* Real() const { return real_; }
  // Whether a lock was taken and the bytes past each row's texels were left alone.
  bool PaddingHeld() const;

  HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                     DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    return real_->QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return real_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return real_->Release(); }
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override {
    return real_->GetDevice(device);
  }
  HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size,
                                           DWORD flags) override {
    return real_->SetPrivateData(guid, data, size, flags);
  }
  HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override {
    return real_->GetPrivateData(guid, data, size);
  }
  HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override {
    return real_->FreePrivateData(guid);
  }
  DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override {
    return real_->SetPriority(priority);
  }
  DWORD STDMETHODCALLTYPE GetPriority() override { return real_->GetPriority(); }
  void STDMETHODCALLTYPE PreLoad() override { real_->PreLoad(); }
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return real_->GetType(); }
  DWORD STDMETHODCALLTYPE SetLOD(DWORD lod) override { return real_->SetLOD(lod); }
  DWORD STDMETHODCALLTYPE GetLOD() override { return real_->GetLOD(); }
  DWORD STDMETHODCALLTYPE GetLevelCount() override { return real_->GetLevelCount(); }
  HRESULT STDMETHODCALLTYPE SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override {
    return real_->SetAutoGenFilterType(filter);
  }
  D3DTEXTUREFILTERTYPE STDMETHODCALLTYPE GetAutoGenFilterType() override {
    return real_->GetAutoGenFilterType();
  }
  void STDMETHODCALLTYPE GenerateMipSubLevels() override { real_->GenerateMipSubLevels(); }
  HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
    return real_->GetLevelDesc(level, desc);
  }
  HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override {
    return real_->GetSurfaceLevel(level, surface);
  }
  HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* rect) override {
    return real_->AddDirtyRect(rect);
  }

 private:
  IDirect3DTexture9* real_;
  int paddingBytes_;
  int rowBytes_ = 0;  // the real texture's pitch
  int rows_ = 0;
  bool locked_ = false;
  std::vector<uint8_t> copy_;
};

}  // namespace graphicstest
