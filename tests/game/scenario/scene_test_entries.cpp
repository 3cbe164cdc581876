// What the game module's Windows glue answers in the game: the input record
// reads the fixture's input device, and debugger output goes nowhere.
#include "game/system/debug_output.h"
#include "game/system/input_state.h"
#include "tests/game/scenario/scene_fixture.h"

InputEntries InputStateEntries() {
  scenariotest::SceneServices* services = scenariotest::SceneServices::Active();
  return {services, services, services};
}

void WriteDebugOutput(const char*) {}
