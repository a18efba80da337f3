// The RPN interpreter: evaluates the code of one RPNequation for one
// observation of the current page over the process-wide evaluation state
// (the stack of 205 cells, ten alias registers, the formula string ring).
// Evaluations must not nest or interleave: the state is shared and unlocked.
#pragma once

#include <cstdint>

#include "expr/eval/builtin_functions.h"

class RPNequation;
class vstring;

// The value of the formula at observation obs (0-based on the current page).
// NA at once, with nothing run, while an error is pending. An instruction
// that raises an error still pushes its result (NA as a rule) and the
// evaluation goes on; at the end an infinite result becomes NA with error 60,
// and an error pending under a valid result is cleared. The caller must have
// prepared the equation (RPNequation::PrepareEvaluation).
double RPNEvaluate(RPNequation* equation, int obs);

// The string result of the last evaluation of a formula whose result is
// text; valid until the next evaluation. The evaluation itself returns the
// string's reference packed into a missing value: the high word 0x7FF80000,
// the low word the string's index in the formula string ring
// (FormulaStringAt).
const vstring& LastStringResult();
double PackedStringReference(const vstring* text);
const vstring& FormulaStringAt(uint32_t index);

// The steps of an evaluation that every evaluator of the code shares, so
// that generated code gives the interpreter's values and errors: the start
// (the string ring and the draw cursor), one instruction of the general
// dispatch at code index codeIndex with top the stack's top cell (false for
// an invalid opcode, error 500 set), and the three ends: a text result, a
// missing result (an infinite one raises 60 when no error is pending), and
// the clearing of an error that a valid result leaves pending.
void RPNBeginEvaluation(RPNequation* equation);
bool RPNExecuteInstruction(RPNequation* equation, int32_t codeIndex, FormulaCell* top, int obs);
double RPNFinishTextResult(const FormulaCell* result);
double RPNFinishMissingResult(double result);
void RPNKeepOnlyValidResult();
// The ten temporary registers of OP_PUSH_TEMP and OP_STORE_TEMP.
double* FormulaTemporaryRegisters();
// The two fused logarithms of ratios of series values: log(a / b) with the
// difference of the logarithms as its fall-back, and log(a / b) whose NA
// operands give NA without the division's error under the range tests.
double FormulaLogRatioSafe(double a, double b);
double FormulaLogRatio(double a, double b, bool checked);

// Whether observation obs + offset exists for the equation: inside the page
// and its shortest series, and on a page with cross-sections inside obs's
// cross-section.
bool ObsOffsetInRange(const RPNequation* equation, int obs, int offset);

// Makes the string ring hold at least count entries.
void ReserveFormulaStrings(int count);

// Observations one block dispatch evaluates at most.
constexpr int kBlockObservations = 128;

// Whether every instruction of the prepared code has a block form (numeric
// loads, arithmetic, comparisons, logic, LOG, EXP, ABS, SQR, LOG10, the
// trigonometric functions, @GAMMA, the NA tests, @RECODE).
bool IsBlockEvaluable(const RPNequation* equation);
// Whether the code calls a function that the block form evaluates over all
// of a block's values at once (@CNORM; LOG10, the trigonometric functions
// and @GAMMA, whose floating-point flags are tested once a block, the
// trigonometric functions and LOG10 going through the C library's vector
// forms): such a formula runs faster in blocks than in generated code,
// which calls the function an observation at a time.
bool CallsManyValueFunction(const RPNequation* equation);

// Evaluates observations first ... first + count - 1 (count at most
// kBlockObservations, none of them outside the page, no cross-sections to
// respect) into out, with the values RPNEvaluate gives them. False when any
// of them would raise an error (or the code has no block form): out is then
// not to be used, and the caller evaluates those observations one by one.
// Out may be the data the formula reads, at the same observations; a block
// that fails leaves such an out as it was.
bool RPNEvaluateBlock(RPNequation* equation, int first, int count, double* out);
