/*
 * Turns compiled script bytes into a text listing, one line per statement, each starting with its
 * offset in hex. A single cursor moves forward through the code: Run starts a statement wherever
 * it stands, and Statement hands nested parts to Expression and Operand, which append to the same
 * output. Bytes that don't parse are shown rather than ending the listing, and reading goes on
 * from the cursor.
 */
#include "script/assembler/disassembler.h"

#include <cstdio>
#include <iterator>

#include "script/core/code_bytes.h"

namespace {

// Indexed by the operator byte minus Operator::Index, so the order must follow that enum; the
// assertion below catches only a wrong count.
const char* const kOperatorNames[] = {
    "[]", "++", "--", "++pre", "--pre", "neg", "~", "!", "*", "/", "%", "+", "-", "<<", ">>",
    "<", "<=", ">", ">=", "==", "!=", "&", "^", "|", "&&", "||", ",", "=", "+=", "-=", "*=",
    "/=", "%=", "<<=", ">>=", "&=", "^=", "|="};
static_assert(std::size(kOperatorNames) == kOperatorCount);

class Lister {
 public:
  explicit Lister(const std::vector<uint8_t>& code) : code_(code) {}

  std::string Run() {
    while (at_ < code_.size()) Statement();
    return out_;
  }

 private:
  bool Has(size_t n) const { return at_ + n <= code_.size(); }
  // Little-endian: bytes 34 12 give 0x1234. The caller checks the range with Has first.
  uint32_t Word(size_t at, int bytes) const {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | code_[at + i];
    return value;
  }

  void Put(const std::string& text) { out_ += text; }
  void PutNumber(const char* format, uint32_t value) {
    // The longest text, " (length 4294967295)", takes 21 bytes with its terminator.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    out_ += buffer;
  }

  // One operand or argument at at_; false when the byte is none.
  bool Operand() {
    const uint8_t byte = code_[at_];
    static const int kSizes[] = {1, 2, 4};
    if (byte >= kInt8Operand && byte <= kInt32Operand && Has(1 + kSizes[byte - kInt8Operand])) {
      PutNumber(" %u", Word(at_ + 1, kSizes[byte - kInt8Operand]));
      at_ += 1 + kSizes[byte - kInt8Operand];
    } else if (byte == kTextOperand) {
      size_t end = at_ + 1;
      while (end < code_.size() && code_[end] != 0) ++end;
      if (end == code_.size()) return false;
      Put(" \"" + std::string(code_.begin() + long(at_) + 1, code_.begin() + long(end)) + "\"");
      at_ = end + 1;
    } else if (byte >= kFlagOperand && byte <= kStringOperand && Has(3)) {
      Put(byte == kFlagOperand ? " f" : byte == kRegisterOperand ? " r" : " s");
      PutNumber("%u", Word(at_ + 1, 2));
      at_ += 3;
    } else {
      return false;
    }
    return true;
  }

  // The expression after its opener, up to and past its 0x01.
  bool Expression() {
    while (at_ < code_.size() && code_[at_] != kExpressionEnd) {
      const uint8_t byte = code_[at_];
      if (IsOperatorByte(byte)) {
        Put(std::string(" ") + kOperatorNames[byte - uint8_t(Operator::Index)]);
        ++at_;
      } else if (!Operand()) {
        return false;
      }
    }
    if (at_ == code_.size()) return false;
    ++at_;
    return true;
  }

  void Unreadable() {
    PutNumber(" ?? 0x%02X", code_[at_]);
    ++at_;
  }

  void Statement() {
    PutNumber("%04X:", uint32_t(at_));
    const uint8_t byte = code_[at_];
    if (byte == kEndOfScript) {
      Put(" stop");
      ++at_;
    } else if ((byte == kChainStart || byte == kBlockNext) && Has(kBlockHeadBytes) &&
               code_[at_ + 1] == kInt32Operand) {
      Put(byte == kChainStart ? " begin" : " next");
      PutNumber(" (length %u)", Word(at_ + 2, 4));
      at_ += kBlockHeadBytes;
    } else if (byte == kBlockNext || byte == kChainEnd) {
      Put(byte == kBlockNext ? " next" : " end");
      ++at_;
    } else if (byte == kTextLine) {
      Put(" line");
      const size_t start = at_ + 1;
      at_ = start;
      while (at_ < code_.size() && code_[at_] != 0) ++at_;
      Put(" \"" + std::string(code_.begin() + long(start), code_.begin() + long(at_)) + "\"");
      // Text cut off by the end of the code has no terminator to step over.
      if (at_ < code_.size()) ++at_;
    } else if (byte == kExpressionStatement || byte == kCondition) {
      Put(byte == kExpressionStatement ? " expr" : " condition");
      ++at_;
      if (!Expression()) Put(" <cut off>");
    } else if (IsOpcodeByte(byte)) {
      PutNumber(" statement %u", byte);
      ++at_;
      while (at_ < code_.size()) {
        const uint8_t next = code_[at_];
        if (next == kExpressionArgument) {
          Put(" (");
          ++at_;
          if (!Expression()) {
            Put(" <cut off>");
            break;
          }
          // A byte that is no argument is left in place and opens the next statement.
          Put(" )");
        } else if (!(next >= kInt8Operand && next <= kStringOperand) || !Operand()) {
          break;
        }
      }
    } else {
      Unreadable();
    }
    Put("\n");
  }

  const std::vector<uint8_t>& code_;
  size_t at_ = 0;
  std::string out_;
};

}  // namespace

std::string DisassembleCode(const std::vector<uint8_t>& code) { return Lister(code).Run(); }
