#include "game/scenario/scenario_trace.h"

ScenarioTrace*& ActiveScenarioTrace() {
  static ScenarioTrace* trace = nullptr;
  return trace;
}
