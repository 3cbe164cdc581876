#include "game/system/main_context_run.h"

#include <new>

#include "game/system/script_context.h"

int RunMainContext(CommandHandler onCommand) {
  // A failed allocation leaves the context absent; there is then nothing to run.
  ScriptContext* context = new (std::nothrow) ScriptContext(ContextRole::Main);
  if (!context) return 0;
  if (context->LoadFile("SYSINIT.MES")) {
    for (int32_t command = 0; context->StepToCommand(&command); command = 0)
      if (onCommand) onCommand(*context, command);
  }
  context->Close();
  delete context;
  return 0;
}
