// Statement handlers. Each answers 0 to go on, StopGameCommand, or a code
// that stops the step.
#include <new>

#include "script/core/code_bytes.h"
#include "script/core/shell.h"

namespace {

constexpr uint32_t kJumpTargetBytes = 5;

using Handler = int (SHELL::*)();

// Block handlers are entered when their statement opens and again, through EndBlock, when a block
// ends; a marker in arguments[0] tells them it is the end.
bool IsBlockMarkerArg(const StatementArg& arg) {
  return arg.type == kArgBlockNext || arg.type == kArgBlockEnd;
}

}  // namespace

int SHELL::Dispatch(uint8_t statement) {
  struct Entry {
    uint8_t statement;
    Handler handler;
  };
  static constexpr Entry kHandlers[] = {
      {kBlockNext, &SHELL::EndBlock},
      {kChainEnd, &SHELL::EndBlock},
      {kExpressionStatement, &SHELL::OpExpression},
      {kCondition, &SHELL::OpExpression},
      {uint8_t(Opcode::Declare), &SHELL::OpDeclare},
      {uint8_t(Opcode::Select), &SHELL::OpSelect},
      {uint8_t(Opcode::If), &SHELL::OpIf},
      {uint8_t(Opcode::Loop), &SHELL::OpLoop},
      {uint8_t(Opcode::IfChain), &SHELL::OpIfChain},
      {uint8_t(Opcode::IfEach), &SHELL::OpIfEach},
      {uint8_t(Opcode::Goto), &SHELL::OpGoto},
      {uint8_t(Opcode::Gosub), &SHELL::OpGosub},
      {uint8_t(Opcode::Return), &SHELL::OpReturn},
      {uint8_t(Opcode::Call), &SHELL::OpCall},
      {uint8_t(Opcode::FreeScript), &SHELL::OpFreeScript},
      {uint8_t(Opcode::FarReturn), &SHELL::OpFarReturn},
      {uint8_t(Opcode::Jump), &SHELL::OpJump},
      {uint8_t(Opcode::DefineMacro), &SHELL::OpDefineMacro},
      {uint8_t(Opcode::Macro), &SHELL::OpMacro},
      {uint8_t(Opcode::FreeMacro), &SHELL::OpFreeMacro},
      {uint8_t(Opcode::Clear), &SHELL::OpClear},
      {uint8_t(Opcode::Message), &SHELL::OpMessage},
      {uint8_t(Opcode::Command), &SHELL::OpCommand},
  };
  for (const Entry& entry : kHandlers) {
    if (entry.statement == statement) return (this->*entry.handler)();
  }
  // A statement byte without a handler.
  return ErrBadFile;
}

int SHELL::EndBlock() {
  // Markers end the block of the innermost frame; with none open the
  // marker belongs to no block.
  if (frameDepth == 0) return ErrBadFile;
  switch (frames[frameDepth - 1].kind) {
    case kFrameSelect: return OpSelect();
    case kFrameIf: return OpIf();
    case kFrameLoop: return OpLoop();
    case kFrameIfChain: return OpIfChain();
    case kFrameIfEach: return OpIfEach();
    case kFrameMacro: return OpMacro();
    default: return ErrBadArgument;  // a call frame has no block to end
  }
}

// Text, block markers and an absent argument answer ErrBadArgument, so handlers need no test of
// their own for a missing number.
int SHELL::NumericArg(uint32_t index, int32_t* out) const {
  const StatementArg& arg = arguments[index];
  switch (arg.type) {
    case kArgRegister: return GetRegister(uint32_t(arg.value), out);
    case kArgFlag: return GetFlag(uint32_t(arg.value), out);
    case kArgInteger:
      *out = int32_t(arg.value);
      return 0;
    default: return ErrBadArgument;
  }
}

// For a literal the pointer leads straight into the script's code, so it is good only as long as
// that code stays loaded.
int SHELL::TextArg(uint32_t index, const char** out) const {
  const StatementArg& arg = arguments[index];
  if (arg.type == kArgLiteral) {
    *out = reinterpret_cast<const char*>(arg.value);
    return 0;
  }
  if (arg.type == kArgString) return GetString(uint32_t(arg.value), out);
  return ErrBadArgument;
}

int SHELL::OpExpression() {
  Operand result;
  return EvaluateExpression(&result);
}

// The first argument counts flags, the second registers. A first argument that is not an integer
// stands for 1024, and so does a second one unless it is absent. Old values are not carried over.
int SHELL::OpDeclare() {
  if (arguments[1].type == kArgNone) return ErrBadArgument;
  auto count = [&](const StatementArg& arg) {
    return arg.type == kArgInteger ? uint32_t(arg.value) : kDefaultVariableCount;
  };
  const uint32_t newFlags = count(arguments[0]);
  const uint32_t newRegisters = count(arguments[1]);
  // Sizes that do not fit in 32 bits are refused.
  if (newFlags > UINT32_MAX - 7 || newRegisters > UINT32_MAX / sizeof(int32_t)) {
    return ErrBadArgument;
  }
  // Both vectors are built before either is moved in, so running out of memory leaves the old
  // variables and counts as they were. Ten flags take (10 + 7) / 8 = 2 bytes.
  try {
    std::vector<uint8_t> flagBits((size_t(newFlags) + 7) / 8);
    std::vector<int32_t> registerValues(newRegisters);
    flags = std::move(flagBits);
    registers = std::move(registerValues);
  } catch (const std::bad_alloc&) {
    return ErrBadArgument;
  }
  flagCount = newFlags;
  registerCount = newRegisters;
  return 0;
}

// The frame was pushed with the chain's start as its return point, so after the pop pc stands
// there and SkipChain can leave the whole chain.
int SHELL::SelectBlockEnd(int32_t kind) {
  if (int result = PopFrame(kind, nullptr)) return result;
  return SkipChain(pc);
}

// The number says how many blocks to skip: 0 runs the first block, 2 the third. When the chain
// ends before that, execution goes on behind it and no frame is opened.
int SHELL::OpSelect() {
  if (IsBlockMarkerArg(arguments[0])) return SelectBlockEnd(kFrameSelect);
  int32_t n;
  if (int result = NumericArg(0, &n)) return result;
  const uint32_t chain = pc;
  uint32_t position;
  bool ended;
  if (int result = SkipBlocks(chain, uint32_t(n), &position, &ended)) return result;
  if (ended) {
    pc = position;
    return 0;
  }
  if (int result = PushFrame(kFrameSelect, chain, nullptr)) return result;
  pc = position + kBlockHeadBytes;
  return 0;
}

int SHELL::OpIf() {
  if (IsBlockMarkerArg(arguments[0])) return SelectBlockEnd(kFrameIf);
  int32_t value;
  if (int result = NumericArg(0, &value)) return result;
  const uint32_t chain = pc;
  uint32_t position;
  bool ended;
  // Zero skips no block and other values skip one, so 5 and -1 pick the same block.
  if (int result = SkipBlocks(chain, value != 0 ? 1 : 0, &position, &ended)) return result;
  if (ended) {
    pc = position;
    return 0;
  }
  if (int result = PushFrame(kFrameIf, chain, nullptr)) return result;
  pc = position + kBlockHeadBytes;
  return 0;
}

// extra[0] is 0 for an uncounted loop. With a count of 3 the counter register starts at 0 and the
// end marker sets it to 1, 2 and then 3; at 3 the chain is left, so the body has run three times.
int SHELL::OpLoop() {
  int32_t extra[3];
  if (IsBlockMarkerArg(arguments[0])) {
    if (arguments[0].type != kArgBlockEnd) return ErrBadArgument;
    if (int result = PopFrame(kFrameLoop, extra)) return result;
    const uint32_t marker = pc;
    const uint32_t count = uint32_t(extra[0]);
    if (count != 0) {
      const uint32_t pass = uint32_t(extra[1]) + 1;
      if (extra[2] >= 0) {
        if (int result = SetRegister(uint32_t(extra[2]), int32_t(pass))) return result;
      }
      if (pass == count) return SkipChain(marker);
      extra[1] = int32_t(pass);
      if (int result = PushFrame(kFrameLoop, marker, extra)) return result;
      pc = marker + kBlockHeadBytes;
      return 0;
    }
    if (int result = PushFrame(kFrameLoop, marker, extra)) return result;
  } else {
    const uint32_t marker = pc;
    extra[0] = 0;
    extra[1] = 0;
    extra[2] = -1;
    if (arguments[0].type != kArgNone) {
      int32_t count;
      if (int result = NumericArg(0, &count)) return result;
      if (arguments[1].type != kArgNone) {
        if (arguments[1].type != kArgRegister) return ErrBadArgument;
        extra[2] = int32_t(arguments[1].value);
        if (int result = SetRegister(uint32_t(extra[2]), 0)) return result;
      }
      // A count of 0 runs nothing: the counter register, if given, is already 0 and no frame has
      // been opened.
      if (count == 0) return SkipChain(marker);
      extra[0] = count;
    }
    uint8_t byte;
    uint32_t closing;
    if (!CodeByte(marker, &byte) || byte != kChainStart) return ErrBadArgument;
    if (int result = ReadBlockHead(marker, &closing)) return result;
    if (int result = PushFrame(kFrameLoop, marker, extra)) return result;
    if (extra[0] != 0) {
      pc = marker + kBlockHeadBytes;
      return 0;
    }
  }
  // An uncounted loop tests its condition, when it has one, before each pass.
  const uint32_t marker = frames[frameDepth - 1].returnPc;
  pc = marker + kBlockHeadBytes;
  uint8_t byte;
  if (!CodeByte(pc, &byte) || byte != kCondition) return 0;
  bool holds;
  if (int result = EvaluateCondition(&holds)) return result;
  if (holds) return 0;
  if (int result = PopFrame(kFrameLoop, nullptr)) return result;
  return SkipChain(marker);
}

// The frame returns to just behind a block's marker. After a next-block marker one block has run
// and the others must not, so SkipChain gets pc - 1, the marker itself. After an end marker pc is
// already behind the chain.
int SHELL::OpIfChain() {
  if (IsBlockMarkerArg(arguments[0])) {
    const bool more = arguments[0].type == kArgBlockNext;
    if (int result = PopFrame(kFrameIfChain, nullptr)) return result;
    return more ? SkipChain(pc - 1) : 0;
  }
  ++pc;
  return EnterFirstTrueBlock(kFrameIfChain);
}

// Differs from OpIfChain at a next-block marker: testing goes on with the following conditions, so
// several blocks of one chain can run.
int SHELL::OpIfEach() {
  if (IsBlockMarkerArg(arguments[0])) {
    const bool more = arguments[0].type == kArgBlockNext;
    if (int result = PopFrame(kFrameIfEach, nullptr)) return result;
    return more ? EnterFirstTrueBlock(kFrameIfEach) : 0;
  }
  ++pc;
  return EnterFirstTrueBlock(kFrameIfEach);
}

// A target given as an argument is taken unconditionally. Otherwise a condition stands in the code
// with the target behind it, and the target is read even when the condition fails, so that pc
// moves past it to the next statement.
int SHELL::ReadJumpTarget(bool* taken, uint32_t* target) {
  *taken = true;
  if (arguments[0].type != kArgNone) {
    int32_t value;
    if (int result = NumericArg(0, &value)) return result;
    *target = uint32_t(value);
    return 0;
  }
  uint8_t byte;
  if (!CodeByte(pc, &byte) || byte != kCondition) return ErrBadArgument;
  if (int result = EvaluateCondition(taken)) return result;
  if (!CodeByte(pc, &byte) || byte != kInt32Operand || !CodeWord32(pc + 1, target)) {
    return ErrBadFile;
  }
  pc += kJumpTargetBytes;
  return 0;
}

int SHELL::OpGoto() {
  bool taken;
  uint32_t target;
  if (int result = ReadJumpTarget(&taken, &target)) return result;
  if (!taken) return 0;
  pc = target;
  // Blocks left by the jump will not reach their end markers, so their frames are dropped here.
  // OpGosub keeps them, because it comes back.
  UnwindToCallFrame();
  return 0;
}

int SHELL::OpGosub() {
  if (IsBlockMarkerArg(arguments[0])) return ErrBadArgument;
  bool taken;
  uint32_t target;
  if (int result = ReadJumpTarget(&taken, &target)) return result;
  if (!taken) return 0;
  if (gosubNesting >= kNestLimit) return ErrNestTooDeep;
  // Pushed after the target was read, so the return point is the statement behind the gosub.
  if (int result = PushFrame(kFrameGosub, pc, nullptr)) return result;
  ++gosubNesting;
  pc = target;
  return 0;
}

int SHELL::OpReturn() {
  // The counter is unsigned: lowering it at 0 would wrap and make the next gosub answer
  // ErrNestTooDeep.
  if (gosubNesting > 0) --gosubNesting;
  return PopFrame(kFrameGosub, nullptr);
}

// Two statements in one: a text and a slot number load a file into the slot, a number alone enters
// the slot. A string without a second argument falls through to NumericArg, which refuses it.
int SHELL::OpCall() {
  if (IsBlockMarkerArg(arguments[0])) return ErrBadArgument;
  if (arguments[0].type == kArgLiteral ||
      (arguments[0].type == kArgString && arguments[1].type != kArgNone)) {
    const char* name;
    int32_t slot;
    if (int result = TextArg(0, &name)) return result;
    if (int result = NumericArg(1, &slot)) return result;
    // Larger numbers would spill into the owner bits: 0x10000 combined with kOwnerSubScript would
    // load slot 0. Numbers from 256 to 0xFFFF pass here and are refused by LoadScriptSlot.
    if (uint32_t(slot) > kOwnerSlotMask) return ErrSlotNumber;
    return Load(name, kOwnerSubScript | uint32_t(slot));
  }
  int32_t slot;
  if (int result = NumericArg(0, &slot)) return result;
  if (farCallNesting >= kNestLimit) return ErrNestTooDeep;
  // The frame must record the caller's position before EnterScriptSlot changes pc and owner.
  if (int result = PushFrame(kFrameCall, pc, nullptr)) return result;
  if (int result = EnterScriptSlot(uint32_t(slot))) return result;
  ++farCallNesting;
  return 0;
}

int SHELL::OpFarReturn() {
  if (farCallNesting > 0) --farCallNesting;
  return PopFrame(kFrameCall, nullptr);
}

int SHELL::OpFreeScript() {
  int32_t slot;
  if (int result = NumericArg(0, &slot)) return result;
  if (uint32_t(slot) >= kScriptSlotCount) return ErrSlotNumber;
  // The running code, or code a frame returns into, stays.
  if (CodeInUse(kOwnerSubScript | uint32_t(slot))) return ErrBadArgument;
  subScripts[slot] = SubScriptSlot{};
  return 0;
}

// Selector 0 replaces the main script: Load resets pc and drops the frames, so nothing returns to
// the old one.
int SHELL::OpJump() {
  const char* name;
  if (int result = TextArg(0, &name)) return result;
  return Load(name, 0);
}

int SHELL::OpDefineMacro() {
  int32_t slot;
  if (int result = NumericArg(0, &slot)) return result;
  const uint32_t marker = pc;
  uint8_t byte;
  uint32_t closing;
  if (!CodeByte(marker, &byte) || byte != kChainStart) return ErrBadArgument;
  if (int result = ReadBlockHead(marker, &closing)) return result;
  if (uint32_t(slot) >= kScriptSlotCount) return ErrSlotNumber;
  if (CodeInUse(kOwnerMacro | uint32_t(slot))) return ErrBadArgument;
  // A macro defined inside a macro takes the name and read bits of the script around it, while its
  // bytes still come from codeBase, the code running now.
  const uint32_t definer = NamingOwner();
  CodeLocation code;
  if (!CodeOf(definer, &code)) return ErrBadArgument;
  MacroSlot& macro = macros[slot];
  const uint8_t* body = codeBase + marker + kBlockHeadBytes;
  // The closing marker is copied too, since at run time it leads through EndBlock to OpMacro,
  // which pops the frame.
  macro.code.assign(body, codeBase + closing + 1);
  macro.name = OwnerName(definer);
  macro.readBitBase = code.readBitBase;
  macro.messageCount = code.messageCount;
  return SkipChain(marker);
}

int SHELL::OpMacro() {
  if (IsBlockMarkerArg(arguments[0])) {
    if (arguments[0].type != kArgBlockEnd) return ErrBadArgument;
    return PopFrame(kFrameMacro, nullptr);
  }
  int32_t slot;
  if (int result = NumericArg(0, &slot)) return result;
  if (uint32_t(slot) >= kScriptSlotCount) return ErrSlotNumber;
  if (macros[slot].code.empty()) return ErrMacroSlotEmpty;
  // Pushed first, as the frame keeps the caller's owner and pc. SelectCode cannot fail after the
  // empty test above, so its answer is not looked at.
  if (int result = PushFrame(kFrameMacro, pc, nullptr)) return result;
  SelectCode(kOwnerMacro | uint32_t(slot));
  pc = 0;
  statementStart = 0;
  return 0;
}

int SHELL::OpFreeMacro() {
  int32_t slot;
  if (int result = NumericArg(0, &slot)) return result;
  if (uint32_t(slot) >= kScriptSlotCount) return ErrSlotNumber;
  if (CodeInUse(kOwnerMacro | uint32_t(slot))) return ErrBadArgument;
  macros[slot] = MacroSlot{};
  return 0;
}

// Selector 0 means flags, 1 registers. One further number n clears the first n entries, so 10
// clears 0 to 9, while 0 clears all; two numbers give first and end.
int SHELL::OpClear() {
  if (arguments[0].type == kArgNone) {
    ClearFlags(0, flagCount);
    return ClearRegisters(0, registerCount);
  }
  int32_t selector;
  if (NumericArg(0, &selector) != 0 || (selector != 0 && selector != 1)) return ErrBadArgument;
  int32_t first = 0;
  int32_t end = 0;
  // Records past the first empty one are left from earlier statements.
  if (arguments[1].type != kArgNone) {
    if (NumericArg(1, &end) != 0) return ErrBadArgument;
    if (arguments[2].type != kArgNone) {
      first = end;
      if (NumericArg(2, &end) != 0) return ErrBadArgument;
      // A smaller end must stop here: 5 and 0 would reach the clear calls as (5, 0), which means
      // the single entry 5.
      if (uint32_t(end) < uint32_t(first)) return ErrBadArgument;
    }
  }
  return selector == 0 ? ClearFlags(uint32_t(first), uint32_t(end))
                       : ClearRegisters(uint32_t(first), uint32_t(end));
}

// Registers, flags and permanent strings go out as indexes, not values. SetStepResult runs first
// because it wipes the argument list; if an argument is refused, Run calls it again and the
// partial list is gone.
int SHELL::OpCommand() {
  SetStepResult(kStepCommand, 1);
  uint32_t count = 0;
  for (; count < kArgumentCapacity && arguments[count].type != kArgNone; ++count) {
    // The list ends at an empty record, so at most 255 of the 256 records can be arguments.
    if (count == kArgumentCapacity - 1) return ErrLimit;
    const StatementArg& arg = arguments[count];
    CommandArg& out = commandArgs[count];
    switch (arg.type) {
      case kArgRegister: out = {kCommandArgRegister, arg.value}; break;
      case kArgFlag: out = {kCommandArgFlag, arg.value}; break;
      case kArgInteger: out = {kCommandArgInteger, arg.value}; break;
      case kArgLiteral: out = {kCommandArgText, arg.value}; break;
      case kArgString: {
        const uint32_t slot = uint32_t(arg.value);
        if (slot >= kStringSlotCount) return ErrStringSlot;
        if (slot < kFirstTempString) {
          out = {kCommandArgString, arg.value};
        } else {
          // Temporaries are gone by the next statement; hand over their text.
          const char* text;
          if (int result = GetString(slot, &text)) return result;
          out = {kCommandArgText, reinterpret_cast<intptr_t>(text)};
        }
        break;
      }
      default: return ErrBadArgument;
    }
  }
  stepResult.argumentCount = count;
  return StopGameCommand;
}
