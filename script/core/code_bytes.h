#pragma once
// Bytes with a fixed meaning in compiled script code: statement, marker,
// operand and operator codes. The interpreter, the script writers, the
// listing and the tests all take them from here.
#include <cstdint>

inline constexpr uint8_t kEndOfScript = 2;
// Block markers: a chain's first block, a following block, the chain's end.
inline constexpr uint8_t kChainStart = 3;
inline constexpr uint8_t kBlockNext = 4;
inline constexpr uint8_t kChainEnd = 5;
inline constexpr uint8_t kExpressionEnd = 0x01;
inline constexpr uint8_t kTextLine = 0x11;
inline constexpr uint8_t kExpressionStatement = 0x13;
inline constexpr uint8_t kCondition = 0x14;
inline constexpr uint8_t kExpressionArgument = 0xE1;
inline constexpr uint8_t kInt8Operand = 0xE2;
inline constexpr uint8_t kInt16Operand = 0xE3;
inline constexpr uint8_t kInt32Operand = 0xE4;  // also the length word of a block
inline constexpr uint8_t kTextOperand = 0xE5;
inline constexpr uint8_t kFlagOperand = 0xE6;
inline constexpr uint8_t kRegisterOperand = 0xE7;
inline constexpr uint8_t kStringOperand = 0xE8;
// A block's head: its marker, 0xE4 and the u32 length.
inline constexpr uint32_t kBlockHeadBytes = 6;

// Statement bytes that take arguments.
inline constexpr uint8_t kFirstOpcode = 21;
inline constexpr uint8_t kLastOpcode = 126;
inline constexpr bool IsOpcodeByte(uint8_t byte) { return byte >= kFirstOpcode && byte <= kLastOpcode; }

// The statements that have a handler.
enum class Opcode : uint8_t {
  Declare = 28,
  Select = 34,
  If = 35,
  Loop = 36,
  IfChain = 37,
  IfEach = 38,
  Goto = 39,
  Gosub = 40,
  Return = 41,
  Call = 42,
  FreeScript = 43,
  FarReturn = 44,
  Jump = 45,
  DefineMacro = 46,
  Macro = 47,
  FreeMacro = 48,
  Clear = 60,
  Message = 124,
  Command = 125,
};

// Expression operators, 0xB0 to 0xD5 in this order.
enum class Operator : uint8_t {
  Index = 0xB0,
  PostIncrement, PostDecrement, PreIncrement, PreDecrement,
  Negate, Complement, Not,
  Multiply, Divide, Remainder, Add, Subtract, ShiftLeft, ShiftRight,
  Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
  And, Xor, Or, LogicalAnd, LogicalOr,
  Discard,
  Assign, AddAssign, SubtractAssign, MultiplyAssign, DivideAssign, RemainderAssign,
  ShiftLeftAssign, ShiftRightAssign, AndAssign, XorAssign, OrAssign,
};
static_assert(uint8_t(Operator::OrAssign) == 0xD5);
inline constexpr uint8_t kOperatorCount = uint8_t(Operator::OrAssign) - uint8_t(Operator::Index) + 1;
inline constexpr bool IsOperatorByte(uint8_t byte) {
  return byte >= uint8_t(Operator::Index) && byte <= uint8_t(Operator::OrAssign);
}
