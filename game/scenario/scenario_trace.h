#pragma once
// An observer of the scenario runtime for test builds of the game module:
// told of every frame the runtime pumps, every game command it runs and every
// start of the scenario loop, and of the title phase's steps; a test build
// may also steer the title phase and the picks. The shipped module installs
// none.
#include <cstdint>

class ScriptContext;

class ScenarioTrace {
 public:
  virtual ~ScenarioTrace() = default;
  virtual void Frame() = 0;
  virtual void Command(const ScriptContext& context, int32_t id) = 0;
  virtual void LoopStart() = 0;
  // True when the scenario loop is to pick the first choice or chip by
  // itself as soon as one waits.
  virtual bool PicksFirst() { return false; }

  // A step of the logos, the title or the save and load list by name
  // ("logo1", "logo1 end", "logo2", "title", "attract", "attract end",
  // "save list", "load list", "list end").
  virtual void Step(const char* name) {}
  // True when the logo sequence is to be passed over as if it had run.
  virtual bool PassesLogos() { return false; }
  // Asked once a visit: the title button pressed on its first frame, 0 to
  // leave the title to the player.
  virtual int32_t TitleButton() { return 0; }
  // True when the title phase runs the developer start menu in place of the
  // title screen.
  virtual bool RunsDebugMenu() { return false; }
  // The idle time before the title's attract movie, given the game's own.
  virtual uint32_t TitleIdleLimit(uint32_t limitMs) { return limitMs; }
  // Asked at each waiting message: true opens the save and load list there
  // in save mode.
  virtual bool OpensSaveList() { return false; }
};

// Null unless a test build installed one.
ScenarioTrace*& ActiveScenarioTrace();

// Tells the installed trace, if any, of the step NAME.
void TraceStep(const char* name);
