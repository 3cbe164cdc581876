#pragma once
// Writes compiled scripts (.mes): the 32-byte header, statements with their
// argument encodings, postfix expressions, block chains with their lengths,
// labels with jump fixups, and numbered message statements. It writes
// whatever it is told, so tests can also make malformed scripts.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script/core/code_bytes.h"

// Operands and operators in postfix order; the opener and the closing 0x01
// are added where the expression is used.
class Expression {
 public:
  Expression& Int(uint32_t value);  // the shortest of the three integer forms
  Expression& Int8(uint8_t value);
  Expression& Int16(uint16_t value);
  Expression& Int32(uint32_t value);
  Expression& Text(std::string_view text);
  Expression& Flag(uint16_t index);
  Expression& Register(uint16_t index);
  Expression& String(uint16_t slot);
  Expression& Op(Operator op);
  Expression& Raw(uint8_t byte);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// One encoded statement argument.
struct Arg {
  std::vector<uint8_t> bytes;

  static Arg Int(uint32_t value);  // the shortest of the three integer forms
  static Arg Int8(uint8_t value);
  static Arg Int16(uint16_t value);
  static Arg Int32(uint32_t value);
  static Arg Text(std::string_view text);
  static Arg Flag(uint16_t index);
  static Arg Register(uint16_t index);
  static Arg String(uint16_t slot);
  static Arg Expr(const Expression& expression);
  static Arg Raw(std::initializer_list<uint8_t> bytes);
};

struct ScriptImageOptions {
  bool badMagic = false;
  bool zeroWord16 = false;
  bool overrideMessageCount = false;
  uint32_t messageCount = 0;
  size_t truncateTo = SIZE_MAX;  // keep only this many bytes of the file
};

class ScriptAssembler {
 public:
  using Label = uint32_t;

  // Code offset of the next byte.
  uint32_t Here() const { return uint32_t(code_.size()); }

  Label NewLabel();
  void Bind(Label label);

  ScriptAssembler& Byte(uint8_t byte);
  ScriptAssembler& Word16(uint16_t value);
  ScriptAssembler& Word32(uint32_t value);

  ScriptAssembler& Statement(Opcode opcode, std::initializer_list<Arg> args = {});
  ScriptAssembler& Statement(Opcode opcode, const std::vector<Arg>& args);
  ScriptAssembler& Command(std::initializer_list<Arg> args) {
    return Statement(Opcode::Command, args);
  }
  // 0x13 expression 0x01.
  ScriptAssembler& ExpressionStatement(const Expression& expression);
  // 0x14 expression 0x01, at the start of a block body.
  ScriptAssembler& Condition(const Expression& expression);
  // Byte 2.
  ScriptAssembler& End();

  // Block chains: BeginChain opens the first block (marker 3), NextBlock
  // closes it and opens the next (marker 4), EndChain closes the last
  // (marker 5). Lengths are filled in as the blocks close; chains nest.
  ScriptAssembler& BeginChain();
  ScriptAssembler& NextBlock();
  ScriptAssembler& EndChain();

  // [39] or [40] with a target: [0xE4 target], or with a condition
  // [0x14 condition 0x01][0xE4 target].
  ScriptAssembler& Goto(Label target);
  ScriptAssembler& GotoIf(const Expression& condition, Label target);
  ScriptAssembler& Gosub(Label target);
  ScriptAssembler& GosubIf(const Expression& condition, Label target);
  ScriptAssembler& GotoOffset(uint32_t target);

  // [124][slot][flag][number][3 0xE4 L][0x11 line NUL]...[5], numbered from 0
  // in the order written; the header's message count is the number written.
  ScriptAssembler& Message(uint16_t slot, uint16_t flag, std::initializer_list<std::string> lines);
  ScriptAssembler& Message(uint16_t slot, uint16_t flag, const std::vector<std::string>& lines);
  uint32_t MessageCount() const { return messages_; }

  // The code alone (what a code base points at) and the whole file.
  std::vector<uint8_t> Code() const;
  std::vector<uint8_t> Build(const ScriptImageOptions& options = {}) const;

 private:
  void Jump(Opcode opcode, const Expression* condition, Label target);
  void Patch32(uint32_t at, uint32_t value);

  struct Fixup {
    uint32_t at;
    Label label;
  };
  std::vector<uint8_t> code_;
  std::vector<uint32_t> labels_;  // bound offset, or UINT32_MAX
  std::vector<Fixup> fixups_;
  std::vector<uint32_t> openBlocks_;  // marker offsets of the blocks being written
  uint32_t messages_ = 0;
};
