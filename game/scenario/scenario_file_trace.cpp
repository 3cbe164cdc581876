/*
 * Observes and steers a scenario run from environment variables that are read once, when the trace
 * is constructed. Frame, Command and Step each append a line to the log and flush it; Command and
 * Step can then also save a screenshot. Command counts the messages and OpensSaveList compares
 * that count with its target, so the loop must report a command before it asks about the list.
 * When the log can't be opened, the steering answers still work.
 */
#include "game/scenario/scenario_file_trace.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/scenario/scenario_trace.h"
#include "game/screens/game_records.h"
#include "game/system/framework_host.h"
#include "game/system/game_surfaces.h"
#include "game/system/script_context.h"
#include "plugin/script.h"

namespace {

std::string Variable(const char* name) {
  char value[256] = {};
  // On a value that doesn't fit, the call returns the size it needs, which is at least the
  // buffer's size. Up to 255 characters are therefore used, and a longer value counts as unset.
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length && length < sizeof value ? value : "";
}

// The comma-separated numbers of a variable.
std::vector<uint32_t> Numbers(const std::string& list) {
  std::vector<uint32_t> numbers;
  for (size_t at = 0; at < list.size();) {
    // strtoul stops at the comma by itself. For "1,6" it reads 1 at offset 0, finds the comma at
    // 1, reads 6 at offset 2 and ends; text that isn't a number gives 0.
    numbers.push_back(uint32_t(std::strtoul(list.c_str() + at, nullptr, 10)));
    const size_t comma = list.find(',', at);
    at = comma == std::string::npos ? list.size() : comma + 1;
  }
  return numbers;
}

// Without KELVOSYS_TITLE the first visit starts a game and the next one
// leaves it.
constexpr char kDefaultTitleButtons[] = "1,6";
// The skip state that skips every message.
constexpr int32_t kSkipAll = 2;
constexpr int32_t kMessageCommand = 0;

class FileTrace final : public ScenarioTrace {
 public:
  FileTrace() : log_(std::fopen("trace.log", "wb")) {
    registers_ = Numbers(Variable("KELVOSYS_TRACE_REGISTERS"));
    auto_ = Variable("KELVOSYS_AUTO");
    skips_ = Variable("KELVOSYS_SKIP") == "1";
    picks_ = Variable("KELVOSYS_PICK") == "1";
    captureCommands_ = Numbers(Variable("KELVOSYS_CAPTURE_COMMAND"));
    captureStep_ = Variable("KELVOSYS_CAPTURE_STEP");
    runsLogos_ = Variable("KELVOSYS_LOGOS") == "1";
    runsDebugMenu_ = Variable("KELVOSYS_DEBUG_MENU") == "1";
    const std::string buttons = Variable("KELVOSYS_TITLE");
    // The default keeps this list from being empty, which TitleButton relies on when it subtracts
    // 1 from its size.
    titleButtons_ = Numbers(buttons.empty() ? kDefaultTitleButtons : buttons);
    const std::string idle = Variable("KELVOSYS_IDLE_MS");
    idleLimit_ = idle.empty() ? 0 : uint32_t(std::strtoul(idle.c_str(), nullptr, 10));
    saveListMessage_ = uint32_t(std::strtoul(Variable("KELVOSYS_SAVE_LIST").c_str(), nullptr, 10));
  }

  void Frame() override {
    ++frame_;
    // Skipping holds through whatever stops it (the opening movie does).
    if (skips_ && Records().message) Records().message->skipState = kSkipAll;
    if (log_) std::fprintf(log_, "F %u %u\n", frame_, Clock());
    Flush();
  }

  void Command(const ScriptContext& context, int32_t id) override {
    // Counted before the log check so that the save list still opens at its message without a log.
    if (id == kMessageCommand) ++messages_;
    if (!log_) return;
    std::fprintf(log_, "C %d %u %u", id, frame_, Clock());
    for (uint32_t r : registers_) {
      int32_t value = 0;
      context.GetInt(kScriptRegister, r, &value);
      std::fprintf(log_, " r%u=%d", r, value);
    }
    std::fputc('\n', log_);
    Flush();
    // The loop reports a command before running it, so the picture shows the screen as the command
    // found it.
    if (std::find(captureCommands_.begin(), captureCommands_.end(), uint32_t(id)) != captureCommands_.end()) {
      Capture();
    }
  }

  void LoopStart() override {
    if (auto_.empty()) return;
    Records().message->autoMode = 1;
    Records().config->autoSpeed = std::atoi(auto_.c_str());
  }

  bool PicksFirst() override { return picks_; }

  void Step(const char* name) override {
    if (log_) std::fprintf(log_, "S %u %u %s\n", frame_, Clock(), name);
    Flush();
    if (captureStep_ == name) Capture();
  }

  bool PassesLogos() override { return !runsLogos_; }

  bool RunsDebugMenu() override { return runsDebugMenu_; }

  int32_t TitleButton() override {
    // With "1,6" the visits answer 1, 6, 6 and so on: the index stops at the last entry while the
    // counter keeps growing.
    const size_t visit = std::min(titleVisits_++, titleButtons_.size() - 1);
    return int32_t(titleButtons_[visit]);
  }

  uint32_t TitleIdleLimit(uint32_t limitMs) override { return idleLimit_ ? idleLimit_ : limitMs; }

  // KELVOSYS_SAVE_LIST=N opens the list once, at the Nth message of the run.
  bool OpensSaveList() override {
    if (!saveListMessage_ || messages_ != saveListMessage_) return false;
    // Zero turns the request off, so later questions at the same waiting message answer false.
    saveListMessage_ = 0;
    return true;
  }

 private:
  static uint32_t Clock() {
    uint32_t ms = 0;
    if (Framework().timer) Framework().timer->GetClock(&ms);
    return ms;
  }
  // The last presented frame into "captureNN.bmp", numbered from 0.
  void Capture() {
    _FILESURFACE shot(800, 600);
    char name[32];
    std::snprintf(name, sizeof name, "capture%02u.bmp", captures_++);
    if (shot.CaptureScreen(1)) shot.SaveBmp(name);
  }
  void Flush() {
    if (log_) std::fflush(log_);
  }

  FILE* log_;
  std::vector<uint32_t> registers_;
  std::string auto_;
  bool skips_ = false;
  bool picks_ = false;
  uint32_t frame_ = 0;
  std::vector<uint32_t> captureCommands_;
  uint32_t captures_ = 0;
  std::string captureStep_;
  bool runsLogos_ = false;
  bool runsDebugMenu_ = false;
  std::vector<uint32_t> titleButtons_;
  size_t titleVisits_ = 0;
  uint32_t idleLimit_ = 0;
  uint32_t saveListMessage_ = 0;
  uint32_t messages_ = 0;
};

}  // namespace

void InstallFileTrace() {
  // Built on the first call, which is when the variables are read and the log is opened; static
  // storage keeps the installed pointer valid after the return.
  static FileTrace trace;
  ActiveScenarioTrace() = &trace;
}
