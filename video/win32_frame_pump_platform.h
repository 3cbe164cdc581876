#pragma once
// The frame pump's view of the host (timer, signals, window, sound) and of
// the render thread, through the service table.
#include "video/frame_pump.h"
#include "video/render_thread.h"

bool OnMainThread();

class Win32FramePumpPlatform final : public FramePumpPlatform {
 public:
  // The render thread is made after the frame pump that it reports to.
  void Attach(RenderThread& render) { render_ = &render; }

  bool OnMainThread() override { return ::OnMainThread(); }
  void Sleep(uint32_t ms) override;
  uint32_t Clock() override;
  bool Ending() override;
  bool CloseRaised() override;
  void ClearClose() override;
  bool Minimised() override;
  void PauseSound() override { UpdateSound(kPauseAll); }
  void ResumeSound() override { UpdateSound(kResumeAll); }
  void WaitPresent() override { render_->WaitPresent(); }
  void RequestFrame() override { render_->RequestFrame(); }
  void WaitSnapshot() override { render_->WaitSnapshot(); }
  bool SceneUnchanged() override { return render_->SceneUnchanged(); }

 private:
  static constexpr int kPauseAll = 2;
  static constexpr int kResumeAll = 1;
  static void UpdateSound(int mode);

  RenderThread* render_ = nullptr;
};
