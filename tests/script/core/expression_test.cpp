// Expressions: every operator's arithmetic, references, strings and the
// deferred post-increments, as bytes in and variable values out.
#include <algorithm>
#include <utility>

#include "tests/script/core/script_fixture.h"

namespace {

using E = Expression;
using O = Operator;

// Assembles small scripts from expression builders, runs them through a script context, and checks
// the registers, flags and string slots left behind. The first table pairs statements with
// expected values, and ExpressionCaseTest joins each row's statements into one script and runs it
// to its end. The second table holds raw statement bytes that load but must stop the first step
// with a given code. The single tests between and after them look at what a final value can't
// show: how long a temporary join lives, which pointer a register receives, and whose comparison
// decides text equality.
struct ExpressionCase {
  const char* name;
  std::vector<Expression> statements;  // each run as 0x13 expression 0x01
  // Pairs of index and expected value. The lists are filled by position, so a row that checks
  // flags alone still needs an empty registers list before them. A variable that a row doesn't
  // list is not checked.
  std::vector<std::pair<uint32_t, int32_t>> registers = {};
  std::vector<std::pair<uint32_t, int32_t>> flags = {};
  std::vector<std::pair<uint32_t, std::string>> strings = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure in
// place of a dump of the struct.
void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.name; }

// Builds postfix code: the target goes on the stack first and stays below while op takes left and
// right, then Assign stores the result through it. Operand order matters, as Binary(1, 0,
// O::Subtract, 1) has to give 0 - 1 = -1.
E Binary(uint16_t target, uint32_t left, O op, uint32_t right) {
  return E().Register(target).Int(left).Int(right).Op(op).Op(O::Assign);
}

// Some rows are easier to follow with the steps written out. The compound row takes r0 from 10
// through 7, 21, 5, 1, 16, 8, 8, 9 and 0x109 to 0x10A. With post-increments, both reads of r0 see
// 5, so r1 is 10 and r0 becomes 7 afterwards. A flag stores whether the value is nonzero, not its
// low bit: 0 + 2 leaves 1. Two post-decrements of a clear flag give -1, kept as 1, and then 0. In
// the index row, r10 indexed by r0 holding 4 writes r14.
const ExpressionCase kCases[] = {
    {"unsigned division and remainder",
     {Binary(0, 0xFFFFFFFF, O::Divide, 2), Binary(1, 0xFFFFFFFF, O::Remainder, 10)},
     {{0, 0x7FFFFFFF}, {1, 5}}},
    {"division by zero gives zero",
     {E().Register(0).Int(7).Int(0).Op(O::Divide).Op(O::Assign).Op(O::Discard)
          .Register(1).Int(7).Int(0).Op(O::Remainder).Op(O::Assign)},
     {{0, 0}, {1, 0}}},
    {"comparisons are unsigned",
     {Binary(0, 0xFFFFFFFF, O::Greater, 1), Binary(1, 0xFFFFFFFF, O::Less, 1),
      Binary(2, 3, O::LessEqual, 3), Binary(3, 2, O::GreaterEqual, 3),
      Binary(4, 3, O::Equal, 3), Binary(5, 3, O::NotEqual, 3)},
     {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}}},
    {"arithmetic wraps at 32 bits",
     {Binary(0, 0x7FFFFFFF, O::Add, 1), Binary(1, 0, O::Subtract, 1),
      Binary(2, 0x10000, O::Multiply, 0x10001)},
     {{0, int32_t(0x80000000)}, {1, -1}, {2, 0x10000}}},
    {"shifts take the count modulo 32 and shift right logically",
     {Binary(0, 1, O::ShiftLeft, 33), Binary(1, 0xFFFFFFFF, O::ShiftRight, 28)},
     {{0, 2}, {1, 15}}},
    {"bitwise and logical operators",
     {Binary(0, 0xC, O::And, 0xA), Binary(1, 0xC, O::Xor, 0xA), Binary(2, 0xC, O::Or, 0xA),
      Binary(3, 2, O::LogicalAnd, 0), Binary(4, 0, O::LogicalOr, 7)},
     {{0, 8}, {1, 6}, {2, 0xE}, {3, 0}, {4, 1}}},
    {"unary operators",
     {E().Register(0).Int(5).Op(O::Negate).Op(O::Assign),
      E().Register(1).Int(0).Op(O::Complement).Op(O::Assign),
      E().Register(2).Int(0).Op(O::Not).Op(O::Assign),
      E().Register(3).Int(9).Op(O::Not).Op(O::Assign)},
     {{0, -5}, {1, -1}, {2, 1}, {3, 0}}},
    {"post-increments apply after the expression, in order",
     {AssignRegister(0, 5),
      E().Register(1).Register(0).Op(O::PostIncrement).Register(0).Op(O::PostIncrement)
          .Op(O::Add).Op(O::Assign)},
     {{0, 7}, {1, 10}}},
    {"pre-increment writes at once and stays a reference",
     {AssignRegister(0, 5), E().Register(1).Register(0).Op(O::PreIncrement).Op(O::Assign),
      E().Register(0).Op(O::PreDecrement).Op(O::PreDecrement)},
     {{0, 4}, {1, 6}}},
    {"flags hold one bit; post-decrements of a flag apply in order",
     {E().Flag(3).Int(5).Op(O::Assign), E().Flag(4).Op(O::PostDecrement),
      E().Flag(5).Op(O::PostDecrement).Flag(5).Op(O::PostDecrement).Op(O::Discard)},
     {},
     {{3, 1}, {4, 1}, {5, 0}}},
    {"compound assignments store through the target",
     {AssignRegister(0, 10), E().Register(0).Int(3).Op(O::SubtractAssign),
      E().Register(0).Int(3).Op(O::MultiplyAssign), E().Register(0).Int(4).Op(O::DivideAssign),
      E().Register(0).Int(4).Op(O::RemainderAssign), E().Register(0).Int(4).Op(O::ShiftLeftAssign),
      E().Register(0).Int(1).Op(O::ShiftRightAssign), E().Register(0).Int(0xFF).Op(O::AndAssign),
      E().Register(0).Int(1).Op(O::XorAssign), E().Register(0).Int(0x100).Op(O::OrAssign),
      E().Register(0).Int(1).Op(O::AddAssign), AssignRegister(1, 9),
      E().Register(1).Int(0).Op(O::DivideAssign), E().Flag(0).Int(2).Op(O::AddAssign)},
     {{0, 0x10A}, {1, 0}},
     {{0, 1}}},
    {"index adds an immediate, a register's contents or a slot number",
     {E().Register(2).Int(1).Op(O::Index).Int(9).Op(O::Assign), AssignRegister(0, 4),
      E().Register(10).Register(0).Op(O::Index).Int(8).Op(O::Assign),
      E().String(1).String(2).Op(O::Index).Text("x").Op(O::Assign)},
     {{3, 9}, {14, 8}},
     {},
     {{3, "x"}}},
    {"a register can take another's contents",
     {AssignRegister(7, 42), E().Register(8).Register(7).Op(O::Assign)},
     {{8, 42}}},
    {"string assignment, append and the empty text",
     {E().String(0).Text("abc").Op(O::Assign), E().String(1).Text("de").Op(O::Assign),
      E().String(1).Text("fg").Op(O::AddAssign), E().String(2).Text("x").Op(O::Assign),
      E().String(2).Text("").Op(O::Assign), E().String(4).String(0).Op(O::Assign)},
     {},
     {},
     {{0, "abc"}, {1, "defg"}, {2, "<empty>"}, {4, "abc"}}},
    {"string joins and comparisons",
     {E().String(0).Text("ab").Text("cd").Op(O::Add).Op(O::Assign),
      E().String(1).String(0).Text("!").Op(O::Add).Op(O::Assign),
      E().Register(0).String(0).Text("abcd").Op(O::Equal).Op(O::Assign),
      E().Register(1).Text("ab").Text("ac").Op(O::NotEqual).Op(O::Assign),
      E().Register(2).String(9).Text("").Op(O::Equal).Op(O::Assign)},
     {{0, 1}, {1, 1}, {2, 1}},
     {},
     {{0, "abcd"}, {1, "abcd!"}}},
    {"increments of a string slot go through its flag",
     {E().String(5).Op(O::PreIncrement), E().Flag(6).Int(1).Op(O::Assign),
      E().String(6).Op(O::PostDecrement).Op(O::Discard), E().String(7).Int(3).Op(O::SubtractAssign)},
     {},
     {{5, 1}, {6, 0}, {7, 1}},
     {{5, "<empty>"}, {6, "<empty>"}, {7, "<empty>"}}},
    {"a text assigned to a flag sets it",
     {E().Flag(1).Text("").Op(O::Assign), E().Flag(2).String(9).Op(O::Assign)},
     {},
     {{1, 1}, {2, 1}}},
    {"the full-width slash becomes a newline",
     {E().String(0).Text("a\x81\x5E" "b").Op(O::Assign)},
     {},
     {},
     {{0, "a\nb"}}},
};

// A new fixture object is made for each row, with its own host and context, so rows can reuse
// register 0 without seeing what another row left there.
class ExpressionCaseTest : public ScriptTest,
                           public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(ExpressionCaseTest, GivesTheValues) {
  const ExpressionCase& c = GetParam();
  ScriptAssembler script;
  // The statements share one script and run in row order, so a later one can build on an earlier
  // one, as AssignRegister(0, 5) does for the increment rows.
  for (const Expression& statement : c.statements) script.ExpressionStatement(statement);
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  // Values are read after the script has ended, when the deferred post-increments of its last
  // statement have been applied too.
  ASSERT_EQ(RunToStop(), StopEndOfScript);
  // Registers are compared as signed 32-bit values, which is why the table writes 0xFFFFFFFF
  // results as -1 and casts 0x80000000.
  for (auto [index, value] : c.registers) EXPECT_EQ(Register(index), value) << "register " << index;
  for (auto [index, value] : c.flags) EXPECT_EQ(Flag(index), value) << "flag " << index;
  // String answers "<empty>" when GetString fails, so a row expecting that text checks that the
  // slot holds nothing, not that it holds those characters.
  for (auto& [slot, text] : c.strings) EXPECT_EQ(String(slot), text) << "slot " << slot;
}

// The generated names use the row's index because GoogleTest refuses spaces and punctuation in
// parameter names, and the row names contain both.
INSTANTIATE_TEST_SUITE_P(Operators, ExpressionCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A join inside an argument needs a string slot of its own. That slot must still hold the text
// when the command is handed to the caller, and must be empty once the following step has run.
TEST_F(ScriptTest, TemporaryJoinIsFreedBeforeTheNextStatement) {
  ScriptAssembler script;
  script.Command({Arg::Int(1), Arg::Expr(E().Text("ab").Text("cd").Op(O::Add))});
  // This second command gives the next step somewhere to return while the script is still running,
  // so the freeing is seen at an ordinary statement and not at the script's end.
  script.Command({Arg::Int(2)});
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  // The checks on this result have to come before the next Step call, since slot 512 no longer
  // holds the text after it.
  StepResult first = Step();
  ASSERT_EQ(first.kind, kStepCommand);
  // Asserted, not just expected, because arguments[1] is read below.
  ASSERT_EQ(first.argumentCount, 2u);
  // A temporary is handed over as its text.
  EXPECT_EQ(first.arguments[1].kind, kCommandArgText);
  // The argument's value is a plain integer field that carries the text's address here, so it is
  // cast back to a pointer.
  EXPECT_STREQ(reinterpret_cast<const char*>(first.arguments[1].value), "abcd");
  EXPECT_EQ(String(512), "abcd");
  // Set to the left text, then the right appended: old bytes + new + 1.
  EXPECT_EQ(Shell().strings[512].bytes, 3u + 2u + 1u);
  // The character count leaves out the NUL: 2 + 2 = 4. The byte count above is 6, one more than
  // the 5 bytes the text and its NUL take up.
  EXPECT_EQ(Shell().strings[512].characters, 4u);
  ASSERT_EQ(Step().kind, kStepCommand);
  EXPECT_EQ(String(512), "<empty>");
}

// The address of text (with its NUL) inside the main image, as a register
// keeps it.
int32_t AddressInImage(const std::vector<uint8_t>& image, const std::string& text) {
  // The search includes the NUL, so "sum" can't match the start of a longer text. It could still
  // match the tail of one, and the first match wins, so a text looked up here should not also end
  // another text in the same script.
  const auto found = std::search(image.begin(), image.end(), text.c_str(), text.c_str() + text.size() + 1);
  EXPECT_NE(found, image.end()) << text;
  // Registers are 32 bits wide, so where pointers are 64 bits the address is cut to its low half,
  // and the tests compare that half.
  return int32_t(reinterpret_cast<intptr_t>(image.data() + (found - image.begin())));
}

// Three ways for a text to reach a register: a literal gives its address in the image, a slot
// gives the address of the slot's own storage, and AddAssign adds the literal's address to the
// number already there.
TEST_F(ScriptTest, TextAssignedToARegisterIsItsPointer) {
  ScriptAssembler script;
  script.ExpressionStatement(E().Register(0).Text("literal").Op(O::Assign));
  script.ExpressionStatement(E().String(4).Text("slot").Op(O::Assign));
  script.ExpressionStatement(E().Register(1).String(4).Op(O::Assign));
  script.ExpressionStatement(AssignRegister(2, 3));
  script.ExpressionStatement(E().Register(2).Text("sum").Op(O::AddAssign));
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  ASSERT_EQ(RunToStop(), StopEndOfScript);
  // The addresses are those of the image the context loaded. A fresh Build of the same script
  // would hold equal bytes at a different place.
  const std::vector<uint8_t>& image = Shell().mainImage;
  EXPECT_EQ(Register(0), AddressInImage(image, "literal"));
  EXPECT_EQ(Register(1), int32_t(reinterpret_cast<intptr_t>(Shell().strings[4].text.data())));
  // The sum is made unsigned because an address near the top of the signed range plus 3 would
  // overflow an int32_t, which is undefined; unsigned arithmetic wraps as the script's own does.
  EXPECT_EQ(Register(2), int32_t(uint32_t(AddressInImage(image, "sum")) + 3));
}

// Replacing the host's comparison shows that Equal and NotEqual take their answer from it and do
// not compare the bytes themselves.
TEST_F(ScriptTest, TextEqualityIsTheHostsComparison) {
  // A host whose comparison holds every two texts equal.
  host_.compareText = [](const char*, const char*) { return 0; };
  ScriptAssembler script;
  script.ExpressionStatement(E().Register(0).Text("ab").Text("cd").Op(O::Equal).Op(O::Assign));
  // Slot 3 was never assigned, so an empty slot is shown to go through the same comparison as a
  // literal.
  script.ExpressionStatement(E().Register(1).String(3).Text("x").Op(O::NotEqual).Op(O::Assign));
  script.End();
  ASSERT_EQ(LoadMain(script), 0);
  ASSERT_EQ(RunToStop(), StopEndOfScript);
  // With the fixture's default strcmp these two results would be the other way round, 0 and 1.
  EXPECT_EQ(Register(0), 1);
  EXPECT_EQ(Register(1), 0);
}

struct BrokenExpression {
  const char* name;
  std::vector<uint8_t> statement;  // raw statement bytes
  // The stop code expected from the first step.
  int code;
};

void PrintTo(const BrokenExpression& c, std::ostream* os) { *os << c.name; }

// Adds the opening and closing bytes, so a row built with it fails through its content and not for
// want of an end. Rows about a missing end or a cut operand spell out their bytes instead.
std::vector<uint8_t> Statement(const E& expression) {
  std::vector<uint8_t> bytes{kExpressionStatement};
  bytes.insert(bytes.end(), expression.bytes().begin(), expression.bytes().end());
  bytes.push_back(kExpressionEnd);
  return bytes;
}

// The pushes come one after another with nothing taking a value off in between, so the stack depth
// grows to n before the single Discard.
std::vector<uint8_t> ManyOperands(int n) {
  E e;
  for (int i = 0; i < n; ++i) e.Int(1);
  return Statement(e.Op(O::Discard));
}

// The limits are tested at the first index outside them: register 1024, flag 1024 and slot 768.
// The index operator gets there by arithmetic, 767 + 1 = 768, and must give the same code as
// naming the slot directly. In the row that subtracts from a literal, the text's address serves as
// a register number, which is far past the count.
const BrokenExpression kBroken[] = {
    {"a byte that is no operand or operator", Statement(E().Int(1).Raw(0x20)), ErrBadFile},
    {"an operator without enough operands", Statement(E().Int(1).Op(O::Add)), ErrBadFile},
    {"a unary operator on an empty stack", Statement(E().Op(O::Negate)), ErrBadFile},
    {"an empty expression", {kExpressionStatement, 0x01}, ErrBadFile},
    {"an empty argument expression", {uint8_t(Opcode::Command), kExpressionArgument, 0x01}, ErrBadFile},
    {"an argument left without a value", {uint8_t(Opcode::Command), kExpressionArgument, kInt8Operand, 1, uint8_t(Operator::Discard), 0x01}, ErrBadFile},
    {"1025 operands overflow the stack", ManyOperands(1025), ErrStackFull},
    {"a register past the count", Statement(AssignRegister(1024, 1)), ErrRegisterIndex},
    {"a flag past the count", Statement(E().Flag(1024).Int(1).Op(O::Assign)), ErrFlagIndex},
    {"a string slot past the records", Statement(E().String(768).Text("a").Op(O::Assign)), ErrStringSlot},
    {"the index operator past the records",
     Statement(E().String(767).Int(1).Op(O::Index).Text("a").Op(O::Assign)), ErrStringSlot},
    {"assigning to an immediate", Statement(E().Int(1).Int(2).Op(O::Assign)), ErrBadArgument},
    {"a literal's value is read as a register",
     Statement(E().Register(0).Text("a").Int(1).Op(O::Subtract).Op(O::Assign)), ErrRegisterIndex},
    {"a number assigned to a string slot", Statement(E().String(0).Int(1).Op(O::Assign)), ErrBadArgument},
    {"an expression running past the image", {kExpressionStatement, kInt8Operand, 1}, ErrBadFile},
    {"an operand cut by the end of the image", {kExpressionStatement, kInt32Operand, 1, 2}, ErrBadFile},
    {"a text without its NUL", {kExpressionStatement, kTextOperand, 'a', 'b'}, ErrBadFile},
};

class BrokenExpressionTest : public ScriptTest,
                             public ::testing::WithParamInterface<BrokenExpression> {};

TEST_P(BrokenExpressionTest, StopsTheStep) {
  ScriptAssembler script;
  // No End follows the bytes. The rows about running past the image depend on their statement
  // being the last thing in it.
  for (uint8_t byte : GetParam().statement) script.Byte(byte);
  // Loading has to succeed even for these scripts, because the faults are found when the statement
  // runs and not before.
  ASSERT_EQ(LoadMain(script), 0);
  const StepResult result = Step();
  EXPECT_EQ(result.kind, kStepStopped);
  EXPECT_EQ(result.code, GetParam().code) << GetParam().name << "\n" << Listing();
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenExpressionTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Temporaries occupy slots 512 to 767, which is 256 records, so the 257th join of a single
// statement finds none left.
TEST_F(ScriptTest, TemporariesStopAtTheLastRecord) {
  // 300 joins in one statement ask for more temporaries than there are.
  E joins;
  joins.Text("a");
  // Each Add joins the text so far with one more letter, and every result takes a new temporary
  // instead of growing the last one.
  for (int i = 0; i < 300; ++i) joins.Text("b").Op(O::Add);
  ScriptAssembler script;
  script.ExpressionStatement(joins.Op(O::Discard)).End();
  ASSERT_EQ(LoadMain(script), 0);
  EXPECT_EQ(Step().code, ErrStringSlot);
  // The next temporary number rests at the slot count, one past the last valid slot.
  EXPECT_EQ(Shell().nextTempString, kStringSlotCount);
  // The first join makes 2 characters and each later one adds 1, so the 256th, held in slot 767,
  // has 257.
  EXPECT_EQ(String(767).size(), 257u);
  // The next step frees 512-767 and nothing beyond.
  EXPECT_EQ(Step().code, ErrStringSlot);
  EXPECT_EQ(Shell().nextTempString, kStringSlotCount);
}

}  // namespace
