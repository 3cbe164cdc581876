#pragma once
// The frame pump of _IVideoLayer Update on the game thread: the close
// request, the minimised window, pacing at 60 Hz on the game clock, frame
// skipping by credit and the handshake with the render thread. Sound is
// paused and resumed here only, on the game thread, counting the reasons
// (a minimised window, a lost device) so that one reason ending does not
// resume sound another still holds paused.
#include <atomic>
#include <cstdint>

#include "video/pacing/frame_pacing.h"

class FramePumpPlatform {
 public:
  virtual bool OnMainThread() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  virtual uint32_t Clock() = 0;         // game clock in ms
  virtual bool Ending() = 0;
  virtual bool CloseRaised() = 0;       // tests the close request without clearing it
  virtual void ClearClose() = 0;
  virtual bool Minimised() = 0;
  virtual void PauseSound() = 0;
  virtual void ResumeSound() = 0;
  virtual void WaitPresent() = 0;       // the previous frame is finished
  virtual void RequestFrame() = 0;
  virtual void WaitSnapshot() = 0;
  virtual bool SceneUnchanged() = 0;

 protected:
  ~FramePumpPlatform() = default;
};

// Reasons for sound to stay paused.
inline constexpr uint32_t kSoundPausedMinimised = 0x1;
inline constexpr uint32_t kSoundPausedDeviceLost = 0x2;

class FramePump {
 public:
  explicit FramePump(FramePumpPlatform& platform) : platform_(platform) {}

  // 0 go on, -1 the program is ending.
  int Update();

  void SetScreenFlags(uint32_t flags) { screenFlags_ = flags; }
  uint32_t ScreenFlags() const { return screenFlags_; }

  // Written by the render thread after each frame.
  void SetRenderRate(uint32_t rate) { renderRate_ = rate; }
  uint32_t RenderRate() const { return renderRate_; }
  // The render thread's present found the device lost, and later restored.
  void SetDeviceLost(bool lost) { deviceLost_ = lost; }

 private:
  void FrameTick();
  // Sleeps in whole milliseconds while more than one is left (a 1 ms sleep
  // may last nearly two), then yields until the game clock reaches the
  // deadline. The clock stands still while the window is minimised, so the
  // wait ends then.
  void SleepUntil(uint32_t deadline);
  void HoldSound(uint32_t reason, bool held);

  FramePumpPlatform& platform_;
  FrameClock clock_;
  uint32_t credit_ = 0;
  uint32_t screenFlags_ = 0;
  uint32_t soundPaused_ = 0;  // kSoundPaused... reasons
  bool closeSeen_ = false;
  std::atomic<uint32_t> renderRate_{kRenderRateMax};
  std::atomic<bool> deviceLost_{false};
};
