// The layout of compiled formula code: 32-bit words, a five-word header, the
// postfix instructions (rpn_opcodes.def), OP_END and two trailer words (the
// target kind and the target slot), and the limits that keep every formula
// inside the process-wide evaluation state.
#pragma once

#include <cstdint>
#include <cstring>

enum RpnOpcode : int32_t {
#define RPN_OPCODE(number, name, operandWords, fast, text) name = number,
#define RPN_FUNCTION(number, name, text) name = number,
#include "expr/eval/rpn_opcodes.def"
};

// Words 0-4 of the code: word 0 the index of OP_END, word 1 the total word
// count, words 2-4 zero. The first instruction is word 5.
constexpr int kCodeHeaderWords = 5;
constexpr int32_t kFirstOpcode = OP_PUSH_SERIES;
constexpr int32_t kLastOpcode = 25424;

// Numbers the compiler uses as tokens only; they never stay in code.
constexpr int32_t kTokenNA = 25040;
constexpr int32_t kTokenStart = 25050;
constexpr int32_t kTokenUnaryPlus = 25051;
constexpr int32_t kTokenComma = 25419;
constexpr int32_t kTokenOpen = 25420;
constexpr int32_t kTokenClose = 25421;
constexpr int32_t kTokenAlphaSeries = OP_PUSH_ALPHA;

// The evaluation stack holds this many 8-byte cells; the compiler refuses a
// formula whose code would need more (error 12), and the preparation of an
// evaluation refuses any code that would, whoever wrote it (error 500).
constexpr int kEvaluationStackCells = 205;
// The formula string ring holds at least this many temporary strings; a
// formula that takes more temporaries in one evaluation enlarges the ring for
// itself, so that no string still on the stack is ever handed out again.
constexpr int kMinimumStringRing = 24;

// The number of operand words after the opcode word, from the opcode table.
// Slots are one word; inline doubles two (little-endian, low word first).
constexpr int OperandWordCount(int32_t op) {
    switch (op) {
#define RPN_OPCODE(number, name, operandWords, fast, text) \
    case number:                                         \
        return operandWords;
#include "expr/eval/rpn_opcodes.def"
    default:
        return 0;
    }
}

// The function numbers fall into classes by their argument count: one
// argument from OP_NOT to kLastOneArgumentNumber (the unary operators
// among them), the binary operators from OP_ADD to kLastBinaryOperator, two
// arguments from there to OP_GROUP_MEMBER, three from OP_BESSELI to OP_BESSELK,
// four from OP_BETAINCDER to OP_NPER4, five from OP_PV5 to OP_NPER5.
constexpr int32_t kLastOneArgumentNumber = 25146;
constexpr int32_t kLastBinaryOperator = 25173;

// The row statistics over the members of a group (@COLUMNS ... @RSUMSQ),
// each taking one group reference; @RVALCOUNT (OP_RVALCOUNT) takes a value
// after it.
constexpr bool IsRowFunctionOpcode(int32_t op) { return op >= OP_COLUMNS && op <= OP_RSUMSQ; }

// 1 when the opcode is an instruction the interpreter knows.
bool IsKnownOpcode(int32_t op);

inline double ReadInlineDouble(const int32_t* words) {
    double value;
    std::memcpy(&value, words, sizeof value);
    return value;
}
inline void WriteInlineDouble(int32_t* words, double value) { std::memcpy(words, &value, sizeof value); }
