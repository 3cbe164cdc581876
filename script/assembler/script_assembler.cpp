/*
 * Builds script code in one growing byte vector; Expression and Arg encode operands into buffers
 * of their own, which the statement methods copy in behind the opcode byte. A jump writes a zero
 * target and records a fixup, which Code() resolves once the labels are bound. Block lengths are
 * instead patched in place when the following marker is written, with openBlocks_ as the stack of
 * nested chains. Chains must be ended and the labels used by jumps bound before Code() or Build(),
 * which otherwise throw std::logic_error. Label offsets count from the start of the code, not of
 * the file.
 */
#include "script/assembler/script_assembler.h"

#include <cstring>
#include <stdexcept>

#include "script/core/code_bytes.h"

namespace {

// Stands for a label that has no position yet; Code() refuses to write it as a jump target.
constexpr uint32_t kUnbound = UINT32_MAX;

// Low byte first; bits above the sixteenth are dropped, so callers pass values that fit.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The closing NUL is the only end mark, as no length is stored. A NUL inside the text would be
// copied and look like the end.
void PutText(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// The value counts as unsigned: 200 becomes the kind byte and C8, 300 the kind byte and 2C 01, and
// 0xFFFFFFFF (a 32-bit -1) takes the five-byte form.
void PutShortestInt(std::vector<uint8_t>& out, uint32_t value) {
  if (value <= 0xFF) {
    out.push_back(kInt8Operand);
    out.push_back(uint8_t(value));
  } else if (value <= 0xFFFF) {
    out.push_back(kInt16Operand);
    Put16(out, value);
  } else {
    out.push_back(kInt32Operand);
    Put32(out, value);
  }
}

// The index takes two bytes even when small, so a variable operand is three bytes long.
void PutVariable(std::vector<uint8_t>& out, uint8_t kind, uint16_t index) {
  out.push_back(kind);
  Put16(out, index);
}

}  // namespace

// Returning *this lets calls chain in postfix order: Register(1).Int(5).Op(Operator::Add) stands
// for r1 + 5. Nothing checks that operands and operators balance.
Expression& Expression::Int(uint32_t value) { PutShortestInt(bytes_, value); return *this; }
Expression& Expression::Int8(uint8_t value) { bytes_.push_back(kInt8Operand); bytes_.push_back(value); return *this; }
Expression& Expression::Int16(uint16_t value) { bytes_.push_back(kInt16Operand); Put16(bytes_, value); return *this; }
Expression& Expression::Int32(uint32_t value) { bytes_.push_back(kInt32Operand); Put32(bytes_, value); return *this; }
Expression& Expression::Text(std::string_view text) { bytes_.push_back(kTextOperand); PutText(bytes_, text); return *this; }
Expression& Expression::Flag(uint16_t index) { PutVariable(bytes_, kFlagOperand, index); return *this; }
Expression& Expression::Register(uint16_t index) { PutVariable(bytes_, kRegisterOperand, index); return *this; }
Expression& Expression::String(uint16_t slot) { PutVariable(bytes_, kStringOperand, slot); return *this; }
Expression& Expression::Op(Operator op) { bytes_.push_back(uint8_t(op)); return *this; }
Expression& Expression::Raw(uint8_t byte) { bytes_.push_back(byte); return *this; }

Arg Arg::Int(uint32_t value) { Arg a; PutShortestInt(a.bytes, value); return a; }
Arg Arg::Int8(uint8_t value) { return Arg{{kInt8Operand, value}}; }
Arg Arg::Int16(uint16_t value) { Arg a{{kInt16Operand}}; Put16(a.bytes, value); return a; }
Arg Arg::Int32(uint32_t value) { Arg a{{kInt32Operand}}; Put32(a.bytes, value); return a; }
Arg Arg::Text(std::string_view text) { Arg a{{kTextOperand}}; PutText(a.bytes, text); return a; }
Arg Arg::Flag(uint16_t index) { Arg a; PutVariable(a.bytes, kFlagOperand, index); return a; }
Arg Arg::Register(uint16_t index) { Arg a; PutVariable(a.bytes, kRegisterOperand, index); return a; }
Arg Arg::String(uint16_t slot) { Arg a; PutVariable(a.bytes, kStringOperand, slot); return a; }
Arg Arg::Raw(std::initializer_list<uint8_t> bytes) { return Arg{std::vector<uint8_t>(bytes)}; }

// Frames the operand bytes with an opener and a closing byte. Expression holds neither, so the
// same object can also serve as a condition or an expression statement.
Arg Arg::Expr(const Expression& expression) {
  Arg a{{kExpressionArgument}};
  a.bytes.insert(a.bytes.end(), expression.bytes().begin(), expression.bytes().end());
  a.bytes.push_back(kExpressionEnd);
  return a;
}

// A label is an index into labels_, which never shrinks, so it stays valid and can be a jump
// target before it is bound.
ScriptAssembler::Label ScriptAssembler::NewLabel() {
  labels_.push_back(kUnbound);
  return Label(labels_.size() - 1);
}

// Binding a label again moves it, also for jumps already written, since targets are filled in only
// by Code(). An index that NewLabel() has not handed out makes at() throw.
void ScriptAssembler::Bind(Label label) { labels_.at(label) = Here(); }

ScriptAssembler& ScriptAssembler::Byte(uint8_t byte) { code_.push_back(byte); return *this; }
ScriptAssembler& ScriptAssembler::Word16(uint16_t value) { Put16(code_, value); return *this; }
ScriptAssembler& ScriptAssembler::Word32(uint32_t value) { Put32(code_, value); return *this; }

// Arguments follow the opcode with no count or separator; a reader tells them apart by their
// leading kind bytes. Whether they suit the opcode is not checked.
ScriptAssembler& ScriptAssembler::Statement(Opcode opcode, std::initializer_list<Arg> args) {
  code_.push_back(uint8_t(opcode));
  for (const Arg& arg : args) code_.insert(code_.end(), arg.bytes.begin(), arg.bytes.end());
  return *this;
}

ScriptAssembler& ScriptAssembler::Statement(Opcode opcode, const std::vector<Arg>& args) {
  code_.push_back(uint8_t(opcode));
  for (const Arg& arg : args) code_.insert(code_.end(), arg.bytes.begin(), arg.bytes.end());
  return *this;
}

ScriptAssembler& ScriptAssembler::ExpressionStatement(const Expression& expression) {
  code_.push_back(kExpressionStatement);
  code_.insert(code_.end(), expression.bytes().begin(), expression.bytes().end());
  code_.push_back(kExpressionEnd);
  return *this;
}

ScriptAssembler& ScriptAssembler::Condition(const Expression& expression) {
  code_.push_back(kCondition);
  code_.insert(code_.end(), expression.bytes().begin(), expression.bytes().end());
  code_.push_back(kExpressionEnd);
  return *this;
}

ScriptAssembler& ScriptAssembler::End() { return Byte(kEndOfScript); }

// Overwrites four bytes already written, low byte first; at + 3 must lie inside code_.
void ScriptAssembler::Patch32(uint32_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) code_[at + i] = uint8_t(value >> (8 * i));
}

// Writes six bytes: marker, integer kind and a four-byte length, zero for now. The length
// therefore sits at marker + 2, where NextBlock() and EndChain() patch it.
ScriptAssembler& ScriptAssembler::BeginChain() {
  openBlocks_.push_back(Here());
  code_.push_back(kChainStart);
  code_.push_back(kInt32Operand);
  Put32(code_, 0);
  return *this;
}

ScriptAssembler& ScriptAssembler::NextBlock() {
  if (openBlocks_.empty()) throw std::logic_error("NextBlock outside a chain");
  const uint32_t marker = openBlocks_.back();
  // The length runs from the byte after the marker to the next marker, so it includes its own five
  // bytes. With the marker at 10 and a three-byte body, the next marker falls at 19 and 19 - 10 -
  // 1 = 8 is stored at 12.
  Patch32(marker + 2, Here() - marker - 1);
  // Replacing the top entry keeps the nesting depth, so an outer chain's marker stays below it
  // untouched.
  openBlocks_.back() = Here();
  code_.push_back(kBlockNext);
  code_.push_back(kInt32Operand);
  Put32(code_, 0);
  return *this;
}

ScriptAssembler& ScriptAssembler::EndChain() {
  if (openBlocks_.empty()) throw std::logic_error("EndChain outside a chain");
  const uint32_t marker = openBlocks_.back();
  openBlocks_.pop_back();
  // Measured before the end marker is written, so the last block's length leads to that marker
  // just as the others lead to theirs.
  Patch32(marker + 2, Here() - marker - 1);
  code_.push_back(kChainEnd);
  return *this;
}

void ScriptAssembler::Jump(Opcode opcode, const Expression* condition, Label target) {
  code_.push_back(uint8_t(opcode));
  if (condition != nullptr) {
    code_.push_back(kCondition);
    code_.insert(code_.end(), condition->bytes().begin(), condition->bytes().end());
    code_.push_back(kExpressionEnd);
  }
  code_.push_back(kInt32Operand);
  // Recorded after the kind byte, so that Here() is the first of the four target bytes.
  fixups_.push_back({Here(), target});
  Put32(code_, 0);
}

ScriptAssembler& ScriptAssembler::Goto(Label target) { Jump(Opcode::Goto, nullptr, target); return *this; }
ScriptAssembler& ScriptAssembler::GotoIf(const Expression& condition, Label target) {
  Jump(Opcode::Goto, &condition, target);
  return *this;
}
ScriptAssembler& ScriptAssembler::Gosub(Label target) { Jump(Opcode::Gosub, nullptr, target); return *this; }
ScriptAssembler& ScriptAssembler::GosubIf(const Expression& condition, Label target) {
  Jump(Opcode::Gosub, &condition, target);
  return *this;
}

// Takes the offset as given, without label or fixup, so it can also point outside the code or into
// the middle of a statement.
ScriptAssembler& ScriptAssembler::GotoOffset(uint32_t target) {
  return Statement(Opcode::Goto, {Arg::Int32(target)});
}

ScriptAssembler& ScriptAssembler::Message(uint16_t slot, uint16_t flag,
                                          std::initializer_list<std::string> lines) {
  return Message(slot, flag, std::vector<std::string>(lines));
}

ScriptAssembler& ScriptAssembler::Message(uint16_t slot, uint16_t flag,
                                          const std::vector<std::string>& lines) {
  // The number uses the shortest form, so the statement grows by one byte from message 256 on.
  // Only this method advances the counter; a message written through Statement() is not counted.
  Statement(Opcode::Message, {Arg::String(slot), Arg::Flag(flag), Arg::Int(messages_++)});
  BeginChain();
  for (const std::string& line : lines) {
    code_.push_back(kTextLine);
    PutText(code_, line);
  }
  return EndChain();
}

// Fixups are applied to a copy, so code_ keeps its zero targets, and writing can go on and Code()
// be called again.
std::vector<uint8_t> ScriptAssembler::Code() const {
  if (!openBlocks_.empty()) throw std::logic_error("a block chain is still open");
  std::vector<uint8_t> code = code_;
  for (const Fixup& fixup : fixups_) {
    const uint32_t offset = labels_.at(fixup.label);
    // Only labels that a jump uses are checked; one that was created and never used passes.
    if (offset == kUnbound) throw std::logic_error("jump to an unbound label");
    for (int i = 0; i < 4; ++i) code[fixup.at + i] = uint8_t(offset >> (8 * i));
  }
  return code;
}

std::vector<uint8_t> ScriptAssembler::Build(const ScriptImageOptions& options) const {
  std::vector<uint8_t> image(options.badMagic ? "Lorvanse" : "Lorvance",
                             (options.badMagic ? "Lorvanse" : "Lorvance") + 8);
  // Six 32-bit words follow the eight-byte magic and complete the 32 bytes of the header. The
  // third is at byte 16, the message count at byte 28.
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, options.zeroWord16 ? 0 : 1);
  Put32(image, 0);
  Put32(image, 0);
  Put32(image, options.overrideMessageCount ? options.messageCount : messages_);
  const std::vector<uint8_t> code = Code();
  image.insert(image.end(), code.begin(), code.end());
  // Cutting comes last, so it can fall inside the header too, while open chains and unbound labels
  // still throw first.
  if (image.size() > options.truncateTo) image.resize(options.truncateTo);
  return image;
}
