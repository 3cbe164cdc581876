// Cutting the code into statements and decoding statement arguments.
#include "script/core/code_bytes.h"
#include "script/core/shell.h"

namespace {

// Both markers, 4 and 5, also fall into the range of StartsArgument(), so loops must test for them
// separately.
bool IsMarker(uint8_t byte) { return byte == kBlockNext || byte == kChainEnd; }
bool StartsArgument(uint8_t byte) { return (byte >= 4 && byte <= 15) || byte >= 127; }

int32_t ArgTypeOfOperand(int32_t operandType) {
  switch (operandType) {
    case kOperandFlag: return kArgFlag;
    case kOperandRegister: return kArgRegister;
    case kOperandString: return kArgString;
    case kOperandLiteral: return kArgLiteral;
    default: return kArgInteger;
  }
}

}  // namespace

// Reads one statement at pc into arguments and moves pc past it. lastArgument is the index of the
// last record, and is 0 for one argument as well as for none.
int SHELL::ParseArguments() {
  // A set resume skips parsing once, so pc and the arguments of the previous call stay in force.
  if (resume != 0) {
    resume = 0;
    return 0;
  }
  if (codeBase == nullptr) return ErrNoScript;
  statementStart = pc;
  uint8_t statement;
  if (!CodeByte(pc, &statement)) return ErrBadFile;
  if (statement == kEndOfScript) return StopEndOfScript;
  // Other bytes return 0 with pc and the arguments unchanged.
  if (!IsOpcodeByte(statement) && !IsMarker(statement)) return 0;

  arguments[0] = StatementArg{};
  arguments[1] = StatementArg{};
  lastArgument = 0;
  // A marker has no opcode before it, so the loop must see the marker itself at offset 0.
  uint32_t offset = IsOpcodeByte(statement) ? 1 : 0;
  uint8_t byte;
  while (CodeByte(pc + offset, &byte) && StartsArgument(byte)) {
    if (IsMarker(byte)) {
      if (offset == 0) {
        arguments[lastArgument].type = byte == kBlockNext ? kArgBlockNext : kArgBlockEnd;
      } else {
        // With an opcode at 20, an 8-bit integer at 21 and a marker at 23, offset is 3 and pc
        // becomes 23.
        pc += offset;  // the marker begins the next statement
      }
      return 0;
    }
    if (int result = ParseArgument(&offset, &arguments[lastArgument])) return result;
    if (CodeByte(pc + offset, &byte) && StartsArgument(byte) && !IsMarker(byte)) {
      ++lastArgument;
      // One cleared record is kept behind the last argument, so at most kArgumentCapacity - 1
      // arguments fit.
      if (lastArgument + 1 >= kArgumentCapacity) return ErrStackFull;
      arguments[lastArgument] = StatementArg{};
      arguments[lastArgument + 1] = StatementArg{};
    }
  }
  pc += offset;
  return 0;
}

int SHELL::ParseArgument(uint32_t* offset, StatementArg* record) {
  const uint32_t at = pc + *offset;
  uint8_t kind = 0;
  CodeByte(at, &kind);
  uint32_t value;
  switch (kind) {
    // The 8- and 16-bit forms are zero-extended and only the 32-bit form is signed: 0xFF gives
    // 255, 0xFFFFFFFF gives -1.
    case kInt8Operand: {
      uint8_t small;
      if (!CodeByte(at + 1, &small)) return ErrBadFile;
      *record = {kArgInteger, intptr_t(small)};
      *offset += 2;
      return 0;
    }
    case kInt16Operand:
      if (!CodeWord16(at + 1, &value)) return ErrBadFile;
      *record = {kArgInteger, intptr_t(value)};
      *offset += 3;
      return 0;
    case kInt32Operand:
      if (!CodeWord32(at + 1, &value)) return ErrBadFile;
      *record = {kArgInteger, intptr_t(int32_t(value))};
      *offset += 5;
      return 0;
    // The record keeps the text's address, not a copy. nul is a code offset, so pc is subtracted
    // to get back to a statement offset.
    case kTextOperand: {
      const char* text;
      uint32_t nul;
      if (!CodeText(at + 1, &text, &nul)) return ErrBadFile;
      *record = {kArgLiteral, reinterpret_cast<intptr_t>(text)};
      *offset = nul + 1 - pc;
      return 0;
    }
    case kFlagOperand:
    case kRegisterOperand:
    case kStringOperand:
      if (!CodeWord16(at + 1, &value)) return ErrBadFile;
      *record = {kind == kFlagOperand ? kArgFlag : kind == kRegisterOperand ? kArgRegister : kArgString,
                 intptr_t(value)};
      *offset += 3;
      return 0;
    case kExpressionArgument: {
      const uint32_t statementPc = pc;
      // EvaluateExpression() reads at pc and advances it, so pc is lent to it and restored before
      // the status test; a failure leaves pc at the statement.
      pc = at;
      Operand result;
      const int status = EvaluateExpression(&result);
      const uint32_t end = pc;
      pc = statementPc;
      if (status != 0) return status;
      *record = {ArgTypeOfOperand(result.type), result.value};
      *offset = end - pc;
      return 0;
    }
    default:
      // An argument byte without a parser.
      return ErrBadFile;
  }
}
