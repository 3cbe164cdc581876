// Postfix expressions on an operand stack, with post-increments applied at
// the end of the expression in the order they were queued.
#include <iterator>
#include <string>

#include "script/core/code_bytes.h"
#include "script/core/shell.h"

namespace {

// Bounds both the operand stack and the table of queued steps. A full stack ends the evaluation
// with ErrStackFull.
constexpr uint32_t kStackCapacity = 1024;

// True for entries that name a place to write to. Immediates and literals fail this test, which is
// how RunOperator refuses to assign to, step or index a plain value.
bool IsVariable(const Operand& entry) {
  return entry.type == kOperandFlag || entry.type == kOperandRegister ||
         entry.type == kOperandString;
}

bool IsText(const Operand& entry) {
  return entry.type == kOperandString || entry.type == kOperandLiteral;
}

// Arithmetic of the binary operators, 32-bit with wrap-around; comparisons,
// right shifts, division and remainder unsigned.
uint32_t Arithmetic(Operator op, uint32_t a, uint32_t b) {
  // Comparisons and logical operators give 0 or 1. Since both sides are unsigned, -1 < 1 compares
  // 0xFFFFFFFF with 1 and gives 0. Shift counts use their low five bits, so a shift by 33 shifts
  // by 1, and a zero divisor gives 0 instead of a trap.
  switch (op) {
    case Operator::Multiply: return a * b;
    case Operator::Divide: return b == 0 ? 0 : a / b;
    case Operator::Remainder: return b == 0 ? 0 : a % b;
    case Operator::Add: return a + b;
    case Operator::Subtract: return a - b;
    case Operator::ShiftLeft: return a << (b & 31);
    case Operator::ShiftRight: return a >> (b & 31);
    case Operator::Less: return a < b;
    case Operator::LessEqual: return a <= b;
    case Operator::Greater: return a > b;
    case Operator::GreaterEqual: return a >= b;
    case Operator::Equal: return a == b;
    case Operator::NotEqual: return a != b;
    case Operator::And: return a & b;
    case Operator::Xor: return a ^ b;
    case Operator::Or: return a | b;
    case Operator::LogicalAnd: return a != 0 && b != 0;
    case Operator::LogicalOr: return a != 0 || b != 0;
    default: return 0;
  }
}

// The arithmetic operator behind each compound assignment AddAssign-OrAssign.
constexpr Operator kCompoundArithmetic[] = {
    Operator::Add,       Operator::Subtract,   Operator::Multiply, Operator::Divide,
    Operator::Remainder, Operator::ShiftLeft,  Operator::ShiftRight,
    Operator::And,       Operator::Xor,        Operator::Or};
// The table is indexed by the distance from AddAssign, so its order must follow the enum. This
// check catches a missing entry but not two entries that are swapped.
static_assert(std::size(kCompoundArithmetic) ==
              uint8_t(Operator::OrAssign) - uint8_t(Operator::AddAssign) + 1);

// The cast through int32_t sign-extends on a 64-bit build, so 0xFFFFFFFF is stored as -1.
Operand Immediate(uint32_t value) { return Operand{kOperandImmediate, intptr_t(int32_t(value))}; }

}  // namespace

// Holds a copy of the operand, because the stack entry it came from is replaced by the old value
// as soon as the step is queued.
struct PendingStep {
  int32_t delta;
  Operand variable;
};

struct PendingSteps {
  PendingStep steps[kStackCapacity];
  uint32_t count = 0;
};

// Values go through the variable readers and writers by the entry's type:
// odd types (register, literal) through the register's, even types (flag,
// string slot) through the flag's. A literal's index is its pointer, which
// the register reader refuses.
int SHELL::ReadOperandValue(const Operand& entry, int32_t* out) {
  // Immediates carry their value themselves, so they must be handled before the type's lowest bit
  // picks a reader.
  if (entry.type == kOperandImmediate) {
    *out = int32_t(entry.value);
    return 0;
  }
  if (entry.type & 1) return GetRegister(uint32_t(entry.value), out);
  return GetFlag(uint32_t(entry.value), out);
}

int SHELL::WriteOperandValue(const Operand& entry, int32_t value) {
  if (entry.type == kOperandImmediate) return ErrBadArgument;
  if (entry.type & 1) return SetRegister(uint32_t(entry.value), value);
  // Flags keep only zero or non-zero: subtracting 1 from a flag that reads 0 gives -1, which is
  // written as true.
  return SetFlag(uint32_t(entry.value), value != 0);
}

// Hands out a pointer without copying the text. A caller that changes the slot while it still
// needs the text must copy it first, as the join in RunOperator does.
int SHELL::ReadOperandText(const Operand& entry, const char** out) {
  if (entry.type == kOperandLiteral) {
    *out = reinterpret_cast<const char*>(entry.value);
    return 0;
  }
  if (entry.type != kOperandString) return ErrBadArgument;
  const uint32_t slot = uint32_t(entry.value);
  // Index can move a slot number past the last slot without a check, so the bound is tested here
  // before strings is accessed.
  if (slot >= kStringSlotCount) return ErrStringSlot;
  *out = strings[slot].empty() ? "" : strings[slot].text.data();
  return 0;
}

// The right operand of an assignment to a register or flag: a text gives its
// pointer (a register keeps it as it is; on a 64-bit build its low half).
int SHELL::AssignedValue(const Operand& entry, int32_t* out) {
  if (!IsText(entry)) return ReadOperandValue(entry, out);
  const char* text;
  if (int result = ReadOperandText(entry, &text)) return result;
  *out = int32_t(reinterpret_cast<intptr_t>(text));
  return 0;
}

// Works in place: a unary operator rewrites the top entry, a binary one leaves its result in the
// left entry and shortens the stack by one. After an error the stack may be half changed, so the
// evaluation has to be abandoned.
int SHELL::RunOperator(Operator op, Operand* stack, uint32_t* depth, PendingSteps* pending) {
  // Empties the whole stack, not just its top, so the next operand lands in stack[0], where the
  // result is taken from. It comes before the depth test because it is valid on an empty stack.
  if (op == Operator::Discard) {
    *depth = 0;
    return 0;
  }
  // This range test and the ones below rely on the order of the Operator enum.
  const bool unary = op >= Operator::PostIncrement && op <= Operator::Not;
  if (*depth < (unary ? 1u : 2u)) return ErrBadFile;

  if (unary) {
    Operand& top = stack[*depth - 1];
    if (op <= Operator::PreDecrement && !IsVariable(top)) return ErrBadArgument;
    int32_t value;
    if (int result = ReadOperandValue(top, &value)) return result;
    switch (op) {
      case Operator::PostIncrement:
      case Operator::PostDecrement:
        // Requests beyond the table's capacity are dropped.
        if (pending->count < kStackCapacity) {
          pending->steps[pending->count++] = {op == Operator::PostIncrement ? 1 : -1, top};
        }
        // The rest of the expression works with the old value. With register i at 5, i++ + i adds
        // 5 and 5 to give 10, and i becomes 6 only when the expression ends.
        top = Immediate(uint32_t(value));
        return 0;
      case Operator::PreIncrement:
        // The write happens at once and the entry stays a variable, so a later operator reads the
        // new value or can assign to it. The unsigned sum lets 0x7FFFFFFF wrap without signed
        // overflow.
        return WriteOperandValue(top, int32_t(uint32_t(value) + 1));
      case Operator::PreDecrement:
        return WriteOperandValue(top, int32_t(uint32_t(value) - 1));
      case Operator::Negate:
        top = Immediate(0u - uint32_t(value));
        return 0;
      case Operator::Complement:
        top = Immediate(~uint32_t(value));
        return 0;
      // Not is the only unary operator left at this point.
      default:
        top = Immediate(value == 0);
        return 0;
    }
  }

  // The left entry is a reference because results are stored through it; the right one is a copy,
  // and its place on the stack is given up next.
  Operand& left = stack[*depth - 2];
  const Operand right = stack[*depth - 1];
  --*depth;

  // Changes which variable the entry names and reads nothing from it: register 10 indexed by 5
  // becomes register 15. A negative offset works through wrap-around, so -1 gives register 9.
  if (op == Operator::Index) {
    if (!IsVariable(left)) return ErrBadArgument;
    int32_t offset;
    // A string slot used as an offset counts by its slot number; ReadOperandValue would take that
    // number for a flag index.
    if (right.type == kOperandString) {
      offset = int32_t(right.value);
    } else if (int result = ReadOperandValue(right, &offset)) {
      return result;
    }
    left.value = intptr_t(uint32_t(left.value) + uint32_t(offset));
    return 0;
  }

  // The left side alone selects text handling. A text on the left then needs a text on the right,
  // or ErrBadArgument results, while a number on the left takes the numeric path at the end.
  if ((op == Operator::Add || op == Operator::Equal || op == Operator::NotEqual) && IsText(left)) {
    const char* leftText;
    const char* rightText;
    if (int result = ReadOperandText(left, &leftText)) return result;
    if (int result = ReadOperandText(right, &rightText)) return result;
    if (op != Operator::Add) {
      const bool equal = host.CompareText(leftText, rightText) == 0;
      // The outer comparison turns the result round for NotEqual: two different texts give false
      // == false, which is 1.
      left = Immediate(equal == (op == Operator::Equal));
      return 0;
    }
    // Either text may live in the slot that the join sets.
    const std::string leftCopy = leftText;
    const std::string rightCopy = rightText;
    const uint32_t slot = AllocTempString();
    if (int result = SetString(slot, leftCopy.c_str(), 0)) return result;
    if (int result = AppendString(slot, rightCopy.c_str())) return result;
    // The result is an ordinary string operand, so a further Add can take it as its left side.
    left = Operand{kOperandString, intptr_t(slot)};
    return 0;
  }

  // A successful assignment leaves the target itself on the stack, which makes chains work: in a =
  // b = 3 the inner assignment leaves b, and the outer one reads 3 from it.
  if (op >= Operator::Assign) {
    if (!IsVariable(left)) return ErrBadArgument;
    const bool textTarget = left.type == kOperandString;
    if (textTarget && (op == Operator::Assign || op == Operator::AddAssign)) {
      const char* text;
      // A string target accepts only a text for these two operators; a number gives
      // ErrBadArgument.
      if (int result = ReadOperandText(right, &text)) return result;
      const uint32_t slot = uint32_t(left.value);
      if (op == Operator::AddAssign) return AppendString(slot, text);
      if (text[0] == 0) return FreeString(slot);
      return SetString(slot, text, 0);
    }
    // Assign and add-assign take a text's pointer; the other compound
    // assignments read every operand through the variable readers.
    int32_t value;
    const bool plain = op == Operator::Assign || op == Operator::AddAssign;
    if (int result = plain ? AssignedValue(right, &value) : ReadOperandValue(right, &value)) {
      return result;
    }
    if (op != Operator::Assign) {
      int32_t current;
      if (int result = ReadOperandValue(left, &current)) return result;
      // SubtractAssign is one past AddAssign and so picks entry 1, Subtract. The target's current
      // value is the left side: 7 with -= 2 gives 5.
      const Operator arithmetic = kCompoundArithmetic[uint8_t(op) - uint8_t(Operator::AddAssign)];
      value = int32_t(Arithmetic(arithmetic, uint32_t(current), uint32_t(value)));
    }
    return WriteOperandValue(left, value);
  }

  // Both sides have been evaluated by now, so LogicalAnd and LogicalOr never skip the assignments
  // or steps of their right side.
  int32_t a, b;
  if (int result = ReadOperandValue(left, &a)) return result;
  if (int result = ReadOperandValue(right, &b)) return result;
  left = Immediate(Arithmetic(op, uint32_t(a), uint32_t(b)));
  return 0;
}

// Expects pc at the opening byte and moves it past the end byte only on success. Any other opening
// byte gives 0 with a zero result and pc unchanged, so callers that need an expression must check
// the byte themselves. Variables already written stay written when a later step fails.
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
        // The byte is zero-extended: 0xFF pushes 255. A negative number needs the 32-bit form or
        // Negate.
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
        // The type is computed from the byte, 0xE6 to 2, 0xE7 to 3 and 0xE8 to 4, so the matching
        // kOperand constants must keep these numbers. The variable is not read yet: in i + (i = 3)
        // both sides give 3, because i is read when Add runs.
        entry = Operand{int32_t(byte) - 228, intptr_t(value)};
        cursor += 3;
      }
      ++depth;
      pushed = true;
    } else if (IsOperatorByte(byte)) {
      ++cursor;
      if (int status = RunOperator(Operator(byte), stack, &depth, &pending)) return status;
    } else {
      return ErrBadFile;
    }
  }
  // An expression without operands, or one that leaves nothing for its
  // value, is malformed code; a statement's value is not used.
  if (!pushed || (depth == 0 && opener != kExpressionStatement)) return ErrBadFile;

  // Each step reads its variable again, so two i++ add 2, and i = i++ with i at 5 first stores 5
  // and then ends at 6.
  for (uint32_t i = 0; i < pending.count; ++i) {
    const PendingStep& step = pending.steps[i];
    int32_t value;
    if (int status = ReadOperandValue(step.variable, &value)) return status;
    if (int status = WriteOperandValue(step.variable, int32_t(uint32_t(value) + uint32_t(step.delta)))) {
      return status;
    }
  }
  pc = cursor + 1;
  // The pushed test guarantees that stack[0] was written, and after a Discard it still holds its
  // last entry. Values left above it are ignored.
  lastExpressionType = stack[0].type;
  *result = opener == kExpressionStatement ? Immediate(0) : stack[0];
  return 0;
}
