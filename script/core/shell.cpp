/*
 * Drives a script context step by step and keeps track of the code it runs. A step parses the
 * arguments, dispatches the statement byte at statementStart and repeats until something answers
 * non-zero. The owner number names a piece of code: SelectCode derives base, size and read-bit
 * values from it through CodeOf, and the code readers check positions against that size.
 */
#include "script/core/shell.h"

#include <algorithm>
#include <cstring>

SHELL::SHELL(ScriptHost& scriptHost)
    : host(scriptHost),
      registers(kDefaultVariableCount),
      flags((kDefaultVariableCount + 7) / 8) {
  // stepResult points into this object's own arrays, so a copy given out by Run changes with the
  // next step and must not outlive the context.
  stepResult.arguments = commandArgs.data();
  stepResult.scriptName = stepName.data();
  host.CreateSaveFolder();
}

int SHELL::Release() {
  const int count = --referenceCount;
  if (count == 0) delete this;
  return count;
}

// Variables, strings, sub-scripts and macros stay, so a newly loaded main script finds what the
// previous one left.
int SHELL::Reset() {
  mainImage.clear();
  mainImageSize = 0;
  codeBase = nullptr;
  codeSize = 0;
  pc = 0;
  statementStart = 0;
  lastArgument = 0;
  farCallNesting = 0;
  gosubNesting = 0;
  owner = kOwnerMain;
  resume = 0;
  arguments[0] = StatementArg{};
  arguments[1] = StatementArg{};
  frameDepth = 0;
  return 0;
}

// The size subtractions rely on CheckScriptHeader having refused images shorter than the header; a
// shorter one would wrap to a huge size.
bool SHELL::CodeOf(uint32_t codeOwner, CodeLocation* out) const {
  const uint32_t slot = codeOwner & kOwnerSlotMask;
  if (codeOwner & kOwnerSubScript) {
    if (slot >= kScriptSlotCount || subScripts[slot].image.empty()) return false;
    const SubScriptSlot& script = subScripts[slot];
    *out = {script.image.data() + kScriptHeaderSize,
            uint32_t(script.image.size()) - kScriptHeaderSize, script.firstReadBit,
            ScriptMessageCount(script.image)};
    return true;
  }
  if (codeOwner & kOwnerMacro) {
    if (slot >= kScriptSlotCount || macros[slot].code.empty()) return false;
    const MacroSlot& macro = macros[slot];
    *out = {macro.code.data(), uint32_t(macro.code.size()), macro.readBitBase,
            macro.messageCount};
    return true;
  }
  if (mainImage.empty()) return false;
  *out = {mainImage.data() + kScriptHeaderSize, uint32_t(mainImage.size()) - kScriptHeaderSize,
          mainFirstReadBit, ScriptMessageCount(mainImage)};
  return true;
}

// On failure the running code stays selected. codeBase points into the owner's vector, so that
// vector must not be changed while its code runs.
bool SHELL::SelectCode(uint32_t codeOwner) {
  CodeLocation code;
  if (!CodeOf(codeOwner, &code)) return false;
  owner = codeOwner;
  codeBase = code.base;
  codeSize = code.size;
  readBitBase = code.readBitBase;
  messageCount = code.messageCount;
  return true;
}

// Walks from the newest frame outwards. If the frames all belong to macros the oldest one's owner
// is answered, and without frames the macro itself.
uint32_t SHELL::NamingOwner() const {
  if (!(owner & kOwnerMacro)) return owner;
  for (uint32_t i = frameDepth; i-- > 0;) {
    if (!(frames[i].owner & kOwnerMacro) || i == 0) return frames[i].owner;
  }
  return owner;
}

const std::string& SHELL::OwnerName(uint32_t codeOwner) const {
  if (codeOwner & kOwnerSubScript) {
    return subScripts[(codeOwner & kOwnerSlotMask) % kScriptSlotCount].name;
  }
  return mainName;
}

bool SHELL::CodeByte(uint32_t position, uint8_t* out) const {
  if (codeBase == nullptr || position >= codeSize) return false;
  *out = codeBase[position];
  return true;
}

bool SHELL::CodeWord16(uint32_t position, uint32_t* out) const {
  // The bound is tested by subtraction because position + 2 could wrap. With codeSize 10, position
  // 9 leaves one byte and is refused.
  if (codeBase == nullptr || position >= codeSize || codeSize - position < 2) return false;
  *out = uint32_t(codeBase[position]) | uint32_t(codeBase[position + 1]) << 8;
  return true;
}

bool SHELL::CodeWord32(uint32_t position, uint32_t* out) const {
  if (codeBase == nullptr || position >= codeSize || codeSize - position < 4) return false;
  const uint8_t* p = codeBase + position;
  *out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return true;
}

bool SHELL::CodeText(uint32_t position, const char** text, uint32_t* nul) const {
  if (codeBase == nullptr || position >= codeSize) return false;
  const void* end = std::memchr(codeBase + position, 0, codeSize - position);
  if (end == nullptr) return false;
  *text = reinterpret_cast<const char*>(codeBase + position);
  *nul = uint32_t(static_cast<const uint8_t*>(end) - codeBase);
  return true;
}

void SHELL::SetStepResult(int32_t kind, int32_t code) {
  stepResult.kind = kind;
  stepResult.code = code;
  stepResult.argumentCount = 0;
  commandArgs.fill(CommandArg{});
  stepName.fill(0);
  const std::string& name = OwnerName(NamingOwner());
  // At most 63 bytes are copied, so the last byte stays 0 from the fill above.
  std::memcpy(stepName.data(), name.data(), std::min<size_t>(name.size(), kStepNameBytes - 1));
}

int SHELL::Run(StepResult* out) {
  stepResult.kind = 0;
  stepResult.code = 0;
  stepResult.argumentCount = 0;
  stepName.fill(0);
  int result;
  do {
    FreeTempStrings();
    result = ParseArguments();
    if (result != 0) break;
    uint8_t statement = 0;
    if (!CodeByte(statementStart, &statement)) {
      result = ErrBadFile;
      break;
    }
    result = Dispatch(statement);
    host.GiveUpTimeSlice();
  } while (result == 0);
  int answer = 0;
  // For a pending command OpCommand has already filled stepResult; other results are reported as a
  // stop with their code.
  if (result != StopGameCommand) {
    SetStepResult(kStepStopped, result);
    answer = -1;
  }
  if (out != nullptr) *out = stepResult;
  return answer;
}
