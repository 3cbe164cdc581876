#pragma once
// The script variables the work simulation keeps its state in: integer
// registers and flags of the main script context. A read that fails leaves
// its destination as it was.
#include <cstdint>

class ScriptContext;

class WorkVariables {
 public:
  virtual ~WorkVariables() = default;
  virtual bool GetRegister(uint32_t index, int32_t* out) const = 0;
  virtual void SetRegister(uint32_t index, int32_t value) = 0;
  virtual bool GetFlag(uint32_t index, int32_t* out) const = 0;
  virtual void SetFlag(uint32_t index, int32_t value) = 0;
};

// The variables of a script context.
class ContextWorkVariables : public WorkVariables {
 public:
  explicit ContextWorkVariables(ScriptContext& context) : context_(context) {}
  bool GetRegister(uint32_t index, int32_t* out) const override;
  void SetRegister(uint32_t index, int32_t value) override;
  bool GetFlag(uint32_t index, int32_t* out) const override;
  void SetFlag(uint32_t index, int32_t value) override;

 private:
  ScriptContext& context_;
};
