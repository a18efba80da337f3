// Machine code generated for one compiled formula: x86-64 SSE2 code of the
// formula's RPN code with three entries (the checking entry, the main entry
// and the range entry, which takes two or four observations at a time in
// packed registers where the formula allows), held in executable pages that
// are never writable at the same time, and released with the formula.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "expr/eval/rpn_equation.h"

// What the generated code reads of its formula at run time, refreshed from
// the formula whenever its evaluator is selected (the tables move when the
// formula is bound again). Plain fields at fixed offsets.
struct NativeBindings {
    const SeriesSlot* slots = nullptr;
    double* const* coefficients = nullptr;
    const double* scalars = nullptr;
    int32_t observationLimit = 0;
    int32_t panelPage = 0;
    // Non-zero while the range entry must take the observations one at a
    // time and in order, each after the store of the one before: a run of a
    // formula that reads its own target at a lag. Set by the caller around
    // such a run.
    int32_t sequential = 0;
    // Where non-null, the range entry's scalar loop keeps the value each
    // observation t held before its store at saved[t], with a store past
    // the cache: a run of a recursion keeps what a break must put back
    // while it reads the target anyway, instead of in a pass of its own.
    // Set by the caller around such a run; the packed loop never runs then.
    double* saved = nullptr;
    // The evaluation of one observation with every rule of the interpreter,
    // which the range entry's quick loop hands an observation to when its
    // one test finds something out of the ordinary (an NA, an infinity, a
    // zero divisor): the code's own main entry where it is written apart
    // from the range entry, else the interpreter. Set when the code is
    // installed.
    RPNEvaluator fallback = nullptr;
};

// The last operands of an elementary function whose operands do not change
// between observations, and its result (see the generator). The operands
// start as a NaN, which the code never takes for a match. The code passes
// an operand's bits to an integer register through scratch.
struct RememberedCall {
    uint64_t operands[2] = {~0ULL, ~0ULL};
    uint64_t result = 0;
    uint64_t scratch = 0;
};

class NativeCode {
public:
    NativeCode() = default;
    ~NativeCode();
    NativeCode(const NativeCode&) = delete;
    NativeCode& operator=(const NativeCode&) = delete;

    // Refreshes the bindings from the formula.
    void Bind(const RPNequation& equation);
    // Whether the code was generated from the formula's present code and
    // series lags.
    bool Matches(const RPNequation& equation) const;

    RPNEvaluator checking = nullptr;
    RPNEvaluator main = nullptr;
    // Null when the code calls anything but the elementary functions (texts,
    // windows, draws, data of other objects): such formulas run observation
    // by observation.
    RPNRangeEvaluator range = nullptr;
    // How many observations the range entry takes at a time in packed
    // registers (2 with SSE2, 4 with AVX2); 1 when it runs them one by one.
    int packedLanes = 1;
    NativeBindings bindings;
    // The remembered calls, each for the instruction at its code index
    // (stored plus one; 0 for a free entry), at fixed addresses that the
    // code reads and writes. A formula with more such calls computes the
    // others at every observation.
    static constexpr int kRememberedCalls = 8;
    RememberedCall remembered[kRememberedCalls];
    int32_t rememberedAt[kRememberedCalls] = {};
    // The lags the inlined series loads read, 0 among them, each once; the
    // smallest and the largest of them.
    std::vector<int> lags{0};
    int smallestLag = 0;
    int largestLag = 0;
    // The code and the slot lags it was generated from.
    std::vector<int32_t> sourceCode;
    std::vector<int> sourceLags;
    // The block of the runtime's allocator holding the entries.
    void* block = nullptr;
};

// Whether this build and processor can run generated code (x86-64 with
// SSE2).
bool NativeCodeSupported();
// Whether formulas get generated code: the "Intel Op Code" option of section
// "Options" (default 1), read once, on a processor that runs it. The setter
// changes it for the rest of the process (the options dialog, tests).
bool NativeCodeEnabled();
void SetNativeCodeEnabled(bool enabled);

// The widest packed form that range entries generated from now on may take:
// 4 lanes, 2 or 1 (none); the processor caps it. For the tests of each form.
void SetNativePackedLanes(int lanes);

// Translates the prepared formula's code. Null when an error is pending
// before it starts (nothing is kept), when an instruction has no body (error
// 500 "invalid opcode"), when the executable block cannot be had (error 4),
// or when the generator itself fails (no error: the interpreter stays).
std::unique_ptr<NativeCode> GenerateNativeCode(RPNequation& equation);

// Evaluates the observations first ... last of the prepared formula in order
// into out (out[0] for first), as as many calls of its installed evaluator
// would, stopping after an observation that leaves an error pending (its NA
// stored); returns the observation after the last one evaluated. out is the
// formula's own target (slot 0), so a formula that reads its target takes
// the observations one at a time and in order, each reading the values
// stored before it. Generated code with a range entry runs them in one loop
// of its own; the observations outside the reach of the lags of a checked
// evaluation go one by one through the installed evaluator.
int EvaluateFormulaRun(RPNequation& equation, int first, int last, double* out);

// The code blocks alive now, for the tests of their release.
int LiveNativeCodeBlocks();
