// The frame stack and block chains. A block is its marker (3 first, 4
// following), 0xE4, a u32 length L and L - 5 body bytes; the next marker
// stands at marker + 1 + L and is 4 (another block) or 5 (end of the chain).
#include "script/core/code_bytes.h"
#include "script/core/shell.h"

int SHELL::PushFrame(int32_t kind, uint32_t returnPc, const int32_t* extra) {
  if (frameDepth >= kFrameCapacity) return ErrStackFull;
  ScriptFrame& frame = frames[frameDepth++];
  frame.kind = kind;
  frame.owner = owner;
  frame.returnPc = returnPc;
  for (int i = 0; i < 3; ++i) frame.extra[i] = extra != nullptr ? extra[i] : 0;
  return 0;
}

int SHELL::PopFrame(int32_t kind, int32_t* extra) {
  // With no frame open there is nothing to return to.
  if (frameDepth == 0) return ErrBadArgument;
  auto find = [&](auto matches) {
    uint32_t i = frameDepth - 1;
    while (i > 0 && !matches(frames[i].kind)) --i;
    return i;
  };
  uint32_t index = find([&](int32_t k) { return k == kind; });
  if (kind == kFrameCall && frames[index].kind != kFrameCall) {
    index = find([](int32_t k) { return k == kFrameCall || k == kFrameGosub; });
  }
  const ScriptFrame& frame = frames[index];
  if (!SelectCode(frame.owner)) {
    return (frame.owner & kOwnerMacro) ? ErrMacroSlotEmpty : ErrScriptSlotEmpty;
  }
  pc = frame.returnPc;
  if (extra != nullptr) {
    for (int i = 0; i < 3; ++i) extra[i] = frame.extra[i];
  }
  frameDepth = index;
  return 0;
}

void SHELL::UnwindToCallFrame() {
  for (uint32_t i = frameDepth; i-- > 0;) {
    if (frames[i].kind == kFrameGosub || frames[i].kind == kFrameCall) {
      frameDepth = i + 1;
      return;
    }
  }
  frameDepth = 0;
}

int SHELL::ReadBlockHead(uint32_t marker, uint32_t* closing) {
  uint8_t byte;
  uint32_t length;
  if (!CodeByte(marker + 1, &byte) || byte != kInt32Operand) return ErrBadArgument;
  if (!CodeWord32(marker + 2, &length)) return ErrBadFile;
  // The closing marker must lie past the head and inside the code.
  if (length < kBlockHeadBytes - 1 || length >= codeSize - marker - 1) return ErrBadFile;
  *closing = marker + 1 + length;
  return 0;
}

int SHELL::SkipBlocks(uint32_t marker, uint32_t n, uint32_t* position, bool* ended) {
  uint8_t byte;
  if (!CodeByte(marker, &byte) || (byte != kChainStart && byte != kBlockNext)) {
    return ErrBadArgument;
  }
  for (uint32_t passed = 0; passed < n; ++passed) {
    uint32_t closing;
    if (int result = ReadBlockHead(marker, &closing)) return result;
    CodeByte(closing, &byte);
    if (byte == kChainEnd) {
      *position = closing + 1;
      *ended = true;
      return 0;
    }
    if (byte != kBlockNext) return ErrBadArgument;
    marker = closing;
  }
  // The selected block must be well formed too.
  uint32_t closing;
  if (int result = ReadBlockHead(marker, &closing)) return result;
  *position = marker;
  *ended = false;
  return 0;
}

int SHELL::SkipChain(uint32_t marker) {
  uint32_t position;
  bool ended = false;
  if (int result = SkipBlocks(marker, UINT32_MAX, &position, &ended)) return result;
  pc = position;
  return 0;
}

int SHELL::EvaluateCondition(bool* holds) {
  Operand result;
  if (int status = EvaluateExpression(&result)) return status;
  *holds = result.value != 0;
  return 0;
}

int SHELL::EnterFirstTrueBlock(int32_t kind) {
  for (;;) {
    const uint32_t marker = pc - 1;
    uint32_t closing;
    if (int result = ReadBlockHead(marker, &closing)) return result;
    pc = marker + kBlockHeadBytes;
    uint8_t byte = 0;
    bool holds = true;
    if (CodeByte(pc, &byte) && byte == kCondition) {
      if (int result = EvaluateCondition(&holds)) return result;
      // The condition must end inside its block.
      if (pc > closing) return ErrBadFile;
    }
    if (holds) {
      CodeByte(pc, &byte);
      if (pc == closing && byte == kChainEnd) {
        ++pc;
        return 0;
      }
      return PushFrame(kind, closing + 1, nullptr);
    }
    CodeByte(closing, &byte);
    pc = closing + 1;
    if (byte == kChainEnd) return 0;
    if (byte != kBlockNext) return ErrBadArgument;
  }
}
