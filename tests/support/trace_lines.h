#pragma once
// The lines of the test game module's trace ("trace.log"): its game
// commands, and a reader that follows the file while the game writes it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct TracedCommand {
  int32_t id;
  uint32_t frame;
  uint32_t ms;
  std::map<uint32_t, int32_t> registers;
};

// Reads a trace LINE that is a game command ("C id frame ms rN=value ...")
// into COMMAND; false for any other line.
bool ParseCommand(const std::string& line, TracedCommand* command);

struct TracedStep {
  std::string name;
  uint32_t frame;
  uint32_t ms;
};

// Reads a trace LINE that is a named step ("S frame ms name") into STEP;
// false for any other line.
bool ParseStep(const std::string& line, TracedStep* step);

// Reads the trace in FOLDER (with its trailing separator) as it grows, from
// a kept offset: each call answers the whole lines added since the last one;
// a line the game is still writing waits for the next call.
class TraceTail {
 public:
  explicit TraceTail(const std::string& folder) : path_(folder + "trace.log") {}
  std::vector<std::string> NewLines();

 private:
  std::string path_;
  uint64_t offset_ = 0;
};

}  // namespace testsupport
