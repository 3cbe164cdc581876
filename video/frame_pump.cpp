#include "video/frame_pump.h"

void FramePump::HoldSound(uint32_t reason, bool held) {
  const uint32_t before = soundPaused_;
  soundPaused_ = held ? before | reason : before & ~reason;
  if (before == 0 && soundPaused_ != 0) platform_.PauseSound();
  else if (before != 0 && soundPaused_ == 0) platform_.ResumeSound();
}

void FramePump::SleepUntil(uint32_t deadline) {
  for (;;) {
    const int32_t left = int32_t(deadline - platform_.Clock());
    if (left <= 0 || platform_.Minimised()) return;
    platform_.Sleep(left > 1 ? 1 : 0);
  }
}

void FramePump::FrameTick() {
  platform_.Sleep(0);
  const uint32_t now = platform_.Clock();
  const uint32_t deadline = now + FrameTickSleep(clock_, now);
  SleepUntil(deadline);
  // The tick keeps its deadline as its time, so a late wake-up does not
  // push every later tick back.
  clock_.last = deadline;
}

int FramePump::Update() {
  platform_.Sleep(0);
  if (platform_.OnMainThread()) return 0;
  for (;;) {
    // Sound stays as it is for a program that is ending.
    if (platform_.Ending()) return -1;
    HoldSound(kSoundPausedDeviceLost, deviceLost_);
    if (platform_.CloseRaised()) {
      // A request the game did not poll during one frame is dropped.
      if (closeSeen_) platform_.ClearClose();
      closeSeen_ = !closeSeen_;
      break;
    }
    closeSeen_ = false;
    if (!platform_.Minimised()) {
      HoldSound(kSoundPausedMinimised, false);
      break;
    }
    HoldSound(kSoundPausedMinimised, true);
    platform_.Sleep(1);
  }

  platform_.WaitPresent();
  // The scene is looked at only when it decides: a media player's new-frame
  // report is taken by the look.
  const uint32_t rate = renderRate_;
  const bool deciding = (screenFlags_ & kScreenFrameSkip) && (screenFlags_ & kScreenSkipUnchanged) &&
                        credit_ + rate * 65536u / 60u < 0x10000u;
  if (!FrameRequested(credit_, rate, screenFlags_, deciding && platform_.SceneUnchanged())) {
    FrameTick();
    return 0;
  }
  platform_.RequestFrame();
  FrameTick();
  platform_.WaitSnapshot();
  return 0;
}
