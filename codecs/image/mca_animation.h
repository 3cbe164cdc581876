#pragma once
// The animation object of a multi-frame picture: draws single frames into
// its surface and, while lip sync is on, steps a mouth through a list of
// frames from the level of a playing voice, at most once every 66 ms.
#include <atomic>
#include <cstdint>
#include <vector>

#include "codecs/image/mca_cache.h"
#include "codecs/image/picture_services.h"
#include "plugin/media.h"

namespace picture {

inline constexpr uint32_t kLipSyncInterval = 66;    // ms between mouth steps
inline constexpr int32_t kSilentLevel = 4500;       // levels below close the mouth
inline constexpr uint32_t kLipSyncVoiceFlag = 0x40000000;  // in the voice's user value
inline constexpr int32_t kLipSyncWhat = 2;

class McaAnimation final : public _IMcaCodec {
 public:
  // Holds ENTRY's reference (given back on destruction).
  McaAnimation(const PictureServices& services, McaCache& cache, McaCache::Entry* entry, _MEDIARESOURCE* surface);

  int AddRef() override;
  int Release() override;
  int QueryInterface(InterfaceId id, void** out) override { return -1; }
  int Destroy() override;
  int GetFrameCount(int32_t* out) override;
  int GetFrameInfo(uint32_t index, uint32_t out[5]) override;
  int SetFrameOffset(int32_t x, int32_t y) override;
  int DrawFrame(uint32_t index, int32_t x, int32_t y) override;
  int SetLipSync(int32_t what, int32_t on) override;
  int BindLipSync(const LipSyncTable* table) override;
  int Tick() override;

 private:
  ~McaAnimation();
  void Unbind();

  std::atomic<int32_t> references_{1};
  const PictureServices services_;
  McaCache& cache_;
  McaCache::Entry* entry_;
  _MEDIARESOURCE* surface_;
  int32_t offsetX_ = 0, offsetY_ = 0;
  bool bound_ = false;
  LipSyncTable table_{};
  // The bound voice's control, on which the binding holds a reference: the
  // game may free the sound resource itself while it stays bound.
  _IAudioControl* voice_ = nullptr;
  std::vector<int32_t> frames_;  // the table's own copy of the frame list
  int32_t shown_ = -1;           // index into frames_, -1 none
  bool lipSync_ = false;
  uint32_t nextTick_ = 0;
  int32_t lastLevel_ = 0;
};

}  // namespace picture
