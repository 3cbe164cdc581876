/*
 * Keeps the single trace pointer, null at first, and forwards step names.
 */
#include "game/scenario/scenario_trace.h"

ScenarioTrace*& ActiveScenarioTrace() {
  static ScenarioTrace* trace = nullptr;
  return trace;
}

void TraceStep(const char* name) {
  if (ScenarioTrace* trace = ActiveScenarioTrace()) trace->Step(name);
}
