#pragma once
// The scenario runtime over the in-memory engine: the real script engine and
// the in-memory video services of the framework fixtures, with an audio
// device, an input device that the test steers poll by poll, a game clock of
// 60 frames a second, the close request, and a font and text renderer that
// take everything. The game records exist for the fixture's lifetime.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/scenario/scenario_trace.h"
#include "game/scenario/scene.h"
#include "game/screens/game_records.h"
#include "game/system/input_state.h"
#include "game/system/script_context.h"
#include "tests/game/system/framework_fixture.h"
#include "tests/game/system/memory_video.h"

namespace scenariotest {

class SceneServices final : public _IAudioLayer,
                            public _IAudioRenderer,
                            public _IAudioBuffer,
                            public _IInput,
                            public _IMouse,
                            public _IKeyboard,
                            public _ITimer,
                            public _ISignal,
                            public _IFont,
                            public _ISurfaceRenderer {
 public:
  explicit SceneServices(frameworktest::MemoryVideo& video) : video_(video) {
    FrameworkHost& host = Framework();
    host.audioLayer = this;
    host.audioRenderer = this;
    host.audioBuffer = this;
    host.mouse = this;
    host.timer = this;
    host.signal = this;
    host.font = this;
    host.surfaceRenderer = this;
    Active() = this;
  }
  ~SceneServices() { Active() = nullptr; }

  static SceneServices*& Active() {
    static SceneServices* services = nullptr;
    return services;
  }

  int Destroy() override { return 0; }

  // _IAudioLayer, _IAudioRenderer, _IAudioBuffer: named layers that never play.
  int Open(uint32_t) override { return 0; }
  int Reserved(int32_t, int32_t) override { return -1; }
  int DeleteLayer(uint32_t id) override { return audioLayers_.erase(int32_t(id)) ? 0 : -1; }
  int SwapLayers(uint32_t, uint32_t) override { return -1; }
  int Update(int32_t) override { return 0; }
  int CreateLayer(int32_t id, _MEDIARESOURCE*, const char* name) override {
    audioLayers_[id] = name;
    return 0;
  }
  int GetStatusByResource(_MEDIARESOURCE*, AudioStatus*) override { return -1; }
  int GetStatusByName(const char* name, AudioStatus* out) override {
    for (const auto& [id, layer] : audioLayers_) {
      if (layer == name) {
        out->layerId = id;
        out->state = kAudioStopped;
        return 0;
      }
    }
    return -1;
  }
  int GetStatus(int32_t, AudioStatus*) override { return -1; }
  int SetMasterVolume(int32_t) override { return 0; }
  int SetMasterPan(int32_t) override { return 0; }
  int Command(int32_t, uint32_t command) override {
    audioCommands.push_back(command);
    return 0;
  }
  int GetState(int32_t id, int32_t* out) override {
    if (!audioLayers_.count(id)) return -1;
    *out = kAudioStopped;
    return 0;
  }
  int SetVolume(int32_t, int32_t) override { return 0; }
  int SetPan(int32_t, int32_t) override { return 0; }
  int SetSpeed(int32_t, int32_t) override { return 0; }
  int GetPosition(int32_t, uint32_t*) override { return -1; }
  int CreateBuffer(_MEDIARESOURCE** out) override {
    *out = reinterpret_cast<_MEDIARESOURCE*>(++buffers_);
    return 0;
  }
  int DeleteBuffer(_MEDIARESOURCE*) override { return 0; }

  // _IInput, _IMouse, _IKeyboard: each mouse read is one poll; `onPoll` runs
  // first with the number of frames pumped so far and sets what that poll
  // reports (released edges show in that poll only).
  int Reset() override { return 0; }
  int Enable(int) override { return 0; }
  int GetState(MouseState* out) override {
    if (!out) return 0;
    std::memset(released_, 0, sizeof released_);
    wheel = 0;
    if (onPoll) onPoll(video_.frames);
    const uint8_t left = uint8_t((leftHeld ? kKeyDown : 0) | released_[kInputLeftButton]);
    *out = MouseState{x, y, wheel, left, uint8_t(released_[kInputRightButton]), 0, 0};
    return 0;
  }
  int SetPosition(int newX, int newY) override {
    x = newX;
    y = newY;
    return 0;
  }
  int ClipCursor(int) override { return 0; }
  int HideCursor(int) override { return 0; }
  int GetKeys(KeyPair* pairs, uint32_t count) override {
    for (uint32_t slot = 0; slot < count && slot < uint32_t(kInputKeyCount); ++slot) {
      pairs[slot].state = uint8_t((held[slot] ? kKeyDown : 0) | (released_[slot] ? kKeyReleased : 0));
    }
    return 0;
  }
  // Released this poll: a key slot, kInputLeftButton or kInputRightButton.
  void Release(int code) { released_[code] = 1; }

  // _ITimer: the game clock follows the pumped frames.
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override {
    *out = uint32_t(video_.frames) * 1000 / 60;
    return 0;
  }
  int Sleep(uint32_t) override { return 0; }
  int GetRandom(uint32_t* out) override {
    *out = 0;
    return 0;
  }

  // _ISignal: the close request once at closeAtFrame; ending once the pump fails.
  int Raise(uint32_t index) override {
    raised.push_back(index);
    return 0;
  }
  int IsEnding() override { return video_.frames > video_.pumpFailsAfter ? 0 : -1; }
  int IsRaised() override { return -1; }
  int PollClose() override {
    if (video_.frames != closeAtFrame) return -1;
    closeAtFrame = -1;
    return 0;
  }

  // _IFont and _ISurfaceRenderer: text is accepted and drawn at once.
  int CreateFont(_IBaseFont** out) override {
    *out = reinterpret_cast<_IBaseFont*>(++fonts_);
    return 0;
  }
  int SetFontFace(_IBaseFont*, const char*) override { return 0; }
  int SetFontSize(_IBaseFont*, int) override { return 0; }
  int SetFontStyle(_IBaseFont*, uint32_t) override { return 0; }
  int GetFaceCount(int*) override { return -1; }
  int GetFaceName(int, const char**) override { return -1; }
  int SetIME(int, _IBaseFont*) override { return -1; }
  int GetIMEOpen(int*) override { return -1; }
  int SetIMEPosition(uint32_t, uint32_t) override { return -1; }
  int GetIMEInput(ImeInput*) override { return -1; }
  int IsDoubleByte(uint32_t) override { return 0; }
  int ToWideChar(const char*, wchar_t*) override { return -1; }
  int ReleaseFont(_IBaseFont*) override { return 0; }
  int Blit(_MEDIARESOURCE*, int32_t, int32_t, int32_t, int32_t, _MEDIARESOURCE*, int32_t, int32_t,
           int32_t) override {
    return 0;
  }
  int StretchBlit(_MEDIARESOURCE*, _MEDIARESOURCE*, int32_t, int32_t, float, float) override { return 0; }
  int DrawText(_MEDIARESOURCE*, const char* text, uint32_t, const SurfaceRect*, uint32_t flags) override {
    texts.push_back(text);
    textFlags.push_back(flags);
    return 0;
  }
  int TextControl(_MEDIARESOURCE*, int32_t operation, int32_t value) override {
    if (operation == 1) textSpeeds.push_back(value);
    return 0;
  }
  int GetTextPending(_MEDIARESOURCE*, int32_t* shown) override {
    *shown = 0;
    return 0;
  }

  std::function<void(int frame)> onPoll;
  bool held[kInputKeyCount] = {};
  bool leftHeld = false;  // the left button down at every poll while set
  int32_t x = 0, y = 0, wheel = 0;
  int closeAtFrame = -1;
  std::vector<uint32_t> raised;
  std::vector<uint32_t> audioCommands;  // every channel command word
  std::vector<std::string> texts;
  std::vector<uint32_t> textFlags;   // with each text
  std::vector<int32_t> textSpeeds;   // every typewriter speed set

 private:
  frameworktest::MemoryVideo& video_;
  std::map<int32_t, std::string> audioLayers_;
  uint8_t released_[kInputLeftButton + 1] = {};
  uintptr_t buffers_ = 0x1000;
  uintptr_t fonts_ = 0x2000;
};

// Every game command the loop runs, with the frames pumped before it.
class CommandLog final : public ScenarioTrace {
 public:
  CommandLog() { ActiveScenarioTrace() = this; }
  ~CommandLog() override { ActiveScenarioTrace() = nullptr; }
  void Frame() override {}
  void Command(const ScriptContext&, int32_t id) override {
    commands.push_back({id, frames ? *frames : 0});
  }
  void LoopStart() override {}

  const int* frames = nullptr;
  std::vector<std::pair<int32_t, int>> commands;  // id, frame
};

class ScenarioTest : public FrameworkTest {
 protected:
  ScenarioTest() {
    // Scripts and save files are found by the engine fixture's search.
    FrameworkHost& host = Framework();
    host.search = &search_;
    host.script = &script_;
    host.scriptRegister = &device_;
    host.scriptLog = &device_;
    host.scriptMemory = &device_;
    AllocateGameRecords();
    *Records().config = DefaultConfig();
    SetStartState(Records());
    Records().state->mainState = kMainStateScenario;
    log_.frames = &video_.frames;
  }
  ~ScenarioTest() override { FreeGameRecords(); }

  // Loads SOURCE as the main script of CONTEXT.
  void LoadMain(ScriptContext& context, const std::string& source) {
    AddScript("MAIN.MES", source);
    ASSERT_EQ(context.LoadFile("MAIN.MES"), 1);
  }

  // The frames at which command ID ran.
  std::vector<int> FramesOf(int32_t id) const {
    std::vector<int> frames;
    for (const auto& [command, frame] : log_.commands)
      if (command == id) frames.push_back(frame);
    return frames;
  }

  frameworktest::MemoryVideo video_;
  SceneServices services_{video_};
  CommandLog log_;
};

}  // namespace scenariotest
