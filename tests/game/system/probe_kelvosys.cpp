// A test build of the game module: the framework as shipped, with a Main that
// the variable KELVOSYS_PROBE steers: "exception" throws ExceptionClass,
// "int" throws 7, "commands" logs every game command's arguments to
// "commands.log", "backlog" keeps a message log and saves it as a slot,
// "quit" answers the quit confirmation (quit_probe.h), "pixels" checks the
// framework over the real devices (framework_probe.h); otherwise the main
// context steps "SYSINIT.MES" to its end.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/system/exception_class.h"
#include "game/system/framework_entry.h"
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

}  // namespace

extern "C" __declspec(dllexport) int Main() {
  const std::string mode = Mode();
  if (mode == "exception") throw ExceptionClass("probe misuse", ".\\source\\system\\Probe", __LINE__);
  if (mode == "int") throw 7;
  if (mode == "commands") return RunMainContext(&LogArguments);
  if (mode == "backlog") return RunMainContext(&KeepBacklog);
  if (mode == "quit") return ProbeQuitConfirmation();
  if (mode == "pixels") return ProbeFrameworkPixels();
  return RunMainContext(nullptr);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) { return FrameworkEntry(module, reason); }
