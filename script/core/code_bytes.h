#pragma once
// Bytes with a fixed meaning in compiled script code, shared by the
// interpreter and the script writers.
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
