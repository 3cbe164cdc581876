/*
 * Draws frames of a cached image into one surface and moves a mouth with the level of a voice.
 * BindLipSync supplies the voice and the frame list, SetLipSync switches the stepping on, and each
 * Tick then takes at most one step. All drawing ends in DrawFrame, which adds the frame's own
 * position and the set offset. shown_, nextTick_ and lastLevel_ carry the mouth's state between
 * ticks.
 */
#include "codecs/image/mca_animation.h"

#include <algorithm>

namespace picture {

McaAnimation::McaAnimation(const PictureServices& services, McaCache& cache, McaCache::Entry* entry,
                           _MEDIARESOURCE* surface)
    : services_(services), cache_(cache), entry_(entry), surface_(surface) {}

McaAnimation::~McaAnimation() {
  Unbind();
  if (entry_) cache_.Release(entry_);
}

int McaAnimation::AddRef() { return ++references_; }

int McaAnimation::Release() {
  // Kept in a local because the members are gone after the delete.
  const int32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

int McaAnimation::Destroy() {
  delete this;
  return 0;
}

int McaAnimation::GetFrameCount(int32_t* out) {
  if (!entry_ || !out) return -1;
  *out = int32_t(entry_->image.FrameCount());
  return 0;
}

int McaAnimation::GetFrameInfo(uint32_t index, uint32_t out[5]) {
  if (!entry_ || !out || index >= entry_->image.FrameCount()) return -1;
  const McaFrame& frame = entry_->image.Frame(index);
  out[0] = uint32_t(frame.x);
  out[1] = uint32_t(frame.y);
  out[2] = uint32_t(frame.width);
  out[3] = uint32_t(frame.height);
  out[4] = uint32_t(entry_->image.BitsPerPixel());
  return 0;
}

int McaAnimation::SetFrameOffset(int32_t x, int32_t y) {
  if (!entry_) return -1;
  offsetX_ = x;
  offsetY_ = y;
  return 0;
}

int McaAnimation::DrawFrame(uint32_t index, int32_t x, int32_t y) {
  if (!entry_ || index >= entry_->image.FrameCount()) return -1;
  const McaFrame& frame = entry_->image.Frame(index);
  const int32_t left = x + frame.x + offsetX_, top = y + frame.y + offsetY_;
  const auto* surface = static_cast<const SurfaceObject*>(surface_->picture);
  // A frame 200 wide on a surface 640 wide may start at 0 to 440; one that would stick out is
  // refused whole, not clipped.
  if (left < 0 || top < 0 || left > surface->width - frame.width || top > surface->height - frame.height) return -1;
  SurfaceLock lock(services_.surfaces, surface_);
  if (!lock.Locked()) return -1;
  return entry_->image.DrawFrame(index, left, top, lock.View());
}

int McaAnimation::SetLipSync(int32_t what, int32_t on) {
  if (what != kLipSyncWhat) return -1;
  if (on) {
    lipSync_ = true;
    return 0;
  }
  // Puts the base frame back if a different one is up. The binding stays, so switching on again
  // needs no new BindLipSync.
  if (bound_ && lipSync_ && shown_ >= 0 && frames_[size_t(shown_)] != table_.baseFrame)
    DrawFrame(uint32_t(table_.baseFrame), table_.x, table_.y);
  lipSync_ = false;
  nextTick_ = 0;
  lastLevel_ = 0;
  shown_ = -1;
  return 0;
}

void McaAnimation::Unbind() {
  if (voice_) voice_->Release();
  voice_ = nullptr;
  bound_ = false;
  table_ = {};
  frames_.clear();
  shown_ = -1;
  nextTick_ = 0;
  lastLevel_ = 0;
}

int McaAnimation::BindLipSync(const LipSyncTable* table) {
  // Runs before the checks, so a null or unusable table ends the old binding and still answers -1.
  Unbind();
  if (!table || !table->voice || table->frameCount < 1 || !table->frames || table->voice->kind != kMediaSound ||
      !table->voice->control)
    return -1;
  table_ = *table;
  frames_.assign(table->frames, table->frames + table->frameCount);
  table_.frames = frames_.data();
  voice_ = table->voice->control;
  voice_->AddRef();
  bound_ = true;
  return 0;
}

int McaAnimation::Tick() {
  if (!lipSync_ || !bound_) return 0;
  _IAudioControl* voice = voice_;
  uint32_t user = 0;
  if (voice->GetUserValue(&user) != 0 || !(user & kLipSyncVoiceFlag)) return 0;
  uint32_t now = 0;
  services_.timer->GetClock(&now);
  if (now < nextTick_) return 0;

  int32_t mouth = shown_;
  if (voice->GetState() == 1) {
    int32_t level = 0;
    voice->GetLevel(&level);
    if (level < kSilentLevel) {
      mouth = 0;
    } else if (level != lastLevel_) {
      // One step per change of level, whatever its size: from shown_ -1 and lastLevel_ 0, the
      // levels 5000, 6000, 5500 give mouth 0, 1, 0 in a list of two or more frames.
      mouth += level > lastLevel_ ? 1 : -1;
      mouth = std::clamp(mouth, int32_t(0), table_.frameCount - 1);
    }
    lastLevel_ = level;
    // Returning here leaves nextTick_ alone, so the next call may react at once.
    if (mouth == shown_ || mouth == -1) return 0;
    DrawFrame(uint32_t(frames_[size_t(mouth)]), table_.x, table_.y);
  } else {
    // With no mouth frame up there is nothing to undo, so the base frame is drawn once after the
    // voice leaves state 1, not on each tick.
    if (shown_ == -1) return 0;
    DrawFrame(uint32_t(table_.baseFrame), table_.x, table_.y);
    lastLevel_ = 0;
    mouth = -1;
  }
  nextTick_ = now + kLipSyncInterval;
  shown_ = mouth;
  services_.timer->Sleep(0);
  return 0;
}

}  // namespace picture
