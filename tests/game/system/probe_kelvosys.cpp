// A test build of the game module: the framework as shipped, with a Main that
// the variable KELVOSYS_PROBE steers: "exception" throws ExceptionClass,
// "int" throws 7, "commands" logs every game command's arguments to
// "commands.log", "backlog" keeps a message log and saves it as a slot,
// "quit" answers the quit confirmation (quit_probe.h), "pixels" checks the
// framework over the real devices (framework_probe.h), "crossdraw",
// "crossdraw801" and "maskrun" run the screen effect's cross draw and mask
// run; otherwise the main context steps "SYSINIT.MES" to its end.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/system/adv_effect.h"
#include "game/system/exception_class.h"
#include "game/system/framework_entry.h"
#include "game/system/framework_host.h"
#include "game/system/message_log_holder.h"
#include "game/system/script_context.h"
#include "tests/game/system/framework_probe.h"
#include "tests/game/system/quit_probe.h"

namespace {

using CommandHandler = void (*)(ScriptContext& context, int32_t command);

// The main context (with the player's read-text history) steps "SYSINIT.MES",
// when it is found, to its end, then saves the history and closes.
int RunMainContext(CommandHandler onCommand) {
  ScriptContext* context = new ScriptContext(ContextRole::Main);
  if (context->LoadFile("SYSINIT.MES")) {
    for (int32_t command = 0; context->StepToCommand(&command); command = 0)
      if (onCommand) onCommand(*context, command);
  }
  context->Close();
  delete context;
  return 0;
}

std::string Mode() {
  char mode[32] = {};
  GetEnvironmentVariableA("KELVOSYS_PROBE", mode, sizeof mode);
  return mode;
}

// Per command: "command ID", then for indexes 0 to 8 what GetArgInt and
// GetArgString answer ("i N ok value", "s N ok text"), out starting at -1 and "-".
void LogArguments(ScriptContext& context, int32_t command) {
  FILE* log = std::fopen("commands.log", "ab");
  if (!log) return;
  std::fprintf(log, "command %d\n", command);
  for (uint32_t index = 0; index <= 8; ++index) {
    int32_t value = -1;
    const int intAnswer = context.GetArgInt(index, &value);
    const char* text = "-";
    const int stringAnswer = context.GetArgString(index, &text);
    std::fprintf(log, "i %u %d %d\ns %u %d %s\n", index, intAnswer, value, index, stringAnswer, text);
  }
  std::fclose(log);
}

// Command 1 (text, number) adds a message whose extra record holds the
// number in its first and last words; command 2 saves slot 1 with the log.
void KeepBacklog(ScriptContext& context, int32_t command) {
  static _BACKLOG* log = new _BACKLOG(context, 100);
  if (command == 1) {
    const char* text = nullptr;
    int32_t number = 0;
    context.GetArgString(2, &text);
    context.GetArgInt(3, &number);
    std::memcpy(log->Extra(), &number, 4);
    std::memcpy(log->Extra() + kBacklogExtraBytes - 4, &number, 4);
    log->AddEntry(text);
  } else if (command == 2) {
    log->Save("save01");
  }
}

// Saves LAYER's picture as composed by the screen capture into NAME.bmp,
// through the effect's own full-screen layer.
void SaveComposed(_ADV_EFFECT& effect, _FILELAYER& layer, const char* name) {
  SelectLayerForCapture(&layer, 0);
  effect.Capture();
  effect.Layer().GetSurface().SaveBmp(name);
}

// The host's timer, saving the drawn layer at the pause after step 40.
class MidDrawTimer final : public _ITimer {
 public:
  MidDrawTimer(_ITimer& host, _ADV_EFFECT& effect, _FILELAYER& drawn) : host_(host), effect_(effect), drawn_(drawn) {}
  int Destroy() override { return 0; }
  int GetLocalTime(LocalTime* out) override { return host_.GetLocalTime(out); }
  int GetClock(uint32_t* out) override { return host_.GetClock(out); }
  int Sleep(uint32_t ms) override {
    if (++pauses_ == 40) SaveComposed(effect_, drawn_, "cross_mid");
    return host_.Sleep(ms);
  }
  int GetRandom(uint32_t* out) override { return host_.GetRandom(out); }

 private:
  _ITimer& host_;
  _ADV_EFFECT& effect_;
  _FILELAYER& drawn_;
  int pauses_ = 0;
};

// Black 800 x 600 drawn over by white, 8 steps a frame with 1 ms pauses
// (saved after step 40 and at the end), then red over rows 100-199 at
// 3 steps a frame; the answers go to "crossdraw.log".
int CrossDrawScreens() {
  _ADV_EFFECT effect(60, "effect");
  _FILELAYER drawn(800, 600, 10, "drawn");
  _FILELAYER source(800, 600, 11, "source");
  for (_FILELAYER* layer : {&drawn, &source}) layer->GetSurface().SetAlphaAll(1);
  drawn.GetSurface().Fill(0x000000);
  source.GetSurface().Fill(0xFFFFFF);
  source.Show(0);

  _ITimer* hostTimer = Framework().timer;
  MidDrawTimer timer(*hostTimer, effect, drawn);
  Framework().timer = &timer;
  const int first = _ADV_EFFECT::CrossDraw(&drawn, 0, 0, 800, 600, &source, 0, 0, 1, 8);
  Framework().timer = hostTimer;
  SaveComposed(effect, drawn, "cross_end");

  source.GetSurface().Fill(0xFF0000);
  const int second = _ADV_EFFECT::CrossDraw(&drawn, 0, 100, 800, 100, &source, 0, 0, 0, 3);
  SaveComposed(effect, drawn, "cross_second");
  if (FILE* log = std::fopen("crossdraw.log", "wb")) {
    std::fprintf(log, "%d %d\n", first, second);
    std::fclose(log);
  }
  return 0;
}

bool Frames(int count) {
  for (int i = 0; i < count; ++i)
    if (Framework().videoLayer->Update(0) != 0) return false;
  return true;
}

// White captured into the effect's layer over black, vanishing at speed 4;
// the answers of LoadMask, SetSpeed and Run go to "maskrun.log".
int MaskRunScreens() {
  _FILELAYER drawn(800, 600, 10, "drawn");
  drawn.GetSurface().SetAlphaAll(1);
  drawn.GetSurface().Fill(0xFFFFFF);
  _ADV_EFFECT effect(60, "effect");
  Frames(3);
  SelectLayerForCapture(&drawn, 0);
  effect.Capture();
  drawn.GetSurface().Fill(0x000000);
  effect.Layer().Show(1);
  const int loaded = effect.LoadMask("ramp");
  const int speed = effect.SetSpeed(4);
  Frames(3);

  const int run = effect.Run(nullptr, 0);
  Frames(3);
  _FILESURFACE frame(800, 600);
  frame.CaptureScreen(kCaptureLastFrame);
  frame.SaveBmp("mask_end");
  if (FILE* log = std::fopen("maskrun.log", "wb")) {
    std::fprintf(log, "%d %d %d\n", loaded, speed, run);
    std::fclose(log);
  }
  return 0;
}

// The window and the screen the effect modes draw on.
void OpenScreen() {
  Framework().window->Show(800, 600);
  Framework().videoLayer->Open(1);
}

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  const std::string mode = Mode();
  if (mode == "exception") throw ExceptionClass("probe misuse", ".\\source\\system\\Probe", __LINE__);
  if (mode == "int") throw 7;
  if (mode == "commands") return RunMainContext(&LogArguments);
  if (mode == "backlog") return RunMainContext(&KeepBacklog);
  if (mode == "quit") return ProbeQuitConfirmation();
  if (mode == "pixels") return ProbeFrameworkPixels();
  if (mode == "crossdraw" || mode == "maskrun") OpenScreen();
  if (mode == "crossdraw") return CrossDrawScreens();
  if (mode == "maskrun") return MaskRunScreens();
  if (mode == "crossdraw801") {
    _FILELAYER drawn(801, 600, 10, "drawn");
    return _ADV_EFFECT::CrossDraw(&drawn, 0, 0, 801, 600, &drawn, 0, 0, 0, 8);
  }
  return RunMainContext(nullptr);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return FrameworkEntry(module, reason); }
