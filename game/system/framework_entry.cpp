/*
 * Runs the module's own entry and, when the process attaches, copies the host's service pointers
 * into the record that Framework() returns. Framework classes call through that record, so binding
 * has to precede their first use. Other reasons pass straight through to the module entry.
 */
#include "game/system/framework_entry.h"

#include "game/system/framework_host.h"
#include "plugin/module_entry.h"

namespace {

// The entries the framework uses from the host's service table.
void BindFramework(ServiceTable& table) {
  // A reference, so the assignments reach the shared record and not a copy.
  FrameworkHost& host = Framework();
  host.search = table.Search();
  host.timer = table.Timer();
  host.signal = table.Signal();
  host.mouse = table.Mouse();
  host.window = table.Window();
  host.script = table.Script();
  host.scriptRegister = table.ScriptRegister();
  host.scriptLog = table.ScriptLog();
  host.scriptMemory = table.ScriptExtendedMemory();
  host.file = table.File();
  host.resource = table.Resource();
  host.font = table.Font();
  host.surface = table.Surface();
  host.surfaceRenderer = table.SurfaceRenderer();
  host.surfaceAnimation = table.SurfaceAnimation();
  host.videoLayer = table.VideoLayer();
  host.videoRenderer = table.VideoRenderer();
  host.videoGroup = table.VideoGroup();
  host.videoCapture = table.VideoCapture();
  host.audioLayer = table.AudioLayer();
  host.audioRenderer = table.AudioRenderer();
  host.audioBuffer = table.AudioBuffer();
  host.movieBuffer = table.MovieBuffer();
  host.extend = table.Extend();
}

}  // namespace

BOOL FrameworkEntry(HINSTANCE module, DWORD reason) {
  // Runs before the binding because Host().services is read only afterwards. Its answer is
  // returned unchanged, whether or not services were there to bind.
  const BOOL answer = GameModuleEntry(module, reason);
  if (reason == DLL_PROCESS_ATTACH && Host().services) BindFramework(*Host().services);
  return answer;
}
