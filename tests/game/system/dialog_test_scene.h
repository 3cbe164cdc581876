#pragma once
// What the dialogs run over in tests: the in-memory video and recording
// audio services, a font and text renderer that keep what was drawn, a timer
// and a signal that record, an input device that plays a list of polls, the
// game records and a main context, and a scene over them that records its
// farewells.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "game/screens/game_records.h"
#include "game/system/dialog_scene.h"
#include "game/system/script_context.h"
#include "tests/game/system/framework_fixture.h"
#include "tests/game/system/memory_video.h"
#include "tests/game/system/recording_audio.h"

namespace dialogtest {

// One Poll of the input record: the mouse and the buttons and keys released
// since the poll before (virtual keys).
struct PolledInput {
  int32_t x = 0, y = 0;
  bool leftReleased = false, rightReleased = false;
  std::vector<uint8_t> keysReleased;
};

class ScriptedInput;
// The device InputStateEntries() answers: the one alive.
inline ScriptedInput* scriptedInput = nullptr;

class ScriptedInput final : public _IInput, public _IMouse, public _IKeyboard {
 public:
  ScriptedInput() { scriptedInput = this; }
  ~ScriptedInput() { scriptedInput = nullptr; }
  int Destroy() override { return 0; }
  int Reset() override { return 0; }
  int Enable(int) override { return 0; }
  // Each poll takes the next entry; past the list the mouse stays and
  // nothing is released.
  int GetState(MouseState* out) override {
    PolledInput next{current_.x, current_.y, false, false, {}};
    if (!polls.empty()) {
      next = polls.front();
      polls.pop_front();
    }
    current_ = next;
    ++pollCount;
    *out = MouseState{next.x, next.y, 0, uint8_t(next.leftReleased ? kKeyReleased : 0),
                      uint8_t(next.rightReleased ? kKeyReleased : 0), 0, 0};
    return 0;
  }
  int SetPosition(int, int) override { return 0; }
  int ClipCursor(int) override { return 0; }
  int HideCursor(int) override { return 0; }
  int GetKeys(KeyPair* pairs, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) {
      pairs[i].state = 0;
      for (uint8_t key : current_.keysReleased) {
        if (pairs[i].key == key) pairs[i].state = kKeyReleased;
      }
    }
    return 0;
  }

  std::deque<PolledInput> polls;
  int pollCount = 0;

 private:
  PolledInput current_;
};

// Fonts are tokens; text is kept by surface.
class KeptText final : public _IFont, public _ISurfaceRenderer {
 public:
  int Destroy() override { return 0; }
  int CreateFont(_IBaseFont** out) override {
    *out = reinterpret_cast<_IBaseFont*>(&fontToken_);
    return 0;
  }
  int SetFontFace(_IBaseFont*, const char*) override { return 0; }
  int SetFontSize(_IBaseFont*, int size) override {
    fontSizes.push_back(size);
    return 0;
  }
  int SetFontStyle(_IBaseFont*, uint32_t) override { return 0; }
  int GetFaceCount(int*) override { return -1; }
  int GetFaceName(int, const char**) override { return -1; }
  int SetIME(int, _IBaseFont*) override { return -1; }
  int GetIMEOpen(int*) override { return -1; }
  int SetIMEPosition(uint32_t, uint32_t) override { return -1; }
  int GetIMEInput(ImeInput*) override { return -1; }
  int IsDoubleByte(uint32_t) override { return 0; }
  int ToWideChar(const char*, wchar_t*) override { return 0; }
  int ReleaseFont(_IBaseFont*) override { return 0; }

  int Blit(_MEDIARESOURCE*, int32_t, int32_t, int32_t, int32_t, _MEDIARESOURCE*, int32_t, int32_t,
           int32_t) override {
    return -1;
  }
  int StretchBlit(_MEDIARESOURCE*, _MEDIARESOURCE*, int32_t, int32_t, float, float) override { return -1; }
  int DrawText(_MEDIARESOURCE*, const char* text, uint32_t colour, const SurfaceRect*, uint32_t) override {
    texts.push_back(text);
    colours.push_back(colour);
    return 0;
  }
  int TextControl(_MEDIARESOURCE*, int32_t operation, int32_t value) override {
    if (operation == 3) shadowColours.push_back(uint32_t(value));
    return 0;
  }
  int GetTextPending(_MEDIARESOURCE*, int32_t*) override { return 0; }

  std::vector<std::string> texts;
  std::vector<uint32_t> colours, shadowColours;
  std::vector<int> fontSizes;

 private:
  int fontToken_ = 0;
};

class RecordingTimer final : public _ITimer {
 public:
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime*) override { return -1; }
  int GetClock(uint32_t* out) override {
    *out = 0;
    return 0;
  }
  int Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    return 0;
  }
  int GetRandom(uint32_t* out) override {
    *out = random;
    return 0;
  }
  std::vector<uint32_t> sleeps;
  uint32_t random = 0;
};

class RecordingSignal final : public _ISignal {
 public:
  int Raise(uint32_t index) override {
    raised.push_back(index);
    return 0;
  }
  int IsEnding() override { return 1; }
  int IsRaised() override { return 1; }
  // Answers 0 (a close request) at the polls whose numbers are listed.
  int PollClose() override { return closeAt.count(++polls) ? 0 : 1; }
  std::vector<uint32_t> raised;
  std::set<int> closeAt;
  int polls = 0;
};

class TestScene final : public DialogScene {
 public:
  _INPUTSTATE& Input() override { return input_; }
  _AUDIOCHANNEL& SystemVoice() override { return voice_; }
  void StepSoundFades() override { ++fadeSteps; }
  int PlayFarewell(ScriptContext&, const char* voice) override {
    farewells.push_back(voice);
    return 1;
  }
  int fadeSteps = 0;
  std::vector<std::string> farewells;

 private:
  _INPUTSTATE input_;
  _AUDIOCHANNEL voice_{1000, "MM_SYSTEMSE"};
};

// Screen points over the buttons of the quit and question boxes and the
// notice's OK, and one over neither.
inline constexpr int32_t kOverYes[2] = {190 + 63 + 69, 206 + 75 + 12};
inline constexpr int32_t kOverNo[2] = {190 + 219 + 69, 206 + 75 + 12};
inline constexpr int32_t kOverOk[2] = {190 + 141 + 69, 206 + 75 + 12};
inline constexpr int32_t kOverNothing[2] = {100, 100};

inline constexpr uint8_t kEnterKey = 13, kEscKey = 27, kF12Key = 123;

inline PolledInput LeftAt(const int32_t at[2]) { return {at[0], at[1], true, false, {}}; }
inline PolledInput KeyAt(const int32_t at[2], uint8_t key) { return {at[0], at[1], false, false, {key}}; }
inline PolledInput RightAt(const int32_t at[2]) { return {at[0], at[1], false, true, {}}; }
inline PolledInput At(const int32_t at[2]) { return {at[0], at[1], false, false, {}}; }

class DialogTest : public FrameworkTest {
 protected:
  DialogTest() {
    FrameworkHost& host = Framework();
    host.font = &text_;
    host.surfaceRenderer = &text_;
    host.timer = &timer_;
    host.signal = &signal_;
    AllocateGameRecords();
    Records().state->mainState = kMainStateTitle;
    Records().config->voiceVolume = 70;
    AddPictures();
  }
  ~DialogTest() override { FreeGameRecords(); }

  // The box's pictures; the sheet's cells are coloured 0xFF00CCRR by column
  // C and row R, so that a frame pixel tells which cell was drawn there.
  void AddPictures() {
    video_.pictures["fr_co001.MCG"] = Flat(420, 106, 0xFF808080);
    video_.pictures["fr_co004.MCG"] = Flat(420, 106, 0xFF404040);
    video_.pictures["fr_co002.MCG"] = Flat(396, 94, 0xFF2040C0);
    frameworktest::MemoryPicture sheet = Flat(552, 48, 0);
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 552; ++x) sheet.pixels[size_t(y) * 552 + x] = 0xFF000000 | (x / 138) << 8 | (y / 24);
    }
    video_.pictures["fr_co003.MCG"] = sheet;
    frameworktest::MemoryPicture map = Flat(294, 24, 0xFF000000);
    for (int32_t y = 0; y < 24; ++y) {
      for (int32_t x = 0; x < 138; ++x) {
        map.pixels[size_t(y) * 294 + x] = 0xFFFF0000;        // region 1
        map.pixels[size_t(y) * 294 + 156 + x] = 0xFFFFFF00;  // region 2
      }
    }
    video_.pictures["chk_clm.MCG"] = map;
  }

  static frameworktest::MemoryPicture Flat(int32_t width, int32_t height, uint32_t pixel) {
    return {width, height, std::vector<uint32_t>(size_t(width) * height, pixel)};
  }

  // A file the pictures' search also finds (voices, scripts); the loads of
  // voices show among the media requests.
  void AddFound(const std::string& name) { video_.pictures[name] = Flat(1, 1, 0); }

  // The cell shown at a point of a layer's surface: column * 256 + row.
  int CellAt(const char* layer, int32_t x, int32_t y) {
    LayerInfo info{};
    if (video_.GetLayerInfoByName(layer, &info) != 0) return -1;
    return int(video_.PixelAt(info.shown, x, y) & 0xFFFF);
  }

  bool Requested(const std::string& name) const {
    for (const std::string& request : video_.requests) {
      if (request == name) return true;
    }
    return false;
  }

  frameworktest::RecordingAudio audio_;
  frameworktest::MemoryVideo video_;
  ScriptedInput input_;
  KeptText text_;
  RecordingTimer timer_;
  RecordingSignal signal_;
  ScriptContext context_;
  TestScene scene_;
};

}  // namespace dialogtest
