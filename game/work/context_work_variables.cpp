#include "game/system/script_context.h"
#include "game/work/work_variables.h"

bool ContextWorkVariables::GetRegister(uint32_t index, int32_t* out) const {
  return context_.GetInt(kScriptRegister, index, out) == 1;
}

void ContextWorkVariables::SetRegister(uint32_t index, int32_t value) {
  context_.SetInt(kScriptRegister, index, value);
}

bool ContextWorkVariables::GetFlag(uint32_t index, int32_t* out) const {
  return context_.GetInt(kScriptFlag, index, out) == 1;
}

void ContextWorkVariables::SetFlag(uint32_t index, int32_t value) {
  context_.SetInt(kScriptFlag, index, value);
}
