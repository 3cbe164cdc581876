#pragma once
// An observer of the scenario runtime for test builds of the game module:
// told of every frame the runtime pumps, every game command it runs and every
// start of the scenario loop. The shipped module installs none.
#include <cstdint>

class ScriptContext;

class ScenarioTrace {
 public:
  virtual ~ScenarioTrace() = default;
  virtual void Frame() = 0;
  virtual void Command(const ScriptContext& context, int32_t id) = 0;
  virtual void LoopStart() = 0;
};

// Null unless a test build installed one.
ScenarioTrace*& ActiveScenarioTrace();
