#pragma once
// One script context: the interpreter of compiled scenario scripts and every
// variable a running scenario keeps. Single-threaded; the device hands it out.
//
// Offsets into code (pc, statement start, jump targets, frame return points)
// count from the first code byte: image + 32 for a script file, the first byte
// of a macro's code. Every byte read from code is checked against the running
// code's size, and malformed code stops the step with ErrBadFile.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/script.h"
#include "script/core/code_bytes.h"
#include "script/core/message_log.h"
#include "script/core/read_text_index.h"
#include "script/core/script_host.h"

// A statement handler's answer when a game command is pending.
inline constexpr int StopGameCommand = int(0x80000000u);

inline constexpr uint32_t kScriptHeaderSize = 32;
inline constexpr uint32_t kFrameCapacity = 4096;
inline constexpr uint32_t kNestLimit = 1024;
inline constexpr uint32_t kStringSlotCount = 768;
inline constexpr uint32_t kFirstTempString = 512;
inline constexpr uint32_t kScriptSlotCount = 256;
inline constexpr uint32_t kArgumentCapacity = 256;
inline constexpr uint32_t kDefaultVariableCount = 1024;
inline constexpr uint32_t kStepNameBytes = 64;

// Owner of the running code: the main script, a sub-script slot or a macro slot.
inline constexpr uint32_t kOwnerMain = 0;
inline constexpr uint32_t kOwnerSubScript = 0x10000;
inline constexpr uint32_t kOwnerMacro = 0x20000;
inline constexpr uint32_t kOwnerSlotMask = 0xFFFF;

// One decoded statement argument.
enum StatementArgType : int32_t {
  kArgNone = 0,
  kArgRegister = 1,   // value: register index
  kArgFlag = 2,       // value: flag index
  kArgLiteral = 3,    // value: pointer to NUL-terminated text inside the code
  kArgInteger = 4,
  kArgBlockNext = 5,  // marker 4 at a statement start
  kArgBlockEnd = 6,   // marker 5 at a statement start
  kArgString = 7,     // value: string slot number
};

struct StatementArg {
  int32_t type;
  intptr_t value;
};

// Frame kinds are the opcodes that open them.
enum FrameKind : int32_t {
  kFrameSelect = int32_t(Opcode::Select),
  kFrameIf = int32_t(Opcode::If),
  kFrameLoop = int32_t(Opcode::Loop),
  kFrameIfChain = int32_t(Opcode::IfChain),
  kFrameIfEach = int32_t(Opcode::IfEach),
  kFrameGosub = int32_t(Opcode::Gosub),
  kFrameCall = int32_t(Opcode::Call),
  kFrameMacro = int32_t(Opcode::Macro),
};

// The code base, read-bit base and message count of a frame follow from its
// owner (CodeOf), so a frame keeps only the owner.
struct ScriptFrame {
  int32_t kind;
  uint32_t owner;
  uint32_t returnPc;
  int32_t extra[3];  // loop frames: count, pass, counter register or -1
};

// An empty slot has no text. bytes counts the given text's bytes with its NUL;
// text holds bytes bytes: the text with 0x81 0x5E turned into '\n', zero-padded.
struct StringSlot {
  std::vector<char> text;
  uint32_t characters = 0;
  uint32_t bytes = 0;
  bool empty() const { return text.empty(); }
};

struct SubScriptSlot {
  std::string name;            // name bytes with NUL: name.size() + 1
  std::vector<uint8_t> image;  // the whole file, header included; empty slot: none
  uint32_t firstReadBit = 0;
};

struct MacroSlot {
  std::string name;           // the defining script's name
  std::vector<uint8_t> code;  // block body and its closing marker; empty slot: none
  uint32_t readBitBase = 0;
  uint32_t messageCount = 0;
};

// Where a piece of code lives and whose read bits its messages use.
struct CodeLocation {
  const uint8_t* base = nullptr;
  uint32_t size = 0;
  uint32_t readBitBase = 0;
  uint32_t messageCount = 0;
};

// Operand stack entry of an expression.
enum OperandType : int32_t {
  kOperandImmediate = 1,
  kOperandFlag = 2,
  kOperandRegister = 3,
  kOperandString = 4,
  kOperandLiteral = 5,
};

struct Operand {
  int32_t type;
  intptr_t value;
};

// Post-increments an expression queues until its end.
struct PendingSteps;

// Header check shared by the main script and the sub-script slots: magic,
// non-zero word at 16, at least a whole header. Answers 0 or ErrBadFile.
int CheckScriptHeader(const std::vector<uint8_t>& image);
uint32_t ScriptMessageCount(const std::vector<uint8_t>& image);

class SHELL {
 public:
  explicit SHELL(ScriptHost& host);
  SHELL(const SHELL&) = delete;
  SHELL& operator=(const SHELL&) = delete;

  // Contexts start with one reference, the device's; at 0 the context
  // deletes itself.
  int Release();

  // Interpreter (shell.cpp, script_loader.cpp).
  int Load(const char* file, uint32_t selector);
  int Reset();
  int Run(StepResult* out);

  // Variables (variables.cpp).
  int SetFlag(uint32_t index, int32_t value);
  int SetRegister(uint32_t index, int32_t value);
  int GetFlag(uint32_t index, int32_t* out) const;
  int GetRegister(uint32_t index, int32_t* out) const;
  // (0, 0) clears all, (first, 0) the one entry first, else [first, end);
  // ClearFlags(n, n) clears flag n while ClearRegisters(n, n) clears none.
  int ClearFlags(uint32_t first, uint32_t end);
  int ClearRegisters(uint32_t first, uint32_t end);
  int SetString(uint32_t slot, const char* text, uint32_t characters);
  int GetString(uint32_t slot, const char** out) const;
  int AppendString(uint32_t slot, const char* text);
  int FreeString(uint32_t slot);
  // The next temporary slot; 768 (refused by the string operations) once
  // the temporaries are used up.
  uint32_t AllocTempString();
  void FreeTempStrings();

  // Extended memory (variables.cpp).
  int AllocateExtMemory(uint32_t size);
  uint32_t GetExtMemorySize() const { return uint32_t(extMemory.size()); }
  int ReadExtMemory(void* destination, uint32_t offset, uint32_t size) const;
  int WriteExtMemory(const void* source, uint32_t offset, uint32_t size);
  int ZeroExtMemory();

  // The code, read-bit base and message count of an owner; false when its
  // slot is empty.
  bool CodeOf(uint32_t owner, CodeLocation* out) const;
  // Makes owner's code the running code (pc untouched); false as CodeOf.
  bool SelectCode(uint32_t owner);
  // The owner whose script name a command or a macro takes: the running
  // owner, or under a macro the innermost frame whose owner is not a macro.
  uint32_t NamingOwner() const;
  const std::string& OwnerName(uint32_t owner) const;

  // ---- State. The save-state code reads and rebuilds these fields. ----
  ScriptHost& host;
  std::atomic<int32_t> referenceCount{1};

  std::array<ScriptFrame, kFrameCapacity> frames{};
  uint32_t frameDepth = 0;

  uint32_t owner = kOwnerMain;
  uint32_t mainImageSize = 0;  // == mainImage.size()
  uint32_t statementStart = 0;
  uint32_t lastArgument = 0;  // index of the last parsed argument record
  uint32_t registerCount = kDefaultVariableCount;
  uint32_t flagCount = kDefaultVariableCount;
  uint32_t nextTempString = kFirstTempString;
  uint32_t farCallNesting = 0;
  uint32_t gosubNesting = 0;

  // Read-message bookkeeping: the main script's first bit, and the running
  // code's base and message count (rebuilt from the owner by SelectCode).
  uint32_t mainFirstReadBit = 0;
  uint32_t readBitBase = 0;
  uint32_t messageCount = 0;

  std::string mainName;
  std::string savePathPrefix = "savedata\\";
  std::vector<uint8_t> mainImage;  // the whole file; empty: no main script

  // The running code; codeBase null when there is nothing to run.
  const uint8_t* codeBase = nullptr;
  uint32_t codeSize = 0;
  uint32_t pc = 0;

  int32_t lastExpressionType = 0;
  // Set by a state load with a pending statement: the next Step runs the
  // statement at statementStart again with the restored arguments.
  int32_t resume = 0;

  std::vector<int32_t> registers;  // registerCount values
  // (flagCount + 7) / 8 bytes; flag n: bit 7 - (n & 7) of byte n / 8.
  std::vector<uint8_t> flags;
  std::array<StringSlot, kStringSlotCount> strings{};
  std::array<SubScriptSlot, kScriptSlotCount> subScripts{};
  std::array<MacroSlot, kScriptSlotCount> macros{};
  std::array<StatementArg, kArgumentCapacity> arguments{};

  ReadTextIndex readText;
  MessageLog log;

  StepResult stepResult{};
  std::array<CommandArg, kArgumentCapacity> commandArgs{};
  std::array<char, kStepNameBytes> stepName{};

  std::vector<uint8_t> extMemory;

 private:
  ~SHELL() = default;

  // Decoding (arguments.cpp).
  int ParseArguments();
  int ParseArgument(uint32_t* offset, StatementArg* record);

  // Expressions (expression.cpp).
  int EvaluateExpression(Operand* result);
  int ReadOperandValue(const Operand& entry, int32_t* out);
  int WriteOperandValue(const Operand& entry, int32_t value);
  int ReadOperandText(const Operand& entry, const char** out);
  int AssignedValue(const Operand& entry, int32_t* out);
  int RunOperator(Operator op, Operand* stack, uint32_t* depth, PendingSteps* pending);

  // Frames and blocks (frames.cpp).
  int PushFrame(int32_t kind, uint32_t returnPc, const int32_t* extra);
  int PopFrame(int32_t kind, int32_t* extra);
  void UnwindToCallFrame();
  int SkipBlocks(uint32_t marker, uint32_t n, uint32_t* position, bool* ended);
  int SkipChain(uint32_t marker);
  int ReadBlockHead(uint32_t marker, uint32_t* closing);
  int EnterFirstTrueBlock(int32_t kind);
  int EvaluateCondition(bool* holds);

  // Script images (script_loader.cpp).
  int LoadScriptSlot(const char* name, uint32_t slot, std::vector<uint8_t>&& image);
  int EnterScriptSlot(uint32_t slot);
  bool CodeInUse(uint32_t codeOwner) const;

  // Statements (statements.cpp, message_statement.cpp).
  int Dispatch(uint8_t statement);
  int NumericArg(uint32_t index, int32_t* out) const;
  int TextArg(uint32_t index, const char** out) const;
  int ReadJumpTarget(bool* taken, uint32_t* target);
  void SetStepResult(int32_t kind, int32_t code);
  int OpDeclare();
  int OpSelect();
  int OpIf();
  int OpLoop();
  int OpIfChain();
  int OpIfEach();
  int OpGoto();
  int OpGosub();
  int OpReturn();
  int OpCall();
  int OpFreeScript();
  int OpFarReturn();
  int OpJump();
  int OpDefineMacro();
  int OpMacro();
  int OpFreeMacro();
  int OpClear();
  int OpMessage();
  int OpCommand();
  int OpExpression();
  int EndBlock();
  int SelectBlockEnd(int32_t kind);

  // Code reads, each bounded by codeSize.
  bool CodeByte(uint32_t position, uint8_t* out) const;
  bool CodeWord16(uint32_t position, uint32_t* out) const;
  bool CodeWord32(uint32_t position, uint32_t* out) const;
  // The NUL-terminated text at position: its address and the NUL's position.
  bool CodeText(uint32_t position, const char** text, uint32_t* nul) const;
};
