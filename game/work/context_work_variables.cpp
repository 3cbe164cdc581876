/*
 * Passes the work code's register and flag accesses on to the script context, choosing the
 * variable kind for each.
 */
#include "game/system/script_context.h"
#include "game/work/work_variables.h"

bool ContextWorkVariables::GetRegister(uint32_t index, int32_t* out) const {
  return context_.GetInt(kScriptRegister, index, out) == 1;
}

void ContextWorkVariables::SetRegister(uint32_t index, int32_t value) {
  context_.SetInt(kScriptRegister, index, value);
}

int32_t ContextWorkVariables::Get(uint32_t flag) const {
  // The call's result is not checked, so a read that writes nothing yields 0.
  int32_t value = 0;
  context_.GetInt(kScriptFlag, flag, &value);
  return value;
}

void ContextWorkVariables::Set(uint32_t flag, int32_t value) { context_.SetInt(kScriptFlag, flag, value); }
