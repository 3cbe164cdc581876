/*
 * Turns single trace lines into command and step records, and hands out the lines of a growing
 * trace by byte offset.
 */
#include "tests/support/trace_lines.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport {

bool ParseCommand(const std::string& line, TracedCommand* command) {
  if (line.rfind("C ", 0) != 0) return false;
  std::istringstream fields(line.substr(2));
  *command = TracedCommand{};
  fields >> command->id >> command->frame >> command->ms;
  for (std::string item; fields >> item;) {
    const size_t equals = item.find('=');
    command->registers[std::stoul(item.substr(1, equals - 1))] = std::stoi(item.substr(equals + 1));
  }
  return true;
}

bool ParseStep(const std::string& line, TracedStep* step) {
  if (line.rfind("S ", 0) != 0) return false;
  std::istringstream fields(line.substr(2));
  *step = TracedStep{};
  fields >> step->frame >> step->ms;
  // Drops the one space after the clock; getline then keeps inner spaces, as in "logo1 end".
  fields.get();
  std::getline(fields, step->name);
  return true;
}

std::vector<std::string> TraceTail::NewLines() {
  std::vector<std::string> lines;
  std::ifstream in(path_, std::ios::binary);
  // Without a file the seek fails and the offset stays, so a later call starts from the same
  // place.
  if (!in.seekg(std::streamoff(offset_))) return lines;
  const std::string added{std::istreambuf_iterator<char>(in), {}};
  size_t at = 0;
  for (size_t end; (end = added.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(added.substr(at, end - at));
  // Counts up to the last newline only: "F 1 16\nS 1 1" moves it by 7, and "S 1 1" is read again
  // once complete.
  offset_ += at;
  return lines;
}

}  // namespace testsupport
