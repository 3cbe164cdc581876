#pragma once
// The script variables the work simulation keeps its state in: integer
// registers and flags of the main script context. A register read that fails
// leaves its destination as it was; a flag read that fails gives 0.
#include <cstdint>

#include "game/screens/persistent_flag_sync.h"

class ScriptContext;

class WorkVariables : public GameFlags {
 public:
  virtual bool GetRegister(uint32_t index, int32_t* out) const = 0;
  virtual void SetRegister(uint32_t index, int32_t value) = 0;
};

// The variables of a script context.
class ContextWorkVariables : public WorkVariables {
 public:
  explicit ContextWorkVariables(ScriptContext& context) : context_(context) {}
  bool GetRegister(uint32_t index, int32_t* out) const override;
  void SetRegister(uint32_t index, int32_t value) override;
  int32_t Get(uint32_t flag) const override;
  void Set(uint32_t flag, int32_t value) override;

 private:
  ScriptContext& context_;
};
