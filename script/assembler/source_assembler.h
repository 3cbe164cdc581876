#pragma once
// Compiled scripts from a line-based source text, one statement a line.
// Texts are copied byte for byte, so a source meant for the game is written
// in Shift-JIS.
//
//   # comment
//   label NAME                     binds NAME here
//   command ARG...                 [125] game command
//   statement OPCODE ARG...        any statement; OPCODE a number or a name
//                                  (declare select if loop ifchain ifeach
//                                  return call freescript farreturn jump
//                                  definemacro macro freemacro clear)
//   expr TOKEN...                  [0x13] expression statement
//   begin | next | end             block chains: first block, next block, end
//   condition TOKEN...             [0x14] condition at the start of a block
//   goto NAME [TOKEN...]           with tokens: only when they are true
//   gosub NAME [TOKEN...]
//   message SLOT FLAG "line"...    numbered in the order written
//   stop                           end of script (byte 2)
//
// Arguments: 12 or 0x1F (shortest integer form), "text", r12 register,
// f12 flag, s12 string slot, ( TOKEN... ) expression.
// Expression tokens, postfix: the operands above and the operators
//   [] ++ -- ++pre --pre neg ~ ! * / % + - << >> < <= > >= == != & ^ | && ||
//   , = += -= *= /= %= <<= >>= &= ^= |=
// (',' discards the stack; '++' and '--' are the post forms).
#include <cstdint>
#include <string>
#include <vector>

struct SourceResult {
  std::vector<uint8_t> image;  // the .mes file, empty on an error
  std::string error;           // "line N: what", empty on success
};

SourceResult AssembleSource(const std::string& source);
