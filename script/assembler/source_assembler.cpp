/*
 * Turns a source text into a script image, one line at a time. AssembleSource() cuts out a line,
 * Tokens() splits it, and SourceAssembler::Line() chooses the statement by its first word and
 * hands the parsed operands to a ScriptAssembler. Labels come into being at their first mention,
 * so a jump may stand before its label; Finish() checks that they were all placed and the chains
 * ended, then builds the image. The first SourceError ends the work and becomes the message with
 * its line number, with no partial image.
 */
#include "script/assembler/source_assembler.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "script/assembler/script_assembler.h"

namespace {

// AssembleSource() catches only this type. A std::logic_error from ScriptAssembler would pass
// through it, which is why Line() and Finish() check chains and labels themselves beforehand.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits a line into tokens; a quoted text is one token and keeps its quotes.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    // Counting '\r' as a blank lets sources with CRLF line ends work.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      // A comment starts only where a token could start; a '#' inside a text or within a word
      // belongs to that token.
      break;
    } else if (line[i] == '"') {
      // There is no escape, so a text cannot contain a quote. Searching by bytes suits Shift-JIS,
      // where the second byte of a character is never a quote.
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw SourceError("text without its closing quote");
      tokens.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else if (line[i] == '(' || line[i] == ')') {
      tokens.push_back(std::string(1, line[i++]));
    } else {
      // Operators do not split words: "r1+2" is one token and later fails as a number, so operands
      // and operators need blanks between them. Without a delimiter, substr() stops at the line's
      // end.
      const size_t end = line.find_first_of(" \t\r\"()", i);
      tokens.push_back(line.substr(i, end - i));
      i = end == std::string::npos ? line.size() : end;
    }
  }
  return tokens;
}

uint32_t Number(const std::string& token) {
  char* end = nullptr;
  // Base 0 takes decimal, 0x and octal, so 010 is 8. "-1" wraps to a huge 64-bit value and is
  // refused by the range test, as is a number too long for 64 bits.
  const unsigned long long value = std::strtoull(token.c_str(), &end, 0);
  if (token.empty() || *end != 0 || value > 0xFFFFFFFFull) {
    throw SourceError("not a number: " + token);
  }
  return uint32_t(value);
}

uint16_t Number16(const std::string& token) {
  const uint32_t value = Number(token);
  if (value > 0xFFFF) throw SourceError("above 65535: " + token);
  return uint16_t(value);
}

// r12, f12, s12: the number after the kind letter.
uint16_t Index(const std::string& token) { return Number16(token.substr(1)); }

// Two quotes alone are the empty text. The kept quotes are what tells "12" from 12.
bool IsText(const std::string& token) { return token.size() >= 2 && token[0] == '"'; }
std::string Text(const std::string& token) { return token.substr(1, token.size() - 2); }

// The digit after the kind letter keeps ordinary words out. "r1x" passes here and is refused later
// by Number().
bool IsVariable(const std::string& token, char kind) {
  return token.size() >= 2 && token[0] == kind && token[1] >= '0' && token[1] <= '9';
}

// In postfix order a token does not show how many operands it takes, so the unary minus needs a
// name of its own, "neg", beside the binary "-".
const std::map<std::string, Operator>& Operators() {
  static const std::map<std::string, Operator> operators = {
      {"[]", Operator::Index}, {"++", Operator::PostIncrement}, {"--", Operator::PostDecrement},
      {"++pre", Operator::PreIncrement}, {"--pre", Operator::PreDecrement},
      {"neg", Operator::Negate}, {"~", Operator::Complement}, {"!", Operator::Not},
      {"*", Operator::Multiply}, {"/", Operator::Divide}, {"%", Operator::Remainder},
      {"+", Operator::Add}, {"-", Operator::Subtract}, {"<<", Operator::ShiftLeft},
      {">>", Operator::ShiftRight}, {"<", Operator::Less}, {"<=", Operator::LessEqual},
      {">", Operator::Greater}, {">=", Operator::GreaterEqual}, {"==", Operator::Equal},
      {"!=", Operator::NotEqual}, {"&", Operator::And}, {"^", Operator::Xor},
      {"|", Operator::Or}, {"&&", Operator::LogicalAnd}, {"||", Operator::LogicalOr},
      {",", Operator::Discard}, {"=", Operator::Assign}, {"+=", Operator::AddAssign},
      {"-=", Operator::SubtractAssign}, {"*=", Operator::MultiplyAssign},
      {"/=", Operator::DivideAssign}, {"%=", Operator::RemainderAssign},
      {"<<=", Operator::ShiftLeftAssign}, {">>=", Operator::ShiftRightAssign},
      {"&=", Operator::AndAssign}, {"^=", Operator::XorAssign}, {"|=", Operator::OrAssign},
  };
  return operators;
}

// Only some opcodes have names here; Line() takes the others by number.
const std::map<std::string, Opcode>& Opcodes() {
  static const std::map<std::string, Opcode> opcodes = {
      {"declare", Opcode::Declare}, {"select", Opcode::Select}, {"if", Opcode::If},
      {"loop", Opcode::Loop}, {"ifchain", Opcode::IfChain}, {"ifeach", Opcode::IfEach},
      {"return", Opcode::Return}, {"call", Opcode::Call}, {"freescript", Opcode::FreeScript},
      {"farreturn", Opcode::FarReturn}, {"jump", Opcode::Jump},
      {"definemacro", Opcode::DefineMacro}, {"macro", Opcode::Macro},
      {"freemacro", Opcode::FreeMacro}, {"clear", Opcode::Clear},
  };
  return opcodes;
}

// Reads the tokens from first up to, not including, end. "r1 2 +" gives Register(1), Int(2),
// Op(Add). Operators are looked up before numbers, so "-" is one, while "-5" is refused and must
// be written "5 neg".
Expression ParseExpression(const std::vector<std::string>& tokens, size_t first, size_t end) {
  Expression expression;
  for (size_t i = first; i < end; ++i) {
    const std::string& token = tokens[i];
    if (IsText(token)) {
      expression.Text(Text(token));
    } else if (IsVariable(token, 'r')) {
      expression.Register(Index(token));
    } else if (IsVariable(token, 'f')) {
      expression.Flag(Index(token));
    } else if (IsVariable(token, 's')) {
      expression.String(Index(token));
    } else if (auto op = Operators().find(token); op != Operators().end()) {
      expression.Op(op->second);
    } else {
      expression.Int(Number(token));
    }
  }
  return expression;
}

std::vector<Arg> ParseArgs(const std::vector<std::string>& tokens, size_t first) {
  std::vector<Arg> args;
  for (size_t i = first; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token == "(") {
      // The first ")" closes the expression, so parentheses do not nest; an inner "(" is refused
      // as not a number. In "command 5 ( r1 2 + )" the opener is token 2 and close becomes 6, so
      // tokens 3 to 5 are parsed.
      size_t close = i + 1;
      while (close < tokens.size() && tokens[close] != ")") ++close;
      if (close == tokens.size()) throw SourceError("expression without its ')'");
      args.push_back(Arg::Expr(ParseExpression(tokens, i + 1, close)));
      // The loop's own step then moves past the ")".
      i = close;
    } else if (IsText(token)) {
      args.push_back(Arg::Text(Text(token)));
    } else if (IsVariable(token, 'r')) {
      args.push_back(Arg::Register(Index(token)));
    } else if (IsVariable(token, 'f')) {
      args.push_back(Arg::Flag(Index(token)));
    } else if (IsVariable(token, 's')) {
      args.push_back(Arg::String(Index(token)));
    } else {
      args.push_back(Arg::Int(Number(token)));
    }
  }
  return args;
}

// Holds the state that spans lines: the script so far, labels by name, which of them are placed,
// and the number of open chains.
class SourceAssembler {
 public:
  // A known word with the wrong number of tokens matches no branch and ends as an unknown
  // statement.
  void Line(const std::vector<std::string>& t) {
    if (t.empty()) return;
    const std::string& word = t[0];
    if (word == "label" && t.size() == 2) {
      script_.Bind(LabelNamed(t[1]));
      bound_[t[1]] = true;
    } else if (word == "command") {
      script_.Statement(Opcode::Command, ParseArgs(t, 1));
    } else if (word == "statement" && t.size() >= 2) {
      auto named = Opcodes().find(t[1]);
      const Opcode opcode = named != Opcodes().end() ? named->second : Opcode(OpcodeNumber(t[1]));
      script_.Statement(opcode, ParseArgs(t, 2));
    } else if (word == "expr") {
      script_.ExpressionStatement(ParseExpression(t, 1, t.size()));
    } else if (word == "condition") {
      script_.Condition(ParseExpression(t, 1, t.size()));
    } else if (word == "begin" && t.size() == 1) {
      script_.BeginChain();
      ++openChains_;
    } else if (word == "next" && t.size() == 1 && openChains_ > 0) {
      script_.NextBlock();
    } else if (word == "end" && t.size() == 1 && openChains_ > 0) {
      script_.EndChain();
      --openChains_;
    } else if ((word == "goto" || word == "gosub") && t.size() >= 2) {
      // May create the label; its position can follow on a later line.
      const auto label = LabelNamed(t[1]);
      if (t.size() == 2) {
        word == "goto" ? script_.Goto(label) : script_.Gosub(label);
      } else {
        // The condition's tokens stand directly after the name, without parentheses.
        const Expression condition = ParseExpression(t, 2, t.size());
        word == "goto" ? script_.GotoIf(condition, label) : script_.GosubIf(condition, label);
      }
    } else if (word == "message" && t.size() >= 3) {
      std::vector<std::string> lines;
      // Lines start at token 3, after slot and flag. A message without lines is accepted and gets
      // an empty block.
      for (size_t i = 3; i < t.size(); ++i) {
        if (!IsText(t[i])) throw SourceError("message lines are texts");
        lines.push_back(Text(t[i]));
      }
      script_.Message(Number16(t[1]), Number16(t[2]), lines);
    } else if (word == "stop" && t.size() == 1) {
      script_.End();
    } else {
      throw SourceError("unknown statement: " + word);
    }
  }

  std::vector<uint8_t> Finish() {
    if (openChains_ != 0) throw SourceError("a block chain is not ended");
    // Labels are visited in name order, so with several unplaced ones the alphabetically first is
    // reported. After both checks, Build() finds no open chain or unbound label.
    for (const auto& [name, label] : labels_) {
      if (!bound_[name]) throw SourceError("label never placed: " + name);
    }
    return script_.Build();
  }

 private:
  ScriptAssembler::Label LabelNamed(const std::string& name) {
    auto found = labels_.find(name);
    if (found != labels_.end()) return found->second;
    return labels_[name] = script_.NewLabel();
  }

  static uint8_t OpcodeNumber(const std::string& token) {
    const uint32_t value = Number(token);
    // The range is tested before the cast, which would otherwise turn 295 into 39, a different
    // opcode.
    if (value > 0xFF || !IsOpcodeByte(uint8_t(value))) throw SourceError("not an opcode: " + token);
    return uint8_t(value);
  }

  ScriptAssembler script_;
  std::map<std::string, ScriptAssembler::Label> labels_;
  std::map<std::string, bool> bound_;
  int openChains_ = 0;
};

}  // namespace

SourceResult AssembleSource(const std::string& source) {
  SourceAssembler assembler;
  size_t lineNumber = 0;
  size_t start = 0;
  try {
    // The "<=" gives an empty source one empty line, as it does the end of "stop\n", whose size is
    // 5: start goes 0, 5, 6. Errors from Finish() therefore carry the number of this last line.
    while (start <= source.size()) {
      size_t end = source.find('\n', start);
      if (end == std::string::npos) end = source.size();
      ++lineNumber;
      assembler.Line(Tokens(source.substr(start, end - start)));
      start = end + 1;
    }
    return {assembler.Finish(), {}};
  } catch (const SourceError& error) {
    return {{}, "line " + std::to_string(lineNumber) + ": " + error.what()};
  }
}
