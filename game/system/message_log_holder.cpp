/*
 * Turns the framework's log and state services, which answer 0 on success, into 1-or-0 answers for
 * the backlog of one script context. Calls go through the handle taken at construction, so the
 * context must stay open while this object is in use. The entries live behind that handle; the
 * object itself keeps just the extra record that goes out with the next append.
 */
#include "game/system/message_log_holder.h"

#include "game/system/framework_host.h"
#include "game/system/script_context.h"

namespace {

// A game slot with its message backlog.
constexpr uint32_t kSlotChunksWithLog = kChunkMaskRegisters | kChunkMaskFlags | kChunkMaskStrings |
                                        kChunkMaskExecution | kChunkMaskLog;

int Succeeded(int answer) { return answer == 0 ? 1 : 0; }

}  // namespace

_BACKLOG::_BACKLOG(const ScriptContext& context, uint32_t capacity)
    : handle_(context.GetHandle()), capacity_(capacity) {
  Framework().scriptLog->SetLogCapacity(handle_, capacity_);
}

int _BACKLOG::AddEntry(const char* text) {
  if (!text) return 0;
  return Succeeded(Framework().scriptLog->AddLogEntry(handle_, text, extra_, kBacklogExtraBytes));
}

int _BACKLOG::GetEntry(uint32_t back, char** text, void** extra, uint32_t* extraBytes) const {
  uint32_t bytes = 0;
  // The size lands in a local first, so a caller may leave extraBytes null.
  const int answer = Succeeded(Framework().scriptLog->GetLogEntry(handle_, back, text, extra, &bytes));
  if (extraBytes) *extraBytes = bytes;
  return answer;
}

int _BACKLOG::GetCount(uint32_t* out) const { return Succeeded(Framework().scriptLog->GetLogCount(handle_, out)); }

int _BACKLOG::Clear() { return Succeeded(Framework().scriptLog->ClearLog(handle_)); }

int _BACKLOG::Load(const char* name) {
  if (!name) return 0;
  return Succeeded(Framework().script->LoadState(handle_, name, kChunkMaskLog));
}

int _BACKLOG::Save(const char* name) const {
  if (!name) return 0;
  return Succeeded(Framework().script->SaveState(handle_, name, kSlotChunksWithLog));
}
