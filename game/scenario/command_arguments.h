#pragma once
// Reading a game command's arguments: an absent argument or one of another
// kind reads as 0 (integers) or null (texts).
#include <cstdint>

#include "game/system/script_context.h"

inline int32_t IntArgument(const ScriptContext& context, uint32_t index) {
  int32_t value = 0;
  context.GetArgInt(index, &value);
  return value;
}

// A string slot's text or a literal.
inline const char* TextArgument(const ScriptContext& context, uint32_t index) {
  const char* text = nullptr;
  context.GetArgString(index, &text);
  return text;
}
