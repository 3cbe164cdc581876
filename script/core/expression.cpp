// Postfix expressions on an operand stack, with post-increments applied at
// the end of the expression in the order they were queued.
#include <cstring>
#include <string>

#include "script/core/code_bytes.h"
#include "script/core/shell.h"

namespace {

constexpr uint32_t kStackCapacity = 1024;

enum ExpressionByte : uint8_t {
  kOpIndex = 0xB0,
  kOpPostIncrement = 0xB1,
  kOpPostDecrement = 0xB2,
  kOpPreIncrement = 0xB3,
  kOpPreDecrement = 0xB4,
  kOpNegate = 0xB5,
  kOpComplement = 0xB6,
  kOpNot = 0xB7,
  kOpMultiply = 0xB8,
  kOpDivide = 0xB9,
  kOpRemainder = 0xBA,
  kOpAdd = 0xBB,
  kOpSubtract = 0xBC,
  kOpShiftLeft = 0xBD,
  kOpShiftRight = 0xBE,
  kOpLess = 0xBF,
  kOpLessEqual = 0xC0,
  kOpGreater = 0xC1,
  kOpGreaterEqual = 0xC2,
  kOpEqual = 0xC3,
  kOpNotEqual = 0xC4,
  kOpAnd = 0xC5,
  kOpXor = 0xC6,
  kOpOr = 0xC7,
  kOpLogicalAnd = 0xC8,
  kOpLogicalOr = 0xC9,
  kOpDiscard = 0xCA,
  kOpAssign = 0xCB,
  kOpAddAssign = 0xCC,
  kOpOrAssign = 0xD5,
};

bool IsVariable(const Operand& entry) {
  return entry.type == kOperandFlag || entry.type == kOperandRegister ||
         entry.type == kOperandString;
}

bool IsNumericVariable(const Operand& entry) {
  return entry.type == kOperandFlag || entry.type == kOperandRegister;
}

bool IsText(const Operand& entry) {
  return entry.type == kOperandString || entry.type == kOperandLiteral;
}

// Arithmetic of the binary operators, 32-bit with wrap-around; comparisons,
// right shifts, division and remainder unsigned.
uint32_t Arithmetic(uint8_t op, uint32_t a, uint32_t b) {
  switch (op) {
    case kOpMultiply: return a * b;
    case kOpDivide: return b == 0 ? 0 : a / b;
    case kOpRemainder: return b == 0 ? 0 : a % b;
    case kOpAdd: return a + b;
    case kOpSubtract: return a - b;
    case kOpShiftLeft: return a << (b & 31);
    case kOpShiftRight: return a >> (b & 31);
    case kOpLess: return a < b;
    case kOpLessEqual: return a <= b;
    case kOpGreater: return a > b;
    case kOpGreaterEqual: return a >= b;
    case kOpEqual: return a == b;
    case kOpNotEqual: return a != b;
    case kOpAnd: return a & b;
    case kOpXor: return a ^ b;
    case kOpOr: return a | b;
    case kOpLogicalAnd: return a != 0 && b != 0;
    case kOpLogicalOr: return a != 0 || b != 0;
    default: return 0;
  }
}

// The arithmetic operator behind each compound assignment 0xCC-0xD5.
constexpr uint8_t kCompoundArithmetic[] = {kOpAdd,   kOpSubtract,   kOpMultiply, kOpDivide,
                                           kOpRemainder, kOpShiftLeft, kOpShiftRight,
                                           kOpAnd,   kOpXor,        kOpOr};

Operand Immediate(uint32_t value) { return Operand{kOperandImmediate, intptr_t(int32_t(value))}; }

}  // namespace

struct PendingStep {
  int32_t delta;
  Operand variable;
};

struct PendingSteps {
  PendingStep steps[kStackCapacity];
  uint32_t count = 0;
};

int SHELL::ReadOperandValue(const Operand& entry, int32_t* out) {
  switch (entry.type) {
    case kOperandImmediate:
      *out = int32_t(entry.value);
      return 0;
    case kOperandRegister:
      return GetRegister(uint32_t(entry.value), out);
    case kOperandFlag:
      return GetFlag(uint32_t(entry.value), out);
    default:
      // A text has no numeric value.
      return ErrBadArgument;
  }
}

int SHELL::WriteOperandValue(const Operand& entry, int32_t value) {
  if (entry.type == kOperandRegister) return SetRegister(uint32_t(entry.value), value);
  if (entry.type == kOperandFlag) return SetFlag(uint32_t(entry.value), value != 0);
  return ErrBadArgument;
}

int SHELL::ReadOperandText(const Operand& entry, const char** out) {
  if (entry.type == kOperandLiteral) {
    *out = reinterpret_cast<const char*>(entry.value);
    return 0;
  }
  if (entry.type != kOperandString) return ErrBadArgument;
  const uint32_t slot = uint32_t(entry.value);
  if (slot >= kStringSlotCount) return ErrStringSlot;
  *out = strings[slot].empty() ? "" : strings[slot].text.data();
  return 0;
}

int SHELL::RunOperator(uint8_t op, Operand* stack, uint32_t* depth, PendingSteps* pending) {
  if (op == kOpDiscard) {
    *depth = 0;
    return 0;
  }
  const bool unary = op >= kOpPostIncrement && op <= kOpNot;
  if (*depth < (unary ? 1u : 2u)) return ErrBadFile;

  if (unary) {
    Operand& top = stack[*depth - 1];
    if (op <= kOpPreDecrement && !IsNumericVariable(top)) return ErrBadArgument;
    int32_t value;
    if (int result = ReadOperandValue(top, &value)) return result;
    switch (op) {
      case kOpPostIncrement:
      case kOpPostDecrement:
        // Requests beyond the table's capacity are dropped.
        if (pending->count < kStackCapacity) {
          pending->steps[pending->count++] = {op == kOpPostIncrement ? 1 : -1, top};
        }
        top = Immediate(uint32_t(value));
        return 0;
      case kOpPreIncrement:
        return WriteOperandValue(top, int32_t(uint32_t(value) + 1));
      case kOpPreDecrement:
        return WriteOperandValue(top, int32_t(uint32_t(value) - 1));
      case kOpNegate:
        top = Immediate(0u - uint32_t(value));
        return 0;
      case kOpComplement:
        top = Immediate(~uint32_t(value));
        return 0;
      default:
        top = Immediate(value == 0);
        return 0;
    }
  }

  Operand& left = stack[*depth - 2];
  const Operand right = stack[*depth - 1];
  --*depth;

  if (op == kOpIndex) {
    if (!IsVariable(left)) return ErrBadArgument;
    int32_t offset;
    if (right.type == kOperandString) {
      offset = int32_t(right.value);
    } else if (int result = ReadOperandValue(right, &offset)) {
      return result;
    }
    left.value = intptr_t(uint32_t(left.value) + uint32_t(offset));
    return 0;
  }

  if ((op == kOpAdd || op == kOpEqual || op == kOpNotEqual) && IsText(left)) {
    const char* leftText;
    const char* rightText;
    if (int result = ReadOperandText(left, &leftText)) return result;
    if (int result = ReadOperandText(right, &rightText)) return result;
    if (op != kOpAdd) {
      const bool equal = std::strcmp(leftText, rightText) == 0;
      left = Immediate(equal == (op == kOpEqual));
      return 0;
    }
    // Either text may live in the slot that the join overwrites.
    const std::string joined = std::string(leftText) + rightText;
    const uint32_t slot = AllocTempString();
    if (int result = SetString(slot, joined.c_str(), 0)) return result;
    left = Operand{kOperandString, intptr_t(slot)};
    return 0;
  }

  if (op >= kOpAssign) {
    if (!IsVariable(left)) return ErrBadArgument;
    if (left.type == kOperandString) {
      if (op != kOpAssign && op != kOpAddAssign) return ErrBadArgument;
      const char* text;
      if (int result = ReadOperandText(right, &text)) return result;
      const uint32_t slot = uint32_t(left.value);
      if (op == kOpAddAssign) return AppendString(slot, text);
      if (text[0] == 0) return FreeString(slot);
      return SetString(slot, text, 0);
    }
    int32_t value;
    if (int result = ReadOperandValue(right, &value)) return result;
    if (op != kOpAssign) {
      int32_t current;
      if (int result = ReadOperandValue(left, &current)) return result;
      value = int32_t(Arithmetic(kCompoundArithmetic[op - kOpAddAssign], uint32_t(current),
                                 uint32_t(value)));
    }
    return WriteOperandValue(left, value);
  }

  int32_t a, b;
  if (int result = ReadOperandValue(left, &a)) return result;
  if (int result = ReadOperandValue(right, &b)) return result;
  left = Immediate(Arithmetic(op, uint32_t(a), uint32_t(b)));
  return 0;
}

int SHELL::EvaluateExpression(Operand* result) {
  *result = Immediate(0);
  uint8_t opener;
  if (!CodeByte(pc, &opener)) return ErrBadFile;
  if (opener != kExpressionArgument && opener != kExpressionStatement && opener != kCondition) {
    return 0;
  }
  Operand stack[kStackCapacity];
  PendingSteps pending;
  uint32_t depth = 0;
  bool pushed = false;
  uint32_t cursor = pc + 1;
  for (;;) {
    uint8_t byte;
    if (!CodeByte(cursor, &byte)) return ErrBadFile;
    if (byte == kExpressionEnd) break;
    if (byte >= kInt8Operand && byte <= kStringOperand) {
      if (depth == kStackCapacity) return ErrStackFull;
      Operand& entry = stack[depth];
      uint32_t value;
      if (byte == kInt8Operand) {
        uint8_t small;
        if (!CodeByte(cursor + 1, &small)) return ErrBadFile;
        entry = Immediate(small);
        cursor += 2;
      } else if (byte == kInt16Operand) {
        if (!CodeWord16(cursor + 1, &value)) return ErrBadFile;
        entry = Immediate(value);
        cursor += 3;
      } else if (byte == kInt32Operand) {
        if (!CodeWord32(cursor + 1, &value)) return ErrBadFile;
        entry = Immediate(value);
        cursor += 5;
      } else if (byte == kTextOperand) {
        const char* text;
        uint32_t nul;
        if (!CodeText(cursor + 1, &text, &nul)) return ErrBadFile;
        entry = Operand{kOperandLiteral, reinterpret_cast<intptr_t>(text)};
        cursor = nul + 1;
      } else {
        if (!CodeWord16(cursor + 1, &value)) return ErrBadFile;
        entry = Operand{int32_t(byte) - 228, intptr_t(value)};
        cursor += 3;
      }
      ++depth;
      pushed = true;
    } else if (byte >= kOpIndex && byte <= kOpOrAssign) {
      ++cursor;
      if (int status = RunOperator(byte, stack, &depth, &pending)) return status;
    } else {
      return ErrBadFile;
    }
  }
  // An expression without operands, or one that leaves nothing for its
  // value, is malformed code; a statement's value is not used.
  if (!pushed || (depth == 0 && opener != kExpressionStatement)) return ErrBadFile;

  for (uint32_t i = 0; i < pending.count; ++i) {
    const PendingStep& step = pending.steps[i];
    int32_t value;
    if (int status = ReadOperandValue(step.variable, &value)) return status;
    if (int status = WriteOperandValue(step.variable, int32_t(uint32_t(value) + uint32_t(step.delta)))) {
      return status;
    }
  }
  pc = cursor + 1;
  lastExpressionType = stack[0].type;
  *result = opener == kExpressionStatement ? Immediate(0) : stack[0];
  return 0;
}
