/*
 * Skips through the script up to the next command 4 and keeps only the picture name met on the
 * way.
 */
#include "game/screens/menu_script_steps.h"

#include <cstdint>
#include <cstring>

#include "game/system/script_context.h"

namespace {
constexpr int32_t kMenuCommand = 4;
constexpr int32_t kBustupCommand = 11;
constexpr uint32_t kPictureArgument = 2;
}  // namespace

int StepToMenuCommand(ScriptContext& context, char* picture, size_t size) {
  if (picture != nullptr && size > 0) picture[0] = '\0';
  for (;;) {
    int32_t command = 0;
    if (context.StepToCommand(&command) == 0) return 0;
    if (command == kMenuCommand) return 1;
    if (command != kBustupCommand || picture == nullptr || size == 0) continue;
    const char* name = nullptr;
    if (context.GetArgString(kPictureArgument, &name) == 0 || name == nullptr) continue;
    // A later command 11 overwrites an earlier name; strncpy adds no terminator to a name that
    // fills the buffer, hence the next line.
    std::strncpy(picture, name, size - 1);
    picture[size - 1] = '\0';
  }
}
