/*
 * Gives callers a padded copy of level 0 in place of the real texels. LockRect fills the copy and
 * UnlockRect writes it back, and each locks the real texture only while it copies. The copy
 * outlives the unlock, so PaddingHeld can be asked afterwards.
 */
#include "tests/driver/graphics/wide_pitch_texture.h"

#include <cstring>

namespace graphicstest {

HRESULT WidePitchTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                   DWORD flags) {
  // Only a whole, unnested lock of level 0 is supported.
  if (level != 0 || rect || locked_) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT real{};
  if (FAILED(real_->GetLevelDesc(0, &desc)) || FAILED(real_->LockRect(0, &real, nullptr, flags)))
    return D3DERR_INVALIDCALL;
  rowBytes_ = real.Pitch;
  rows_ = int(desc.Height);
  // With a real pitch of 256 and 16 bytes of padding, rows are 272 bytes apart and row 2 starts at
  // 544.
  const int pitch = rowBytes_ + paddingBytes_;
  copy_.assign(size_t(pitch) * rows_, kPadding);
  for (int row = 0; row < rows_; ++row)
    std::memcpy(&copy_[size_t(row) * pitch], static_cast<uint8_t*>(real.pBits) + row * real.Pitch,
                size_t(rowBytes_));
  real_->UnlockRect(0);
  locked->pBits = copy_.data();
  locked->Pitch = pitch;
  locked_ = true;
  return D3D_OK;
}

HRESULT WidePitchTexture::UnlockRect(UINT level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  D3DLOCKED_RECT real{};
  if (FAILED(real_->LockRect(0, &real, nullptr, 0))) return D3DERR_INVALIDCALL;
  const int pitch = rowBytes_ + paddingBytes_;
  for (int row = 0; row < rows_; ++row)
    std::memcpy(static_cast<uint8_t*>(real.pBits) + row * real.Pitch, &copy_[size_t(row) * pitch],
                size_t(rowBytes_));
  return real_->UnlockRect(0);
}

// False before the first lock, when there is no padding to judge.
bool WidePitchTexture::PaddingHeld() const {
  if (copy_.empty()) return false;
  const int pitch = rowBytes_ + paddingBytes_;
  for (int row = 0; row < rows_; ++row)
    for (int b = rowBytes_; b < pitch; ++b)
      if (copy_[size_t(row) * pitch + b] != kPadding) return false;
  return true;
}

}  // namespace graphicstest
