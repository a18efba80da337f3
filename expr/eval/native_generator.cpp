// The generator of machine code for formulas: translates RPN code into x86-64
// SSE2 scalar code with the interpreter's values, errors and NA rules,
// straight through asmjit's Assembler with fixed registers for formulas
// whose calls are all of elementary functions, else through its Compiler,
// whose register allocation holds the numeric stack.
#include "expr/eval/native_code.h"

#if defined(__x86_64__)

#include <asmjit/x86.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <math.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/native_packed.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_interpreter.h"

using namespace asmjit;

namespace {

int liveBlocks = 0;

// The process-wide runtime: created at the first translation and kept for
// the life of the process (formulas that outlive every other object still
// release their code into it). Its allocator maps each page twice, once
// readable and writable and once readable and executable, so no page is
// ever writable and executable at once.
JitRuntime& Runtime() {
    static JitRuntime* runtime = [] {
        JitAllocator::CreateParams params{};
        params.options = JitAllocatorOptions::kUseDualMapping;
        return new JitRuntime(&params);
    }();
    return *runtime;
}

// The code holder and the compiler of every translation, kept for the life
// of the process like the runtime. Their memory (the compiler's node, data
// and register-allocation zones) is emptied after each translation but kept:
// a translation that allocated and freed it afresh moved the top of the
// heap up and down each time, and returning it to the system flushed the
// address translations of every thread of the process, which cost more than
// the translation itself.
struct Workspace {
    CodeHolder code;
    x86::Compiler compiler;
    x86::Assembler assembler;
    // The constants of code written straight through the assembler.
    Zone constantZone{4096};
    ConstPool constants{&constantZone};
};
Workspace*& TranslationWorkspace() {
    static Workspace* workspace = new Workspace();
    return workspace;
}
// A translation whose code is larger than this gives its memory back: an
// unusually long formula does not keep its zones for the rest of the run.
constexpr size_t kKeptTranslationCode = 256 * 1024;

// Where the generated code finds a slot's data pointer.
size_t SlotDataOffset() {
    static const size_t offset = [] {
        SeriesSlot probe;
        return static_cast<size_t>(reinterpret_cast<const char*>(&probe.data) - reinterpret_cast<const char*>(&probe));
    }();
    return offset;
}

class RecordingErrorHandler : public ErrorHandler {
public:
    void handleError(Error err, const char*, BaseEmitter*) override {
        if (error == kErrorOk) error = err;
    }
    Error error = kErrorOk;
};

// Helpers the code calls (plain functions of the SysV ABI).
int BoundsTest(RPNequation* equation, int obs) { return equation->ObsWithinBounds(obs) ? 1 : 0; }
double LogRatioSafe(double a, double b) { return FormulaLogRatioSafe(a, b); }
double LogRatio(double a, double b, RPNequation* equation) { return FormulaLogRatio(a, b, equation->checkFlag != 0); }
// The interpreter's end of a numeric evaluation.
double FinishResult(double result) {
    if (IsMissing(result)) return RPNFinishMissingResult(result);
    RPNKeepOnlyValidResult();
    return result;
}
int ExecuteInstruction(RPNequation* equation, int32_t codeIndex, FormulaCell* top, int obs) {
    return RPNExecuteInstruction(equation, codeIndex, top, obs) ? 1 : 0;
}

constexpr uint64_t kExponentMask = 0x7FF0000000000000ULL;

// Opcodes the interpreter's general dispatch runs itself (before it looks in
// the function table); the generated code hands them to it.
bool InterpreterRunsItself(int32_t op) {
    switch (op) {
    case OP_PUSH_SERIES_REF: case OP_PUSH_OBJREF: case OP_PUSH_OBJREF_ALPHA: case OP_PUSH_ALPHA:
    case OP_PUSH_SAMPLE: case OP_PUSH_AUX_REF: case OP_SEAS: case OP_LAG_DYN: case OP_LAG_DYN_ALPHA:
    case OP_GROUP_MEMBER: case OP_RVALCOUNT: case OP_PUSH_STRING: case OP_CELLID: case OP_OBSID:
    case OP_TREND: case OP_TRENDC: case OP_CROSSID: case OP_OBSRANGE: case OP_YEAR: case OP_QUARTER:
    case OP_MONTH: case OP_DAY: case OP_WEEKDAY: case OP_DATE: case OP_ENDDATE: case OP_NOW:
    case OP_OBSSMPL: case OP_SEQ: case OP_SNE: case OP_SGT: case OP_SLT: case OP_SGE: case OP_SLE:
    case OP_SEQNA: case OP_SNEQNA: case OP_CONCAT: case OP_SRECODE: case OP_ISEMPTY: case OP_LEN:
    case OP_LENGTH: case OP_TRIM: case OP_UPPER: case OP_LOWER: case OP_AF_ADD: case OP_AF_SUB: case OP_AF2_ADD:
    case OP_AF2_SUB:
        return true;
    default:
        return IsRowFunctionOpcode(op);
    }
}

// The numeric series loads that the code inlines.
bool IsInlineSeriesLoad(int32_t op) {
    switch (op) {
    case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES: case OP_ADD_SERIES:
    case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
    case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO:
        return true;
    default:
        return false;
    }
}

// The series slots an inlined load reads.
int LoadedSlots(const int32_t* at, int32_t* slots) {
    switch (at[0]) {
    case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
        slots[0] = at[2];
        return 1;
    case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO:
        slots[0] = at[1];
        slots[1] = at[2];
        return 2;
    default:
        slots[0] = at[1];
        return 1;
    }
}

// The state of a translation written straight through the assembler, with
// no register allocation: the formula's values take the physical registers
// xmm0 ... xmm14 (xmm15 holds the result) and the scratch registers rcx, rdx,
// rsi, rdi, r8 ... r11, all of which a call may change, so a call saves the
// ones in use in the frame and loads them back after it. The loop keeps the
// observation in rbx, the output base in rbp, the series slots in r12, the
// coefficient and scalar tables in r13 and r14 (where the code reads none,
// the data pointers of its first series) and the pending error's address in
// r15; rax is the scratch of a call's address and of a series' data
// pointer. The frame (from rsp): the saved vector registers, the saved
// scratch registers, the formula, the last observation, then the stack's
// cells. A translation that runs out of registers marks itself failed and
// the compiler translates the formula instead.
struct DirectFrame {
    static constexpr int32_t kSavedXmm = 0;
    static constexpr int32_t kSavedGp = 16 * 16;
    static constexpr int32_t kFormula = kSavedGp + 16 * 8;
    static constexpr int32_t kLast = kFormula + 8;
    static constexpr int32_t kCells = kLast + 8;
    static constexpr uint32_t kValueRegisters = 0x7FFF;  // xmm0 ... xmm14
    static constexpr uint32_t kScratchRegisters = (1u << 1) | (1u << 2) | (1u << 6) | (1u << 7) | (0xFu << 8);
    ConstPool* constants = nullptr;
    Label constantLabel;
    uint32_t freeXmm = kValueRegisters;
    uint32_t freeGp = kScratchRegisters;
    bool failed = false;
};

// One translation of a formula's code into the body of an evaluation at
// observation t, emitted into a function under construction. The numeric
// stack is a list of entries, each a virtual register or a cell of the
// frame's cell array (where the general dispatch reads and writes stack
// cells: texts, references, and the numbers around them).
class Translator {
public:
    Translator(x86::Compiler& cc, RPNequation& eq, NativeCode& native)
        : cc_(*cc.as<x86::Emitter>()), compiler_(&cc), eq_(eq), native_(native) {}
    Translator(x86::Assembler& a, DirectFrame& frame, RPNequation& eq, NativeCode& native)
        : cc_(*a.as<x86::Emitter>()), direct_(&frame), eq_(eq), native_(native) {}

    // What a formula needs from its code: general calls (which need the
    // evaluation's start) and the series pointers to load.
    void Survey() {
        const std::vector<int32_t>& code = eq_.code;
        const int end = code[0];
        std::vector<char> used(eq_.series.size(), 0);
        quickForm_ = eq_.targetKind != kTargetAlphaSeries;
        int previous = -1;
        for (int pc = kCodeHeaderWords; pc < end; previous = pc, pc += 1 + OperandWordCount(code[pc])) {
            const int32_t op = code[pc];
            if (!HasQuickForm(op)) {
                // A power has one only as the square the body writes as a
                // product.
                const bool square = op == OP_POW && previous >= 0 && code[previous] == OP_PUSH_CONST &&
                                    ReadInlineDouble(&code[previous + 1]) == 2.0;
                if (!square) quickForm_ = false;
            }
            if (IsInlineSeriesLoad(op)) {
                int32_t slots[2];
                const int n = LoadedSlots(&code[pc], slots);
                for (int i = 0; i < n; ++i) used[static_cast<size_t>(slots[i])] = 1;
            } else if (!IsInline(op)) {
                const BuiltinFunction* function = InterpreterRunsItself(op) ? nullptr : FindBuiltinFunction(op);
                if (!function || function->general) generalCalls_ = true;
            }
            if (op == OP_PUSH_COEF || op == OP_ADD_COEF_TIMES_SERIES) coefficients_ = true;
            if (op == OP_PUSH_SCALAR || op == OP_ADD_SCALAR_TIMES_SERIES) scalars_ = true;
        }
        for (size_t s = 0; s < used.size(); ++s)
            if (used[s]) usedSlots_.push_back(static_cast<int>(s));
    }
    bool GeneralCalls() const { return generalCalls_; }
    // Whether the body has a quick form (see EmitQuickBody).
    bool QuickForm() const { return quickForm_ && !generalCalls_; }

    // Loads the base pointers once: the bindings, the series pointers, the
    // coefficient and scalar tables.
    void LoadBases() {
        assert(compiler_ && "the bases of a translation through the assembler are fixed registers");
        bindings_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
        cc_.mov(bindings_, imm(reinterpret_cast<uint64_t>(&native_.bindings)));
        slotPointers_.assign(eq_.series.size(), x86::Gp());
        if (!usedSlots_.empty()) {
            x86::Gp slots = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
            cc_.mov(slots, x86::qword_ptr(bindings_, offsetof(NativeBindings, slots)));
            for (int s : usedSlots_) {
                x86::Gp data = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
                const int64_t offset = static_cast<int64_t>(s) * static_cast<int64_t>(sizeof(SeriesSlot)) +
                                       static_cast<int64_t>(SlotDataOffset());
                if (offset <= INT32_MAX) {
                    cc_.mov(data, x86::qword_ptr(slots, static_cast<int32_t>(offset)));
                } else {
                    x86::Gp at = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
                    cc_.mov(at, imm(offset));
                    cc_.mov(data, x86::qword_ptr(slots, at));
                }
                slotPointers_[static_cast<size_t>(s)] = data;
            }
        }
        if (coefficients_) {
            coefficientTable_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
            cc_.mov(coefficientTable_, x86::qword_ptr(bindings_, offsetof(NativeBindings, coefficients)));
        }
        if (scalars_) {
            scalarTable_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
            cc_.mov(scalarTable_, x86::qword_ptr(bindings_, offsetof(NativeBindings, scalars)));
        }
        errorCode_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
        cc_.mov(errorCode_, imm(reinterpret_cast<uint64_t>(&CurrentError().code)));
        cells_ = compiler_->newStack(static_cast<uint32_t>((eq_.stackDepth + 2) * 8), 16);
    }

    // Loads the bases of a translation through the assembler (see
    // DirectFrame): the slot table into r12, the coefficient and scalar
    // tables into r13 and r14 where the code reads them, and where it does
    // not, the data pointers of its first series slots instead, which the
    // loads then read without the slot table.
    void LoadDirectBases() {
        cc_.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&native_.bindings)));
        cc_.mov(x86::r12, x86::qword_ptr(x86::rax, offsetof(NativeBindings, slots)));
        std::vector<x86::Gp> spare;
        if (coefficients_) {
            coefficientTable_ = x86::r13;
            cc_.mov(x86::r13, x86::qword_ptr(x86::rax, offsetof(NativeBindings, coefficients)));
        } else {
            spare.push_back(x86::r13);
        }
        if (scalars_) {
            scalarTable_ = x86::r14;
            cc_.mov(x86::r14, x86::qword_ptr(x86::rax, offsetof(NativeBindings, scalars)));
        } else {
            spare.push_back(x86::r14);
        }
        slotPointers_.assign(eq_.series.size(), x86::Gp());
        for (size_t i = 0; i < spare.size() && i < usedSlots_.size(); ++i) {
            const int64_t offset = static_cast<int64_t>(usedSlots_[i]) * static_cast<int64_t>(sizeof(SeriesSlot)) +
                                   static_cast<int64_t>(SlotDataOffset());
            if (offset > INT32_MAX) break;
            cc_.mov(spare[i], x86::qword_ptr(x86::r12, static_cast<int32_t>(offset)));
            slotPointers_[static_cast<size_t>(usedSlots_[i])] = spare[i];
        }
        cc_.mov(x86::r15, imm(reinterpret_cast<uint64_t>(&CurrentError().code)));
        errorCode_ = x86::r15;
        cells_ = x86::qword_ptr(x86::rsp, DirectFrame::kCells);
    }

    x86::Gp ErrorCodeAddress() const { return errorCode_; }
    x86::Gp BindingsAddress() const { return bindings_; }
    // The bases for a packed body of the same code.
    PackedBases Bases() const {
        PackedBases bases;
        bases.slotPointers = &slotPointers_;
        bases.coefficientTable = coefficientTable_;
        bases.scalarTable = scalarTable_;
        return bases;
    }

    // A range loop that takes the observations in order stores each result
    // where a later observation may read it: in a recursion the target one
    // observation back. The slot that reads the target there can take the
    // value stored by the observation before from a register instead of
    // memory, so that each observation does not wait for a store and a
    // load of the one before. Whether the slot reads exactly where the loop
    // stores, one observation back, is known only when the loop starts
    // (from the caller's out pointer; base is out less first observations):
    // the loop then runs a copy of itself translated under Forward(true),
    // entered through LoadPrevious wherever it starts after stores made
    // elsewhere (the caller's, the packed groups'), which copies each result
    // it stores into the register with KeepPrevious. The compiler's
    // translation only (its registers live across calls). Returns false
    // when no slot reads the target so.
    bool ForwardPrevious(x86::Gp base) {
        assert(compiler_ && "forwarding needs the compiler's registers");
        if (eq_.series.empty()) return false;
        const SeriesSlot& target = eq_.series[0];
        for (int s : usedSlots_) {
            const SeriesSlot& slot = eq_.series[static_cast<size_t>(s)];
            if (s == 0 || slot.object != target.object || slot.lag != target.lag - 1) continue;
            const x86::Gp data = slotPointers_[static_cast<size_t>(s)];
            if (!data.isValid() || slot.lag < -(1 << 27) || slot.lag > (1 << 27)) return false;
            candidateSlot_ = s;
            forwarding_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
            previous_ = NewRegister<x86::Xmm>(*compiler_, TypeId::kInt32x4);
            cc_.lea(forwarding_, x86::ptr(data, (slot.lag + 1) * 8));
            cc_.sub(forwarding_, base);
            cc_.xorpd(previous_, previous_);
            return true;
        }
        return false;
    }
    // Where the slot does not read the loop's own stores, on to the loop
    // that reads memory.
    void JumpUnlessForwarding(Label to) {
        cc_.test(forwarding_, forwarding_);
        cc_.jnz(to);
    }
    // The value stored one observation before t, into the register.
    void LoadPrevious(x86::Gp base) { cc_.movsd(previous_, x86::qword_ptr(base, t64Loop_, 3, -8)); }
    // The result just stored at t, for the next observation.
    void KeepPrevious(x86::Xmm result) { cc_.movapd(previous_, result); }
    // Whether the body translated next reads the forwarded slot from the
    // register.
    void Forward(bool on) { forwardedSlot_ = on ? candidateSlot_ : -1; }
    void SetLoopIndex(x86::Gp t64) { t64Loop_ = t64; }

    // Emits the evaluation at t (t32 the observation, t64 the same
    // sign-extended) with its result in result: the interpreter's ends
    // included (an error cleared under a valid result, an infinite result
    // turned into NA with error 60, a text packed). An instruction the
    // general dispatch refuses jumps to refused, where the caller returns NA.
    // With a valid fast label, a number left with no error pending jumps
    // there, and only the other results (through the interpreter's end) fall
    // through, so that the caller tests for a pending error on that road
    // alone.
    bool EmitBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label refused, Label fast = Label()) {
        Start(eq, t32, t64, refused);
        // Only the general dispatch's instructions read what the start
        // resets (the text ring, the draw cursor, the last text result);
        // numeric bodies see their arguments alone.
        if (generalCalls_)
            Invoke(reinterpret_cast<const void*>(&RPNBeginEvaluation), FuncSignatureT<void, RPNequation*>(CallConvId::kHost),
                   {eqReg_}, Operand());
        if (!TranslateCode()) return false;
        if (eq_.targetKind == kTargetAlphaSeries) {
            Flush(static_cast<int>(stack_.size()));
            x86::Gp cell = CellAddress(static_cast<int>(stack_.size()));
            Invoke(reinterpret_cast<const void*>(&RPNFinishTextResult),
                   FuncSignatureT<double, const FormulaCell*>(CallConvId::kHost), {cell}, result);
            DropGp(cell);
            return true;
        }
        if (stack_.empty()) {
            SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
            return false;
        }
        x86::Xmm r = Pop();
        cc_.movapd(result, r);
        Drop(r);
        // The ends take one branch, rarely taken: a missing result or an
        // error pending under a number.
        Label slow = cc_.newLabel(), done = fast.isValid() ? fast : cc_.newLabel();
        JumpUnlessNumbers(result, x86::Xmm(), slow);
        cc_.cmp(x86::dword_ptr(errorCode_), 0);
        cc_.jne(slow);
        cc_.jmp(done);
        cc_.bind(slow);
        Invoke(reinterpret_cast<const void*>(&FinishResult), FuncSignatureT<double, double>(CallConvId::kHost), {result},
               result);
        if (!fast.isValid()) cc_.bind(done);
        return !Failed();
    }

    // The quick form of the body at t, for a loop that runs many
    // observations: every step is the plain machine operation, with none of
    // the tests for NA, infinities and zero divisors that the interpreter's
    // rules need at each step. Those rules differ from the machine's only
    // where some value is not a number (NA, an infinity): the machine's
    // arithmetic carries such a value on into the result, so one test of the
    // result finds it, except where a step would hide it (a comparison, a
    // logical operator, @RECODE, a divisor). The values those steps take
    // are summed into one register beside the result, and the one test at
    // the end is of the sum and the result: when it fails (or a logarithm's
    // argument is out of its range) the code jumps to bail having changed
    // nothing, and the caller evaluates the observation again with every
    // rule. A sum that overflows only sends an observation of numbers there
    // too. With the test passed, every value of the evaluation was a number,
    // and a number step by step is what the interpreter gives; no error is
    // raised on this road. Only for formulas of QuickForm.
    bool EmitQuickBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label bail) {
        Start(eq, t32, t64, bail);
        bail_ = bail;
        quick_ = true;
        watchedValid_ = false;
        const bool translated = TranslateCode();
        quick_ = false;
        if (!translated) return false;
        if (stack_.empty()) {
            SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
            return false;
        }
        const bool known = stack_.back().number;
        x86::Xmm r = Pop();
        cc_.movapd(result, r);
        Drop(r);
        if (!known) Watch(result);
        // Values left below the result count as hidden ones.
        while (!stack_.empty()) Drop(PopWatched());
        if (watchedValid_) {
            // Zero for a sum that is a number, NaN for any other.
            cc_.mulsd(watched_, Zero());
            cc_.ucomisd(watched_, watched_);
            cc_.jp(bail);
            Drop(watched_);
            watchedValid_ = false;
        }
        return !Failed();
    }

    void LoadConstant(x86::Xmm into, double value) { cc_.movsd(into, DoubleConst(value)); }
    // Whether a translation through the assembler ran out of registers.
    bool Failed() const { return direct_ && direct_->failed; }

private:
    // The start of a body: its formula, observation and refusal, an empty
    // stack.
    void Start(const Operand& eq, x86::Gp t32, x86::Gp t64, Label refused) {
        eqReg_ = eq;
        t32_ = t32;
        t64_ = t64;
        refused_ = refused;
        stack_.clear();
    }
    // The walk over the code that both bodies share, leaving the result on
    // the stack.
    bool TranslateCode() {
        const std::vector<int32_t>& code = eq_.code;
        const int end = code[0];
        int pc = kCodeHeaderWords;
        while (pc < end) {
            if (ErrorPending()) return false;
            const int32_t op = code[pc];
            int next = pc + 1 + OperandWordCount(op);
            if (op == OP_PUSH_CONST && next < end && code[next] == OP_POW && ReadInlineDouble(&code[pc + 1]) == 2.0) {
                // x^2 is one product, as the interpreter's power takes it
                // (NA for an NA base, infinities included).
                const bool invariant = TopInvariant(1);
                x86::Xmm a = Pop();
                if (quick_) {
                    cc_.mulsd(a, a);
                    Push(a, invariant);
                } else {
                    x86::Xmm number = NumberMask(a);
                    cc_.mulsd(a, a);
                    Push(SelectOrNA(number, a), invariant);
                }
                pc = next + 1;
                continue;
            }
            if (op == OP_PUSH_CONST && next < end && code[next] == OP_DIV) {
                const double divisor = ReadInlineDouble(&code[pc + 1]);
                if (divisor != 0 && std::isfinite(divisor)) {
                    const bool invariant = TopInvariant(1);
                    if (quick_) {
                        x86::Xmm a = Pop();
                        cc_.divsd(a, DoubleConst(divisor));
                        Push(a, invariant);
                    } else {
                        Push(DivideByConstant(Pop(), divisor), invariant);
                    }
                    pc = next + 1;
                    continue;
                }
            }
            if (!Translate(&code[pc], pc)) return false;
            pc = next;
        }
        return !ErrorPending();
    }

    // The instructions with a quick form (see EmitQuickBody): those whose
    // machine operation carries a value that is not a number on into its
    // result, and those whose operands can be summed for the end's test.
    // Calls that can raise an error (powers, square roots, exponentials,
    // the function table) have none, nor have the temporaries: a register
    // stored by an evaluation that then leaves would be read by the full
    // evaluation in place of the value an earlier observation left there.
    static bool HasQuickForm(int32_t op) {
        switch (op) {
        case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: case OP_SQR: case OP_EXP: case OP_POW:
        case OP_PUSH_TEMP: case OP_STORE_TEMP:
            return false;
        default:
            return IsInline(op);
        }
    }

    // A value a step of the quick body would hide joins the sum tested at
    // the end; past the test it is a number.
    void Watch(x86::Xmm x) {
        if (!watchedValid_) {
            watched_ = Copy(x);
            watchedValid_ = true;
            return;
        }
        cc_.addsd(watched_, x);
    }
    // The top of the stack for a step that hides it: watched unless it is
    // known to be a number.
    x86::Xmm PopWatched() {
        const bool known = !stack_.empty() && stack_.back().number;
        x86::Xmm x = Pop();
        if (!known) Watch(x);
        return x;
    }
    void PushNumber(x86::Xmm x) { stack_.push_back({true, x, false, 0, false, true}); }
    // An entry is a register, a cell of the frame, or a constant not yet
    // loaded (it takes a register only where it is used).
    // An invariant entry is computed from coefficients, scalars and
    // constants alone: the same at every observation of a pass.
    struct Entry {
        bool inRegister;
        x86::Xmm reg;
        bool constant = false;
        double value = 0;
        bool invariant = false;
        // Known to be a number (finite) wherever the quick body goes on.
        bool number = false;
    };

    static bool IsInline(int32_t op) {
        switch (op) {
        case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES: case OP_ADD_SERIES:
        case OP_MUL_SERIES: case OP_DIV_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST:
        case OP_MUL_CONST: case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
        case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO: case OP_PUSH_TEMP: case OP_STORE_TEMP:
        case OP_OBSNUM: case OP_NEG: case OP_LOG: case OP_SQR: case OP_ABS: case OP_EXP: case OP_ADD:
        case OP_SUB: case OP_RSUB: case OP_MUL: case OP_DIV: case OP_RDIV: case OP_POW: case OP_MULADD:
        case OP_NOT: case OP_AND: case OP_OR: case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE:
        case OP_LE: case OP_EQNA: case OP_NEQNA: case OP_RECODE: case OP_END:
            return true;
        default:
            return false;
        }
    }

    x86::Mem Cell(int position) {
        x86::Mem m = cells_;
        m.addOffset(static_cast<int64_t>(position) * 8);
        return m;
    }
    x86::Gp CellAddress(int position) {
        x86::Gp at = FreshGp();
        cc_.lea(at, Cell(position));
        return at;
    }

    void Push(x86::Xmm x, bool invariant = false) { stack_.push_back({true, x, false, 0, invariant}); }
    void PushCell() { stack_.push_back({false, x86::Xmm()}); }
    void PushConstant(double value) { stack_.push_back({false, x86::Xmm(), true, value, true, std::isfinite(value)}); }
    // Whether the top n entries are all invariant.
    bool TopInvariant(size_t n) const {
        if (stack_.size() < n) return false;
        for (size_t i = stack_.size() - n; i < stack_.size(); ++i)
            if (!stack_[i].invariant) return false;
        return true;
    }
    x86::Xmm Pop() {
        Entry e = stack_.back();
        stack_.pop_back();
        if (e.inRegister) return e.reg;
        x86::Xmm x = Fresh();
        if (e.constant) LoadConstant(x, e.value);
        else cc_.movsd(x, Cell(static_cast<int>(stack_.size()) + 1));
        return x;
    }
    // Stores the top n entries in their cells.
    void Flush(int n) {
        const int size = static_cast<int>(stack_.size());
        for (int i = std::max(size - n, 0); i < size; ++i) {
            Entry& e = stack_[static_cast<size_t>(i)];
            if (e.constant) {
                e.reg = Fresh();
                LoadConstant(e.reg, e.value);
                e.inRegister = true;
                e.constant = false;
            }
            if (!e.inRegister) continue;
            cc_.movsd(Cell(i + 1), e.reg);
            Drop(e.reg);
            e.inRegister = false;
        }
    }
    // Whether the entry below the top is a constant that is a number and the
    // top is not a constant: a sum or product with it may then read the
    // constant from memory into the top's register. Both operations are
    // commutative to the bit when one operand is not a NaN (a NaN operand's
    // bits are the result's whichever side it is on).
    bool ConstantBelowTop() const {
        const size_t size = stack_.size();
        return size >= 2 && stack_[size - 2].constant && !std::isnan(stack_[size - 2].value) && !stack_[size - 1].constant;
    }

    // Jumps when the cell's value counts as NA (its exponent bits all ones).
    void JumpIfMissingCell(int position, Label to) {
        x86::Gp bits = FreshGp();
        x86::Gp mask = FreshGp();
        cc_.mov(bits, Cell(position));
        cc_.mov(mask, imm(kExponentMask));
        cc_.and_(bits, mask);
        cc_.cmp(bits, mask);
        cc_.je(to);
        DropGp(bits);
        DropGp(mask);
    }

    x86::Mem SeriesValue(int32_t slot) {
        const int lag = eq_.series[static_cast<size_t>(slot)].lag;
        const int64_t displacement = static_cast<int64_t>(lag) * 8;
        if (direct_) {
            if (displacement < INT32_MIN || displacement > INT32_MAX) direct_->failed = true;
            const x86::Gp cached = slotPointers_[static_cast<size_t>(slot)];
            if (cached.isValid()) return x86::qword_ptr(cached, t64_, 3, static_cast<int32_t>(displacement));
            // The data pointer from the slot table, into rax, which nothing
            // else holds between here and the instruction that reads it.
            const int64_t offset = static_cast<int64_t>(slot) * static_cast<int64_t>(sizeof(SeriesSlot)) +
                                   static_cast<int64_t>(SlotDataOffset());
            if (offset > INT32_MAX) direct_->failed = true;
            cc_.mov(x86::rax, x86::qword_ptr(x86::r12, static_cast<int32_t>(offset)));
            return x86::qword_ptr(x86::rax, t64_, 3, static_cast<int32_t>(displacement));
        }
        x86::Gp data = slotPointers_[static_cast<size_t>(slot)];
        if (displacement >= INT32_MIN && displacement <= INT32_MAX)
            return x86::qword_ptr(data, t64_, 3, static_cast<int32_t>(displacement));
        x86::Gp index = NewRegister<x86::Gp>(*compiler_, TypeId::kInt64);
        cc_.mov(index, imm(static_cast<int64_t>(lag)));
        cc_.add(index, t64_);
        return x86::qword_ptr(data, index, 3);
    }
    x86::Xmm LoadSeries(int32_t slot) {
        x86::Xmm x = Fresh();
        if (slot == forwardedSlot_) {
            cc_.movapd(x, previous_);
            return x;
        }
        cc_.movsd(x, SeriesValue(slot));
        return x;
    }
    // Whether the slot's value at t is the last result, in its register: an
    // instruction that would read the slot's memory as its operand takes it
    // through LoadSeries instead.
    bool Forwarded(int32_t slot) const { return slot == forwardedSlot_; }

    x86::Xmm LoadCoefficient(int32_t k) {
        x86::Gp pointer = FreshGp();
        cc_.mov(pointer, x86::qword_ptr(coefficientTable_, static_cast<int32_t>(k) * 8));
        x86::Xmm x = Fresh();
        cc_.movsd(x, x86::qword_ptr(pointer));
        DropGp(pointer);
        return x;
    }
    x86::Xmm LoadScalar(int32_t k) {
        x86::Xmm x = Fresh();
        cc_.movsd(x, x86::qword_ptr(scalarTable_, static_cast<int32_t>(k) * 8));
        return x;
    }

    // A call of a plain function of the SysV ABI with the arguments in the
    // operands (registers, immediates, or for the assembler's translation
    // the formula's cell of the frame) and the result, if any, into ret.
    // Through the assembler, the registers in dying (a mask of vector
    // registers) are not needed after the call and are not restored.
    void Invoke(const void* function, const FuncSignature& signature, std::initializer_list<Operand> args,
                const Operand& ret, uint32_t dying = 0) {
        if (compiler_) {
            InvokeNode* call;
            compiler_->invoke(&call, imm(reinterpret_cast<uint64_t>(function)), signature);
            size_t index = 0;
            for (const Operand& arg : args) {
                if (arg.isImm()) call->setArg(index, arg.as<Imm>());
                else call->setArg(index, arg.as<BaseReg>());
                ++index;
            }
            if (!ret.isNone()) call->setRet(0, ret.as<BaseReg>());
            return;
        }
        DirectCall(function, args, ret, dying);
    }
    // The call through the assembler: the registers in use that the code
    // needs after the call are saved in the frame and come back after it;
    // the arguments are loaded from their registers or, where an earlier
    // argument has taken the register, from a saved copy. The result's
    // register is written before it is read, and is not saved.
    void DirectCall(const void* function, std::initializer_list<Operand> args, const Operand& ret, uint32_t dying) {
        const bool vectorResult = ret.isReg() && ret.as<BaseReg>().isVec();
        const uint32_t result = ret.isReg() ? ret.id() : 32;
        uint32_t usedXmm = DirectFrame::kValueRegisters & ~direct_->freeXmm;
        uint32_t usedGp = DirectFrame::kScratchRegisters & ~direct_->freeGp;
        if (vectorResult) usedXmm &= ~(1u << result);
        else if (result < 32) usedGp &= ~(1u << result);
        // A dying argument is saved only where an earlier argument takes its
        // register.
        uint32_t overwritten = 0, taken = 0, destination = 0;
        for (const Operand& arg : args) {
            if (!arg.isReg() || !arg.as<BaseReg>().isVec()) continue;
            if (taken & (1u << arg.id())) overwritten |= 1u << arg.id();
            taken |= 1u << destination++;
        }
        const uint32_t restored = usedXmm & ~dying;
        usedXmm &= ~dying | overwritten;
        auto savedXmm = [](uint32_t id) { return x86::xmmword_ptr(x86::rsp, DirectFrame::kSavedXmm + 16 * static_cast<int32_t>(id)); };
        auto savedGp = [](uint32_t id) { return x86::qword_ptr(x86::rsp, DirectFrame::kSavedGp + 8 * static_cast<int32_t>(id)); };
        for (uint32_t id = 0; id < 16; ++id) {
            if (usedXmm & (1u << id)) cc_.movupd(savedXmm(id), x86::xmm(id));
            if (usedGp & (1u << id)) cc_.mov(savedGp(id), x86::gpq(id));
        }
        static const x86::Gp kIntegerArgs[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9};
        uint32_t nextXmm = 0, nextGp = 0, takenXmm = 0;
        for (const Operand& arg : args) {
            if (arg.isReg() && arg.as<BaseReg>().isVec()) {
                const x86::Xmm into = x86::xmm(nextXmm++);
                const uint32_t id = arg.id();
                if (takenXmm & (1u << id)) cc_.movupd(into, savedXmm(id));
                else if (id != into.id()) cc_.movapd(into, x86::xmm(id));
                takenXmm |= 1u << into.id();
                continue;
            }
            if (nextGp >= 6) {
                direct_->failed = true;
                return;
            }
            const x86::Gp into = kIntegerArgs[nextGp++];
            if (arg.isImm()) cc_.mov(into, arg.as<Imm>());
            else if (arg.isMem()) cc_.mov(into, arg.as<x86::Mem>());
            else if (usedGp & (1u << arg.id())) cc_.mov(into, savedGp(arg.id()));
            else cc_.mov(into, x86::gpq(arg.id()));
        }
        cc_.mov(x86::rax, imm(reinterpret_cast<uint64_t>(function)));
        cc_.call(x86::rax);
        if (vectorResult && result != 0) cc_.movapd(x86::xmm(result), x86::xmm0);
        else if (!vectorResult && result < 32 && result != 0) cc_.mov(x86::gpd(result), x86::eax);
        for (uint32_t id = 0; id < 16; ++id) {
            if (restored & (1u << id)) cc_.movupd(x86::xmm(id), savedXmm(id));
            if (usedGp & (1u << id)) cc_.mov(x86::gpq(id), savedGp(id));
        }
    }
    // The register's bit among the physical registers the direct writer
    // tracks; the compiler's virtual registers have none (it ignores the
    // mask).
    static uint32_t Bit(x86::Xmm x) { return x.id() < 32 ? 1u << x.id() : 0u; }

    x86::Xmm Call1(const void* function, x86::Xmm a) {
        x86::Xmm r = Fresh();
        Invoke(function, FuncSignatureT<double, double>(CallConvId::kHost), {a}, r, Bit(a));
        Drop(a);
        return r;
    }
    // The logarithm: a finite positive argument calls the library's log
    // itself, which is all FormulaLog does with it; zero, negatives,
    // infinities and NA go through FormulaLog, which sets their errors.
    x86::Xmm Log(x86::Xmm a) {
        Label slow = cc_.newLabel(), done = cc_.newLabel();
        x86::Xmm r = Fresh();
        // The quick body leaves every other argument to the full rules.
        const Label other = quick_ ? bail_ : slow;
        cc_.ucomisd(a, Zero());
        cc_.jbe(other);
        cc_.ucomisd(a, DoubleConst(std::numeric_limits<double>::max()));
        cc_.ja(other);
        double (*const libraryLog)(double) = &::log;
        Invoke(reinterpret_cast<const void*>(libraryLog), FuncSignatureT<double, double>(CallConvId::kHost), {a}, r,
               Bit(a));
        if (!quick_) {
            cc_.jmp(done);
            cc_.bind(slow);
            Invoke(reinterpret_cast<const void*>(&FormulaLog), FuncSignatureT<double, double>(CallConvId::kHost), {a},
                   r, Bit(a));
        }
        cc_.bind(done);
        Drop(a);
        return r;
    }
    x86::Xmm Call2(const void* function, x86::Xmm a, x86::Xmm b) {
        x86::Xmm r = Fresh();
        Invoke(function, FuncSignatureT<double, double, double>(CallConvId::kHost), {a, b}, r, Bit(a) | Bit(b));
        Drop(a);
        Drop(b);
        return r;
    }

    // The entry of the instruction at codeIndex among the remembered calls;
    // null when they are all taken. Every body of the formula (the range
    // and main entries, and a translation tried again by the compiler)
    // shares the entry of the same instruction.
    RememberedCall* RememberedSlot(int codeIndex) {
        for (int i = 0; i < NativeCode::kRememberedCalls; ++i) {
            int32_t& at = native_.rememberedAt[i];
            if (at == 0) at = codeIndex + 1;
            if (at == codeIndex + 1) return &native_.remembered[i];
        }
        return nullptr;
    }

    // A call of a pure elementary function (LOG, SQR, EXP, ^) whose
    // operands are invariant, written by compute: the code keeps the last
    // operands (bit for bit, numbers only) for which the call left no error
    // pending and gave a number, with that number, and while the operands
    // stay the same takes the number again without the call. Computing it
    // again would give the same bits and raise no error either, so values
    // and errors are those of a call at every observation; any other
    // outcome forgets the operands, and the next observation calls again.
    // Through the assembler, where a register taken inside compute could
    // push a value of the stack to its cell on one road only, the call is
    // made every time unless registers are free. The operands' bits reach
    // an integer register through memory: a register-to-register movq of
    // the compiler's virtual registers could be written as the MMX form,
    // which leaves the x87 registers marked in use for the rest of the
    // thread (x87 arithmetic then gives NaN).
    template <typename Compute>
    x86::Xmm Remembered(int codeIndex, x86::Xmm a, x86::Xmm b, Compute compute) {
        if (direct_ && (Support::popcnt(direct_->freeXmm) < 3 || Support::popcnt(direct_->freeGp) < 2)) return compute();
        RememberedCall* slot = RememberedSlot(codeIndex);
        if (!slot) return compute();
        const uint64_t address = reinterpret_cast<uint64_t>(slot);
        const int32_t operands = static_cast<int32_t>(offsetof(RememberedCall, operands));
        const int32_t result = static_cast<int32_t>(offsetof(RememberedCall, result));
        const int32_t scratch = static_cast<int32_t>(offsetof(RememberedCall, scratch));
        Label miss = cc_.newLabel(), forget = cc_.newLabel(), hit = cc_.newLabel(), done = cc_.newLabel();
        JumpUnlessNumbers(a, b, miss);
        {
            x86::Gp at = FreshGp(), bits = FreshGp();
            cc_.mov(at, imm(address));
            cc_.movsd(x86::qword_ptr(at, scratch), a);
            cc_.mov(bits, x86::qword_ptr(at, scratch));
            cc_.cmp(bits, x86::qword_ptr(at, operands));
            cc_.jne(miss);
            if (b.isValid()) {
                cc_.movsd(x86::qword_ptr(at, scratch), b);
                cc_.mov(bits, x86::qword_ptr(at, scratch));
                cc_.cmp(bits, x86::qword_ptr(at, operands + 8));
                cc_.jne(miss);
            }
            DropGp(at);
            DropGp(bits);
            cc_.jmp(hit);
        }
        cc_.bind(miss);
        {
            x86::Gp at = FreshGp();
            cc_.mov(at, imm(address));
            cc_.movsd(x86::qword_ptr(at, operands), a);
            if (b.isValid()) cc_.movsd(x86::qword_ptr(at, operands + 8), b);
            DropGp(at);
        }
        x86::Xmm r = compute();
        JumpUnlessNumbers(r, x86::Xmm(), forget);
        cc_.cmp(x86::dword_ptr(errorCode_), 0);
        cc_.jne(forget);
        x86::Gp at = FreshGp();
        cc_.mov(at, imm(address));
        cc_.movsd(x86::qword_ptr(at, result), r);
        cc_.jmp(done);
        cc_.bind(forget);
        cc_.mov(at, imm(address));
        cc_.mov(x86::qword_ptr(at, operands), imm(-1));
        cc_.jmp(done);
        cc_.bind(hit);
        cc_.mov(at, imm(address));
        cc_.movsd(r, x86::qword_ptr(at, result));
        cc_.bind(done);
        DropGp(at);
        return r;
    }

    // Jumps to the label unless both values are numbers: x*0 + y*0 is a
    // zero for two numbers and NaN when either is NA or infinite.
    void JumpUnlessNumbers(x86::Xmm x, x86::Xmm y, Label to) {
        x86::Xmm t = Copy(x);
        cc_.mulsd(t, Zero());
        if (y.isValid()) {
            x86::Xmm u = Copy(y);
            cc_.mulsd(u, Zero());
            cc_.addsd(t, u);
            Drop(u);
        }
        cc_.ucomisd(t, t);
        Drop(t);
        cc_.jp(to);
    }
    x86::Mem Zero() { return DoubleConst(0.0); }

    // A constant of the code's own pool (the formula's code may move).
    x86::Mem Constant(const void* data, size_t size) {
        if (compiler_) return compiler_->newConst(ConstPoolScope::kLocal, data, size);
        size_t offset = 0;
        if (direct_->constants->add(data, size, offset) != kErrorOk) direct_->failed = true;
        return x86::ptr(direct_->constantLabel, static_cast<int32_t>(offset), static_cast<uint32_t>(size));
    }
    x86::Mem DoubleConst(double value) { return Constant(&value, sizeof value); }

    // a / b with FormulaDivide's rules. A quotient that is a number of a
    // divisor that is a number is the body's result too (the dividend is
    // then a number and the divisor not zero); every other case (zero, NA
    // and infinite operands, an overflow) goes through the body.
    x86::Xmm Divide(x86::Xmm a, x86::Xmm b) {
        Label slow = cc_.newLabel(), done = cc_.newLabel();
        x86::Xmm r = Fresh();
        cc_.movapd(r, a);
        cc_.divsd(r, b);
        JumpUnlessNumbers(r, b, slow);
        cc_.jmp(done);
        cc_.bind(slow);
        Invoke(reinterpret_cast<const void*>(&FormulaDivide), FuncSignatureT<double, double, double>(CallConvId::kHost),
               {a, b}, r, Bit(a) | Bit(b));
        cc_.bind(done);
        Drop(a);
        Drop(b);
        return r;
    }

    // a / b in the quick body, b watched: a zero divisor gives an infinity
    // or NaN, which the end's test finds.
    x86::Xmm QuickDivide(x86::Xmm a, x86::Xmm b) {
        cc_.divsd(a, b);
        Drop(b);
        return a;
    }

    // a divided by a finite, non-zero constant: NA for an NA a.
    x86::Xmm DivideByConstant(x86::Xmm a, double divisor) {
        x86::Xmm number = NumberMask(a);
        cc_.divsd(a, DoubleConst(divisor));
        return SelectOrNA(number, a);
    }

    // The comparisons, logical operators and @RECODE are branch-free: masks
    // of all ones or zeros in the low lane (cmpsd), combined bit by bit.
    // Constants as full 16-byte entries of the pool (packed operations read
    // 16 aligned bytes).
    x86::Mem Pair(uint64_t bits) {
        const uint64_t pair[2] = {bits, bits};
        return Constant(pair, 16);
    }
    // Registers whose value is used up return to a pool and carry the next
    // values: the compiler's register allocation takes time in proportion
    // to the virtual registers it tracks, and the stack needs few at once.
    // A register is taken from the pool only to be written first.
    // Through the assembler the pool is the physical registers; when none
    // is free, the deepest value of the stack held in one goes to its cell.
    x86::Xmm Fresh() {
        if (direct_) {
            if (direct_->freeXmm == 0) {
                for (size_t i = 0; i < stack_.size(); ++i) {
                    Entry& e = stack_[i];
                    if (!e.inRegister) continue;
                    cc_.movsd(Cell(static_cast<int>(i) + 1), e.reg);
                    e.inRegister = false;
                    return e.reg;
                }
                direct_->failed = true;
                return x86::xmm0;
            }
            const uint32_t id = Support::ctz(direct_->freeXmm);
            direct_->freeXmm &= ~(1u << id);
            return x86::xmm(id);
        }
        if (freeXmm_.empty()) return NewRegister<x86::Xmm>(*compiler_, TypeId::kInt32x4);
        x86::Xmm x = freeXmm_.back();
        freeXmm_.pop_back();
        return x;
    }
    void Drop(x86::Xmm x) {
        if (direct_) {
            const uint32_t bit = 1u << x.id();
            if (!(bit & DirectFrame::kValueRegisters)) return;
            if (direct_->freeXmm & bit) direct_->failed = true;
            direct_->freeXmm |= bit;
            return;
        }
        freeXmm_.push_back(x);
    }
    x86::Gp FreshGp() {
        if (direct_) {
            if (direct_->freeGp == 0) {
                direct_->failed = true;
                return x86::rcx;
            }
            const uint32_t id = Support::ctz(direct_->freeGp);
            direct_->freeGp &= ~(1u << id);
            return x86::gpq(id);
        }
        if (freeGp_.empty()) return NewRegister<x86::Gp>(*compiler_, TypeId::kUInt64);
        x86::Gp x = freeGp_.back();
        freeGp_.pop_back();
        return x;
    }
    void DropGp(x86::Gp x) {
        if (direct_) {
            const uint32_t bit = 1u << x.id();
            if (!(bit & DirectFrame::kScratchRegisters)) return;
            if (direct_->freeGp & bit) direct_->failed = true;
            direct_->freeGp |= bit;
            return;
        }
        freeGp_.push_back(x.r64());
    }
    // Copies are of the whole register: a copy of the low double alone
    // (movsd) keeps the rest of the destination, so the allocator would keep
    // its old value alive, around the loop of a range entry and across
    // calls.
    x86::Xmm Copy(x86::Xmm x) {
        x86::Xmm c = Fresh();
        cc_.movapd(c, x);
        return c;
    }
    // All ones where x is a number (|x| below infinity), else zeros.
    x86::Xmm NumberMask(x86::Xmm x) {
        x86::Xmm m = Copy(x);
        cc_.andpd(m, Pair(0x7FFFFFFFFFFFFFFFULL));
        cc_.cmpsd(m, Pair(0x7FF0000000000000ULL), imm(1));
        return m;
    }
    // mask ? a : b, lane by lane, into a; the mask is used up. (Every
    // value popped or made here has one owner, so it may change in place.)
    x86::Xmm Select(x86::Xmm mask, x86::Xmm a, x86::Xmm b) {
        cc_.andpd(a, mask);
        cc_.andnpd(mask, b);
        cc_.orpd(a, mask);
        Drop(mask);
        Drop(b);
        return a;
    }
    // mask ? a : NA, into a.
    x86::Xmm SelectOrNA(x86::Xmm mask, x86::Xmm a) {
        cc_.andpd(a, mask);
        cc_.andnpd(mask, Pair(DoubleBits(NA)));
        cc_.orpd(a, mask);
        Drop(mask);
        return a;
    }
    x86::Xmm Constant(double value) {
        x86::Xmm x = Fresh();
        LoadConstant(x, value);
        return x;
    }
    // 1.0 where mask, else 0, into the mask.
    x86::Xmm OneWhere(x86::Xmm mask) {
        cc_.andpd(mask, Pair(0x3FF0000000000000ULL));
        return mask;
    }
    // a == 0 as a mask (false for NaNs).
    x86::Xmm ZeroMask(x86::Xmm a) {
        x86::Xmm z = Copy(a);
        cc_.cmpsd(z, Pair(0), imm(0));
        return z;
    }

    // cmpsd's predicate for a comparison of two numbers.
    static int ComparisonPredicate(int32_t op) {
        switch (op) {
        case OP_EQ: return 0;
        case OP_NE: return 4;
        case OP_GT: return 6;
        case OP_LT: return 1;
        case OP_GE: return 5;
        default: return 2;
        }
    }
    x86::Xmm Compare(int32_t op, x86::Xmm a, x86::Xmm b) {
        x86::Xmm valid = NumberMask(a);
        x86::Xmm finiteB = NumberMask(b);
        cc_.andpd(valid, finiteB);
        Drop(finiteB);
        // Both are numbers where the result counts: the ordered predicates.
        x86::Xmm c = a;
        cc_.cmpsd(c, b, imm(ComparisonPredicate(op)));
        Drop(b);
        return SelectOrNA(valid, OneWhere(c));
    }

    // AND and OR with the three-valued rules: a known deciding operand
    // (0 for AND, non-zero for OR) decides; else NA when either is NA.
    x86::Xmm Logical(bool isAnd, x86::Xmm a, x86::Xmm b) {
        x86::Xmm fa = NumberMask(a), fb = NumberMask(b);
        x86::Xmm da = ZeroMask(a), db = ZeroMask(b);
        if (!isAnd) {
            // Non-zero numbers decide OR.
            cc_.andnpd(da, fa);
            cc_.andnpd(db, fb);
        } else {
            cc_.andpd(da, fa);
            cc_.andpd(db, fb);
        }
        cc_.orpd(da, db);
        x86::Xmm valid = Copy(fa);
        cc_.andpd(valid, fb);
        Drop(db);
        Drop(fa);
        Drop(fb);
        Drop(a);
        Drop(b);
        x86::Xmm undecided = SelectOrNA(valid, Constant(isAnd ? 1.0 : 0.0));
        return Select(da, Constant(isAnd ? 0.0 : 1.0), undecided);
    }

    // AND and OR of two numbers: 1 where both (AND) or either (OR) are
    // non-zero, else 0.
    x86::Xmm QuickLogical(bool isAnd, x86::Xmm a, x86::Xmm b) {
        x86::Xmm za = ZeroMask(a), zb = ZeroMask(b);
        Drop(a);
        Drop(b);
        if (isAnd) cc_.orpd(za, zb);
        else cc_.andpd(za, zb);
        Drop(zb);
        cc_.andnpd(za, Pair(0x3FF0000000000000ULL));
        return za;
    }

    x86::Xmm Not(x86::Xmm a) {
        x86::Xmm finite = NumberMask(a);
        x86::Xmm zero = ZeroMask(a);
        Drop(a);
        return SelectOrNA(finite, OneWhere(zero));
    }

    // @EQNA and @NEQNA: NA equals NA.
    x86::Xmm EqualNA(bool equal, x86::Xmm a, x86::Xmm b) {
        x86::Xmm fa = NumberMask(a), fb = NumberMask(b);
        x86::Xmm same = Copy(a);
        cc_.cmpsd(same, b, imm(0));
        cc_.andpd(same, fa);
        cc_.andpd(same, fb);
        // Both NA: neither is a number.
        x86::Xmm either = Copy(fa);
        cc_.orpd(either, fb);
        cc_.andnpd(either, Pair(~0ULL));
        cc_.orpd(same, either);
        Drop(either);
        Drop(fa);
        Drop(fb);
        Drop(a);
        Drop(b);
        if (equal) return OneWhere(same);
        cc_.andnpd(same, Pair(0x3FF0000000000000ULL));
        return same;
    }

    // @RECODE(c, a, b): NA for an NA condition, else a where c is non-zero.
    x86::Xmm Recode(x86::Xmm c, x86::Xmm a, x86::Xmm b) {
        x86::Xmm zero = ZeroMask(c);
        x86::Xmm chosen = Select(zero, b, a);
        x86::Xmm finite = NumberMask(c);
        Drop(c);
        return SelectOrNA(finite, chosen);
    }

    // A body of the function table: a numeric body takes its arguments from
    // the frame's cells (NA without the call when one is NA, unless the
    // body decides that itself); a general one reads and writes the cells.
    bool CallBody(const BuiltinFunction* function, int32_t op) {
        const int arity = SignatureArity(function->signature);
        if (arity < 0 || arity > 5 || arity > static_cast<int>(stack_.size())) {
            SetErrorWithChars(::kErrorInternal, "", "bad function type info");
            return false;
        }
        Flush(arity);
        const int base = static_cast<int>(stack_.size()) - arity + 1;
        if (function->general) {
            x86::Gp cells = CellAddress(base);
            Invoke(reinterpret_cast<const void*>(function->general),
                   FuncSignatureT<void, FormulaCell*, int32_t, RPNequation*, int>(CallConvId::kHost),
                   {cells, imm(op), eqReg_, t32_}, Operand());
            DropGp(cells);
            stack_.resize(static_cast<size_t>(base - 1));
            PushCell();
            return true;
        }
        if (!function->body) {
            SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
            return false;
        }
        x86::Xmm r = Fresh();
        Label na = cc_.newLabel(), done = cc_.newLabel();
        if (!function->takesNA)
            for (int i = 0; i < arity; ++i) JumpIfMissingCell(base + i, na);
        {
            x86::Gp cells = CellAddress(base);
            Invoke(reinterpret_cast<const void*>(function->body), FuncSignatureT<double, const double*>(CallConvId::kHost),
                   {cells}, r);
            DropGp(cells);
        }
        cc_.jmp(done);
        cc_.bind(na);
        LoadConstant(r, NA);
        cc_.bind(done);
        stack_.resize(static_cast<size_t>(base - 1));
        Push(r);
        return true;
    }

    // Any other instruction: the interpreter's general dispatch runs it on
    // the frame's cells.
    bool CallGeneral(int32_t op, int codeIndex) {
        int pops = 0, pushes = 0, temporaries = 0;
        if (!StackEffect(op, &pops, &pushes, &temporaries) || pops > static_cast<int>(stack_.size())) {
            SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
            return false;
        }
        Flush(pops);
        const int depth = static_cast<int>(stack_.size());
        x86::Gp top = CellAddress(depth);
        x86::Gp ran = FreshGp().r32();
        Invoke(reinterpret_cast<const void*>(&ExecuteInstruction),
               FuncSignatureT<int, RPNequation*, int32_t, FormulaCell*, int>(CallConvId::kHost),
               {eqReg_, imm(codeIndex), top, t32_}, ran);
        DropGp(top);
        cc_.test(ran, ran);
        cc_.jz(refused_);
        DropGp(ran);
        stack_.resize(static_cast<size_t>(depth - pops));
        for (int i = 0; i < pushes; ++i) PushCell();
        return true;
    }

    bool Translate(const int32_t* at, int codeIndex) {
        const int32_t op = at[0];
        switch (op) {
        case OP_PUSH_SERIES:
            Push(LoadSeries(at[1]));
            return true;
        case OP_MULADD_SERIES: {
            x86::Xmm x = LoadSeries(at[1]);
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            cc_.mulsd(b, x);
            cc_.addsd(a, b);
            Drop(x);
            Drop(b);
            Push(a);
            return true;
        }
        case OP_PUSH_LOG_SERIES:
            Push(Log(LoadSeries(at[1])));
            return true;
        case OP_ADD_SERIES:
        case OP_MUL_SERIES: {
            x86::Xmm a = Pop();
            if (Forwarded(at[1])) {
                x86::Xmm x = LoadSeries(at[1]);
                if (op == OP_ADD_SERIES) cc_.addsd(a, x);
                else cc_.mulsd(a, x);
                Drop(x);
            } else if (op == OP_ADD_SERIES) {
                cc_.addsd(a, SeriesValue(at[1]));
            } else {
                cc_.mulsd(a, SeriesValue(at[1]));
            }
            Push(a);
            return true;
        }
        case OP_DIV_SERIES: {
            x86::Xmm a = Pop();
            x86::Xmm x = LoadSeries(at[1]);
            if (quick_) {
                Watch(x);
                Push(QuickDivide(a, x));
            } else {
                Push(Divide(a, x));
            }
            return true;
        }
        case OP_PUSH_COEF:
            Push(LoadCoefficient(at[1]), true);
            return true;
        case OP_PUSH_SCALAR:
            Push(LoadScalar(at[1]), true);
            return true;
        case OP_PUSH_CONST:
            PushConstant(ReadInlineDouble(at + 1));
            return true;
        case OP_MUL_CONST: {
            const bool invariant = TopInvariant(1);
            x86::Xmm a = Pop();
            cc_.mulsd(a, DoubleConst(ReadInlineDouble(at + 1)));
            Push(a, invariant);
            return true;
        }
        case OP_ADD_COEF_TIMES_SERIES:
        case OP_ADD_SCALAR_TIMES_SERIES: {
            x86::Xmm c = op == OP_ADD_COEF_TIMES_SERIES ? LoadCoefficient(at[1]) : LoadScalar(at[1]);
            x86::Xmm a = Pop();
            if (Forwarded(at[2])) {
                x86::Xmm x = LoadSeries(at[2]);
                cc_.mulsd(c, x);
                Drop(x);
            } else {
                cc_.mulsd(c, SeriesValue(at[2]));
            }
            cc_.addsd(a, c);
            Drop(c);
            Push(a);
            return true;
        }
        case OP_PUSH_LOG_RATIO_SAFE:
            Push(Call2(reinterpret_cast<const void*>(&LogRatioSafe), LoadSeries(at[1]), LoadSeries(at[2])));
            return true;
        case OP_PUSH_LOG_RATIO: {
            x86::Xmm a = LoadSeries(at[1]), b = LoadSeries(at[2]);
            x86::Xmm r = Fresh();
            Invoke(reinterpret_cast<const void*>(&LogRatio),
                   FuncSignatureT<double, double, double, RPNequation*>(CallConvId::kHost), {a, b, eqReg_}, r,
                   Bit(a) | Bit(b));
            Drop(a);
            Drop(b);
            Push(r);
            return true;
        }
        case OP_PUSH_TEMP:
        case OP_STORE_TEMP: {
            x86::Gp registers = FreshGp();
            cc_.mov(registers, imm(reinterpret_cast<uint64_t>(FormulaTemporaryRegisters())));
            x86::Mem cell = x86::qword_ptr(registers, static_cast<int32_t>(at[1]) * 8);
            if (op == OP_PUSH_TEMP) {
                x86::Xmm x = Fresh();
                cc_.movsd(x, cell);
                Push(x);
            } else {
                x86::Xmm x = Pop();
                cc_.movsd(cell, x);
                Drop(x);
            }
            DropGp(registers);
            return true;
        }
        case OP_OBSNUM: {
            x86::Gp n = FreshGp().r32();
            cc_.mov(n, t32_);
            cc_.add(n, imm(at[1]));
            x86::Xmm x = Fresh();
            cc_.xorpd(x, x);
            cc_.cvtsi2sd(x, n);
            DropGp(n);
            Push(x);
            return true;
        }
        case OP_NEG: {
            const bool invariant = TopInvariant(1);
            x86::Xmm a = Pop();
            cc_.xorpd(a, Constant(&kSignBits, 16));
            Push(a, invariant);
            return true;
        }
        case OP_ABS: {
            const bool invariant = TopInvariant(1);
            x86::Xmm a = Pop();
            cc_.andpd(a, Constant(&kMagnitudeBits, 16));
            Push(a, invariant);
            return true;
        }
        case OP_LOG: case OP_SQR: case OP_EXP: {
            const bool invariant = TopInvariant(1);
            x86::Xmm a = Pop();
            auto compute = [&] {
                if (op == OP_LOG) return Log(a);
                return Call1(op == OP_SQR ? reinterpret_cast<const void*>(&FormulaSqrt)
                                          : reinterpret_cast<const void*>(&FormulaExp), a);
            };
            // The quick body's logarithm leaves it at once for an argument
            // out of range, so it remembers nothing.
            Push(invariant && !quick_ ? Remembered(codeIndex, a, x86::Xmm(), compute) : compute(), invariant);
            return true;
        }
        case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: {
            const bool invariant = TopInvariant(2);
            if ((op == OP_ADD || op == OP_MUL) && ConstantBelowTop()) {
                x86::Xmm b = Pop();
                const double a = stack_.back().value;
                stack_.pop_back();
                if (op == OP_ADD) cc_.addsd(b, DoubleConst(a));
                else cc_.mulsd(b, DoubleConst(a));
                Push(b, invariant);
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            if (op == OP_ADD) cc_.addsd(a, b);
            else if (op == OP_SUB) cc_.subsd(a, b);
            else if (op == OP_MUL) cc_.mulsd(a, b);
            else {
                cc_.subsd(b, a);
                Drop(a);
                Push(b, invariant);
                return true;
            }
            Drop(b);
            Push(a, invariant);
            return true;
        }
        case OP_DIV: case OP_RDIV: {
            // Recomputed at every observation: a division by zero raises
            // its error at each.
            const bool invariant = TopInvariant(2);
            if (quick_) {
                x86::Xmm b = op == OP_DIV ? PopWatched() : Pop();
                x86::Xmm a = op == OP_RDIV ? PopWatched() : Pop();
                Push(op == OP_DIV ? QuickDivide(a, b) : QuickDivide(b, a), invariant);
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            Push(op == OP_DIV ? Divide(a, b) : Divide(b, a), invariant);
            return true;
        }
        case OP_POW: {
            const bool invariant = TopInvariant(2);
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            auto compute = [&] { return Call2(reinterpret_cast<const void*>(&FormulaPow), a, b); };
            Push(invariant ? Remembered(codeIndex, a, b, compute) : compute(), invariant);
            return true;
        }
        case OP_MULADD: {
            const bool invariant = TopInvariant(3);
            x86::Xmm c = Pop();
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            cc_.mulsd(b, c);
            cc_.addsd(a, b);
            Drop(b);
            Drop(c);
            Push(a, invariant);
            return true;
        }
        case OP_NOT:
            if (quick_) {
                x86::Xmm a = PopWatched();
                x86::Xmm zero = ZeroMask(a);
                Drop(a);
                PushNumber(OneWhere(zero));
                return true;
            }
            Push(Not(Pop()));
            return true;
        case OP_AND: case OP_OR: {
            if (quick_) {
                x86::Xmm b = PopWatched();
                x86::Xmm a = PopWatched();
                PushNumber(QuickLogical(op == OP_AND, a, b));
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            Push(Logical(op == OP_AND, a, b));
            return true;
        }
        case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: {
            if (quick_) {
                x86::Xmm b = PopWatched();
                x86::Xmm a = PopWatched();
                cc_.cmpsd(a, b, imm(ComparisonPredicate(op)));
                Drop(b);
                PushNumber(OneWhere(a));
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            Push(Compare(op, a, b));
            return true;
        }
        case OP_EQNA: case OP_NEQNA: {
            if (quick_) {
                // Two numbers: NA equals NA only on the full road.
                x86::Xmm b = PopWatched();
                x86::Xmm a = PopWatched();
                cc_.cmpsd(a, b, imm(0));
                Drop(b);
                if (op == OP_EQNA) PushNumber(OneWhere(a));
                else {
                    cc_.andnpd(a, Pair(0x3FF0000000000000ULL));
                    PushNumber(a);
                }
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            Push(EqualNA(op == OP_EQNA, a, b));
            return true;
        }
        case OP_RECODE: {
            if (quick_) {
                x86::Xmm b = PopWatched();
                x86::Xmm a = PopWatched();
                x86::Xmm c = PopWatched();
                x86::Xmm zero = ZeroMask(c);
                Drop(c);
                PushNumber(Select(zero, b, a));
                return true;
            }
            x86::Xmm b = Pop();
            x86::Xmm a = Pop();
            x86::Xmm c = Pop();
            Push(Recode(c, a, b));
            return true;
        }
        default:
            break;
        }
        if (InterpreterRunsItself(op)) return CallGeneral(op, codeIndex);
        const BuiltinFunction* function = FindBuiltinFunction(op);
        if (!function) {
            SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
            return false;
        }
        return CallBody(function, op);
    }

    static constexpr uint64_t kSignBits[2] = {0x8000000000000000ULL, 0};
    static constexpr uint64_t kMagnitudeBits[2] = {0x7FFFFFFFFFFFFFFFULL, ~0ULL};

    // The instructions go through cc_, to the compiler or to the assembler;
    // exactly one of compiler_ and direct_ is set.
    x86::Emitter& cc_;
    x86::Compiler* compiler_ = nullptr;
    DirectFrame* direct_ = nullptr;
    RPNequation& eq_;
    NativeCode& native_;
    bool generalCalls_ = false;
    bool quickForm_ = false;
    // While the quick body is translated: where it leaves, and the sum of
    // the values it watches (see EmitQuickBody).
    bool quick_ = false;
    Label bail_;
    x86::Xmm watched_;
    bool watchedValid_ = false;
    bool coefficients_ = false;
    bool scalars_ = false;
    std::vector<int> usedSlots_;
    std::vector<x86::Gp> slotPointers_;
    // The slot read from the value stored by the observation before (see
    // ForwardPrevious), -1 for none.
    int forwardedSlot_ = -1, candidateSlot_ = -1;
    x86::Gp forwarding_;
    x86::Xmm previous_;
    x86::Gp bindings_, coefficientTable_, scalarTable_, errorCode_;
    x86::Mem cells_;
    Operand eqReg_;
    x86::Gp t32_, t64_, t64Loop_;
    Label refused_;
    std::vector<Entry> stack_;
    std::vector<x86::Xmm> freeXmm_;
    std::vector<x86::Gp> freeGp_;
};

// The lags the inlined loads read.
void CollectLags(const RPNequation& eq, NativeCode& native) {
    const std::vector<int32_t>& code = eq.code;
    const int end = code[0];
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(code[pc])) {
        if (!IsInlineSeriesLoad(code[pc])) continue;
        int32_t slots[2];
        const int n = LoadedSlots(&code[pc], slots);
        for (int i = 0; i < n; ++i) {
            const int lag = eq.series[static_cast<size_t>(slots[i])].lag;
            if (std::find(native.lags.begin(), native.lags.end(), lag) == native.lags.end()) native.lags.push_back(lag);
        }
    }
    std::sort(native.lags.begin(), native.lags.end());
    native.smallestLag = native.lags.front();
    native.largestLag = native.lags.back();
}

// The checking entry and the main entry of a range formula are the same few
// instructions for every formula, written directly (register allocation of
// their calls cost more than the translation of a short formula's body).
// Both are entered with the equation in rdi and the observation in esi,
// which they hand on unchanged.

// The checking entry: the bounds test of every inlined lag (inline on a page
// without cross-sections); an observation that fails it is evaluated by the
// interpreter, which tests each read. It continues at the main entry, or at
// the interpreter, by a jump.
Label EmitChecking(x86::Assembler& a, NativeCode& native, Label mainEntry) {
    Label entry = a.newLabel(), slow = a.newLabel(), fallback = a.newLabel();
    a.align(AlignMode::kCode, 16);
    a.bind(entry);
    a.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&native.bindings)));
    a.cmp(x86::dword_ptr(x86::rax, offsetof(NativeBindings, panelPage)), 0);
    a.jne(slow);
    a.movsxd(x86::rcx, x86::esi);
    if (native.smallestLag != 0) {
        a.lea(x86::rdx, x86::ptr(x86::rcx, native.smallestLag));
        a.test(x86::rdx, x86::rdx);
    } else {
        a.test(x86::rcx, x86::rcx);
    }
    a.js(fallback);
    a.lea(x86::rdx, x86::ptr(x86::rcx, native.largestLag));
    a.movsxd(x86::r8, x86::dword_ptr(x86::rax, offsetof(NativeBindings, observationLimit)));
    a.cmp(x86::rdx, x86::r8);
    a.jge(fallback);
    a.jmp(mainEntry);
    // The test of a panel page (cross-section ends): the arguments kept in
    // callee-saved registers across the call, the stack aligned for it.
    a.bind(slow);
    a.push(x86::rbx);
    a.push(x86::r12);
    a.sub(x86::rsp, 8);
    a.mov(x86::rbx, x86::rdi);
    a.mov(x86::r12d, x86::esi);
    a.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&BoundsTest)));
    a.call(x86::rax);
    a.mov(x86::rdi, x86::rbx);
    a.mov(x86::esi, x86::r12d);
    a.add(x86::rsp, 8);
    a.pop(x86::r12);
    a.pop(x86::rbx);
    a.test(x86::eax, x86::eax);
    a.jnz(mainEntry);
    a.bind(fallback);
    a.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&RPNEvaluate)));
    a.jmp(x86::rax);
    return entry;
}

// The main entry of a formula with a range entry: that entry for the one
// observation (the body is translated once); NA at once while an error is
// pending.
Label EmitMainThroughRange(x86::Assembler& a, Label rangeEntry) {
    Label entry = a.newLabel(), pending = a.newLabel();
    a.align(AlignMode::kCode, 16);
    a.bind(entry);
    a.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&CurrentError().code)));
    a.cmp(x86::dword_ptr(x86::rax), 0);
    a.jne(pending);
    // range(equation, t, t, out) with out a cell of the frame.
    a.sub(x86::rsp, 24);
    a.mov(x86::edx, x86::esi);
    a.mov(x86::rcx, x86::rsp);
    a.call(rangeEntry);
    a.movsd(x86::xmm0, x86::qword_ptr(x86::rsp));
    a.add(x86::rsp, 24);
    a.ret();
    a.bind(pending);
    a.mov(x86::rax, imm(DoubleBits(NA)));
    a.movq(x86::xmm0, x86::rax);
    a.ret();
    return entry;
}

// The main entry: NA at once while an error is pending, else the body.
bool EmitMain(x86::Compiler& cc, RPNequation& eq, NativeCode& native, FuncNode** out) {
    FuncNode* function = cc.addFunc(FuncSignatureT<double, RPNequation*, int>(CallConvId::kHost));
    *out = function;
    x86::Gp eqReg = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr), t = NewRegister<x86::Gp>(cc, TypeId::kInt32);
    function->setArg(0, eqReg);
    function->setArg(1, t);
    Translator translator(cc, eq, native);
    translator.Survey();
    translator.LoadBases();
    Label refused = cc.newLabel(), pending = cc.newLabel();
    cc.cmp(x86::dword_ptr(translator.ErrorCodeAddress()), 0);
    cc.jne(pending);
    x86::Gp t64 = NewRegister<x86::Gp>(cc, TypeId::kInt64);
    cc.movsxd(t64, t);
    x86::Xmm result = NewRegister<x86::Xmm>(cc, TypeId::kInt32x4);
    if (!translator.EmitBody(eqReg, t, t64, result, refused)) return false;
    cc.ret(result);
    cc.bind(pending);
    cc.bind(refused);
    x86::Xmm na = NewRegister<x86::Xmm>(cc, TypeId::kInt32x4);
    translator.LoadConstant(na, NA);
    cc.ret(na);
    cc.endFunc();
    return true;
}

// The range entry: the body in a loop over first ... last, stopping after
// an observation that leaves an error pending. Only for formulas whose calls
// are all of elementary functions. Where the code has a packed form, groups
// of two or four observations run through it; a group in which one would
// set an error, the observations after the last whole group, and a start
// with an error pending run through the scalar body one by one.
bool EmitRange(x86::Compiler& cc, RPNequation& eq, NativeCode& native, FuncNode** made) {
    Translator translator(cc, eq, native);
    translator.Survey();
    *made = nullptr;
    const int lanes = PackedLanesFor(eq);
    FuncNode* function = cc.addFunc(FuncSignatureT<int, RPNequation*, int, int, double*>(CallConvId::kHost));
    if (lanes == 4) function->frame().setAvxEnabled();
    x86::Gp eqReg = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr), first = NewRegister<x86::Gp>(cc, TypeId::kInt32), last = NewRegister<x86::Gp>(cc, TypeId::kInt32), out = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr);
    function->setArg(0, eqReg);
    function->setArg(1, first);
    function->setArg(2, last);
    function->setArg(3, out);
    translator.LoadBases();
    // The observation is one 64-bit register, compared with the bounds
    // sign-extended and used as the index of every load and store; its low
    // half is the observation the calls take. With no packed form the loop's
    // limit is the last observation itself.
    x86::Gp t64 = NewRegister<x86::Gp>(cc, TypeId::kInt64), last64 = NewRegister<x86::Gp>(cc, TypeId::kInt64);
    const x86::Gp t = t64.r32();
    cc.movsxd(t64, first);
    cc.movsxd(last64, last);
    // out[t - first] is base[t].
    x86::Gp base = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr);
    cc.mov(base, t64);
    cc.shl(base, 3);
    cc.neg(base);
    cc.add(base, out);
    translator.SetLoopIndex(t64);
    const bool forwarding = translator.ForwardPrevious(base);
    x86::Gp limit = lanes > 1 ? NewRegister<x86::Gp>(cc, TypeId::kInt64) : last64;
    Label loop = cc.newLabel(), finished = cc.newLabel(), stop = cc.newLabel();
    Label packed = cc.newLabel();
    if (lanes > 1) {
        // limit is the last observation the scalar loop takes before it
        // hands back to the packed one.
        Label tail = cc.newLabel(), group = cc.newLabel(), one = cc.newLabel(), toScalar = cc.newLabel();
        x86::Gp remaining = NewRegister<x86::Gp>(cc, TypeId::kInt64);
        cc.bind(packed);
        cc.mov(remaining, last64);
        cc.sub(remaining, t64);
        cc.cmp(remaining, lanes - 1);
        cc.jl(tail);
        cc.cmp(x86::dword_ptr(translator.BindingsAddress(), offsetof(NativeBindings, sequential)), 0);
        cc.jne(tail);
        cc.cmp(x86::dword_ptr(translator.ErrorCodeAddress()), 0);
        cc.jne(one);
        if (!EmitPackedBody(cc, eq, translator.Bases(), lanes, t, t64, base, group)) return false;
        cc.add(t64, lanes);
        cc.jmp(packed);
        cc.bind(group);
        cc.lea(limit, x86::ptr(t64, lanes - 1));
        cc.jmp(toScalar);
        cc.bind(one);
        cc.mov(limit, t64);
        cc.jmp(toScalar);
        cc.bind(tail);
        cc.mov(limit, last64);
        cc.bind(toScalar);
        // The scalar body's instructions are not VEX-encoded.
        if (lanes == 4) cc.vzeroupper();
    }
    // A number with no error pending is stored and the loop goes on at once;
    // any other result is stored and the loop stops when an error is left.
    // A recursion whose slot reads the loop's own stores one observation
    // back has a second copy of the loop that takes that value from the
    // register holding the last result (see ForwardPrevious).
    x86::Xmm result = NewRegister<x86::Xmm>(cc, TypeId::kInt32x4);
    // Where the loop keeps the values it overwrites (see NativeBindings).
    x86::Gp saved = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr);
    cc.mov(saved, x86::qword_ptr(translator.BindingsAddress(), offsetof(NativeBindings, saved)));
    // The value at t before its store, kept where the caller asks.
    auto keepOld = [&] {
        Label unsaved = cc.newLabel();
        x86::Gp old = NewRegister<x86::Gp>(cc, TypeId::kUInt64);
        cc.test(saved, saved);
        cc.jz(unsaved);
        cc.mov(old, x86::qword_ptr(base, t64, 3));
        cc.movnti(x86::qword_ptr(saved, t64, 3), old);
        cc.bind(unsaved);
    };
    // The result stored at t, and the loop on to the next observation.
    auto storeResult = [&](bool forwarded) {
        cc.movsd(x86::qword_ptr(base, t64, 3), result);
        if (forwarded) translator.KeepPrevious(result);
        cc.inc(t64);
    };
    auto scalarLoop = [&](bool forwarded) {
        Label next = cc.newLabel(), fast = cc.newLabel(), kept = cc.newLabel(), failed = cc.newLabel();
        translator.Forward(forwarded);
        cc.bind(next);
        cc.cmp(t64, limit);
        cc.jg(finished);
        keepOld();
        if (!translator.EmitBody(eqReg, t, t64, result, failed, fast)) return false;
        cc.jmp(kept);
        cc.bind(fast);
        storeResult(forwarded);
        cc.jmp(next);
        cc.bind(failed);
        translator.LoadConstant(result, NA);
        cc.bind(kept);
        storeResult(forwarded);
        cc.cmp(x86::dword_ptr(translator.ErrorCodeAddress()), 0);
        cc.jne(stop);
        cc.jmp(next);
        translator.Forward(false);
        return true;
    };
    // The quick form of the same loop (see EmitQuickBody): an observation
    // whose one test fails goes to the bindings' fallback, which gives it
    // every rule of the interpreter, and is stored as any other. The quick
    // body raises no error, so only the start (an error pending when the
    // loop is entered, which the fallback answers with NA) and the fallback
    // can leave one.
    auto quickLoop = [&](bool forwarded) {
        Label top = cc.newLabel(), bail = cc.newLabel(), atStart = cc.newLabel();
        translator.Forward(forwarded);
        cc.cmp(t64, limit);
        cc.jg(finished);
        cc.cmp(x86::dword_ptr(translator.ErrorCodeAddress()), 0);
        cc.jne(atStart);
        cc.bind(top);
        keepOld();
        if (!translator.EmitQuickBody(eqReg, t, t64, result, bail)) return false;
        storeResult(forwarded);
        cc.cmp(t64, limit);
        cc.jle(top);
        cc.jmp(finished);
        cc.bind(atStart);
        keepOld();
        cc.bind(bail);
        {
            x86::Gp fallback = NewRegister<x86::Gp>(cc, TypeId::kUIntPtr);
            cc.mov(fallback, x86::qword_ptr(translator.BindingsAddress(), offsetof(NativeBindings, fallback)));
            InvokeNode* call;
            cc.invoke(&call, fallback, FuncSignatureT<double, RPNequation*, int>(CallConvId::kHost));
            call->setArg(0, eqReg);
            call->setArg(1, t);
            call->setRet(0, result);
        }
        storeResult(forwarded);
        cc.cmp(x86::dword_ptr(translator.ErrorCodeAddress()), 0);
        cc.jne(stop);
        cc.cmp(t64, limit);
        cc.jle(top);
        cc.jmp(finished);
        translator.Forward(false);
        return true;
    };
    const bool quick = translator.QuickForm();
    auto loopOf = [&](bool forwarded) { return quick ? quickLoop(forwarded) : scalarLoop(forwarded); };
    // The scalar loop starts here, after the observations stored by the
    // caller or by the packed groups.
    if (forwarding) {
        translator.JumpUnlessForwarding(loop);
        translator.LoadPrevious(base);
        if (!loopOf(true)) return false;
    }
    cc.bind(loop);
    if (!loopOf(false)) return false;
    cc.bind(stop);
    cc.ret(t);
    cc.bind(finished);
    if (lanes > 1) {
        cc.cmp(t64, last64);
        cc.jle(packed);
    }
    cc.ret(t);
    cc.endFunc();
    *made = function;
    native.packedLanes = lanes;
    return true;
}

// The deepest stack a translation through the assembler takes (the
// compiler refuses deeper formulas): its cells stay within the frame's first
// pages.
constexpr int kDirectStackLimit = 256;
static_assert(kEvaluationStackCells <= kDirectStackLimit);

// The range entry of a formula without a packed form, written straight
// through the assembler with the registers of DirectFrame: the same body
// and the same loop as EmitRange's scalar form, without the compiler's
// register allocation, which was most of a translation's time. Returns
// false when the formula needs more registers than it has (the compiler
// then translates it) or when the translation sets an error.
bool EmitRangeDirect(x86::Assembler& a, DirectFrame& frame, RPNequation& eq, NativeCode& native, Label* made) {
    if (eq.stackDepth > kDirectStackLimit) return false;
    Translator translator(a, frame, eq, native);
    translator.Survey();
    if (translator.GeneralCalls()) return false;
    // Six pushes and the return address leave rsp 8 below a multiple of 16:
    // the frame's size restores the alignment the calls need.
    int32_t frameSize = DirectFrame::kCells + (eq.stackDepth + 2) * 8;
    frameSize = (frameSize + 15) / 16 * 16 + 8;
    static const x86::Gp kSaved[] = {x86::rbx, x86::rbp, x86::r12, x86::r13, x86::r14, x86::r15};
    const Label entry = a.newLabel();
    a.align(AlignMode::kCode, 16);
    a.bind(entry);
    for (const x86::Gp& reg : kSaved) a.push(reg);
    a.sub(x86::rsp, frameSize);
    // range(equation rdi, first esi, last edx, out rcx); out[t - first] is
    // rbp[t].
    a.mov(x86::qword_ptr(x86::rsp, DirectFrame::kFormula), x86::rdi);
    a.movsxd(x86::rbx, x86::esi);
    a.movsxd(x86::rax, x86::edx);
    a.mov(x86::qword_ptr(x86::rsp, DirectFrame::kLast), x86::rax);
    a.mov(x86::rbp, x86::rbx);
    a.shl(x86::rbp, 3);
    a.neg(x86::rbp);
    a.add(x86::rbp, x86::rcx);
    translator.LoadDirectBases();
    // A number with no error pending is stored and the loop goes on at once;
    // any other result is stored and the loop stops when an error is left.
    const x86::Xmm result = x86::xmm15;
    Label loop = a.newLabel(), finished = a.newLabel(), store = a.newLabel(), refused = a.newLabel(),
          fast = a.newLabel();
    a.bind(loop);
    a.cmp(x86::rbx, x86::qword_ptr(x86::rsp, DirectFrame::kLast));
    a.jg(finished);
    {
        // Nothing lives in rax or rcx from one observation to the next.
        Label unsaved = a.newLabel();
        a.mov(x86::rax, imm(reinterpret_cast<uint64_t>(&native.bindings.saved)));
        a.mov(x86::rax, x86::qword_ptr(x86::rax));
        a.test(x86::rax, x86::rax);
        a.jz(unsaved);
        a.mov(x86::rcx, x86::qword_ptr(x86::rbp, x86::rbx, 3));
        a.movnti(x86::qword_ptr(x86::rax, x86::rbx, 3), x86::rcx);
        a.bind(unsaved);
    }
    if (!translator.EmitBody(x86::qword_ptr(x86::rsp, DirectFrame::kFormula), x86::ebx, x86::rbx, result, refused, fast))
        return false;
    a.jmp(store);
    a.bind(fast);
    a.movsd(x86::qword_ptr(x86::rbp, x86::rbx, 3), result);
    a.inc(x86::rbx);
    a.jmp(loop);
    a.bind(refused);
    translator.LoadConstant(result, NA);
    a.bind(store);
    a.movsd(x86::qword_ptr(x86::rbp, x86::rbx, 3), result);
    a.inc(x86::rbx);
    a.cmp(x86::dword_ptr(x86::r15), 0);
    a.je(loop);
    a.bind(finished);
    a.mov(x86::eax, x86::ebx);
    a.add(x86::rsp, frameSize);
    for (int i = 5; i >= 0; --i) a.pop(kSaved[i]);
    a.ret();
    if (frame.failed) return false;
    *made = entry;
    return true;
}

// The main entry of a range formula written through the assembler: the body
// once, for the observation in esi, with the result in xmm0; NA at once
// while an error is pending. A call costs the body and a short frame, not
// the range entry's set-up and loop around a single observation.
bool EmitMainDirect(x86::Assembler& a, DirectFrame& frame, RPNequation& eq, NativeCode& native, Label* made) {
    if (eq.stackDepth > kDirectStackLimit) return false;
    Translator translator(a, frame, eq, native);
    translator.Survey();
    if (translator.GeneralCalls()) return false;
    // Five pushes and the return address leave rsp on a multiple of 16.
    const int32_t frameSize = (DirectFrame::kCells + (eq.stackDepth + 2) * 8 + 15) / 16 * 16;
    static const x86::Gp kSaved[] = {x86::rbx, x86::r12, x86::r13, x86::r14, x86::r15};
    const Label entry = a.newLabel(), missing = a.newLabel(), leave = a.newLabel();
    a.align(AlignMode::kCode, 16);
    a.bind(entry);
    for (const x86::Gp& reg : kSaved) a.push(reg);
    a.sub(x86::rsp, frameSize);
    a.mov(x86::qword_ptr(x86::rsp, DirectFrame::kFormula), x86::rdi);
    a.movsxd(x86::rbx, x86::esi);
    translator.LoadDirectBases();
    a.cmp(x86::dword_ptr(x86::r15), 0);
    a.jne(missing);
    const x86::Xmm result = x86::xmm15;
    if (!translator.EmitBody(x86::qword_ptr(x86::rsp, DirectFrame::kFormula), x86::ebx, x86::rbx, result, missing))
        return false;
    a.movapd(x86::xmm0, result);
    a.jmp(leave);
    a.bind(missing);
    translator.LoadConstant(x86::xmm0, NA);
    a.bind(leave);
    a.add(x86::rsp, frameSize);
    for (int i = 4; i >= 0; --i) a.pop(kSaved[i]);
    a.ret();
    if (frame.failed) return false;
    *made = entry;
    return true;
}

// The main entry of a range formula: written through the assembler where
// its registers suffice, else a call of the range entry for the one
// observation. The code's constants for the assembler follow it.
Label EmitMainOfRange(x86::Assembler& a, Workspace& workspace, RPNequation& eq, NativeCode& native, Label rangeEntry,
                      DirectFrame* rangeFrame, bool* apart) {
    DirectFrame frame;
    if (rangeFrame) {
        frame.constants = rangeFrame->constants;
        frame.constantLabel = rangeFrame->constantLabel;
    } else {
        workspace.constantZone.reset();
        workspace.constants.reset(&workspace.constantZone);
        frame.constants = &workspace.constants;
        frame.constantLabel = a.newLabel();
    }
    Label main;
    *apart = EmitMainDirect(a, frame, eq, native, &main);
    if (!*apart) main = EmitMainThroughRange(a, rangeEntry);
    a.embedConstPool(frame.constantLabel, *frame.constants);
    return main;
}

}  // namespace

bool NativeCodeSupported() { return true; }

int LiveNativeCodeBlocks() { return liveBlocks; }

NativeCode::~NativeCode() {
    if (!block) return;
    Runtime().release(block);
    --liveBlocks;
}

namespace {

// Running out of memory while translating or for the executable block is
// the allocator's error; any other failure of the generator leaves the
// formula to the interpreter without one.
std::unique_ptr<NativeCode> Failed(Error error) {
    if (error == asmjit::kErrorOutOfMemory || error == asmjit::kErrorTooLarge) SetError(::kErrorOutOfMemory);
    return nullptr;
}

// Copies the finished code into an executable block of the runtime and
// points the entries at it.
std::unique_ptr<NativeCode> Install(std::unique_ptr<NativeCode> native, CodeHolder& code, const Label& rangeLabel,
                                    const Label& mainLabel, const Label& checkingLabel, bool mainApart) {
    void* block = nullptr;
    const Error added = Runtime().add(&block, &code);
    if (added != kErrorOk || !block) return Failed(added != kErrorOk ? added : asmjit::kErrorOutOfMemory);
    native->block = block;
    ++liveBlocks;
    char* start = static_cast<char*>(block);
    native->main = reinterpret_cast<RPNEvaluator>(start + code.labelOffsetFromBase(mainLabel));
    native->checking = reinterpret_cast<RPNEvaluator>(start + code.labelOffsetFromBase(checkingLabel));
    if (rangeLabel.isValid())
        native->range = reinterpret_cast<RPNRangeEvaluator>(start + code.labelOffsetFromBase(rangeLabel));
    // A main entry that runs through the range entry would come back to it.
    native->bindings.fallback = mainApart ? native->main : &RPNEvaluate;
    if (!native->checking) return nullptr;
    return native;
}

}  // namespace

std::unique_ptr<NativeCode> GenerateNativeCode(RPNequation& eq) {
    if (ErrorPending()) return nullptr;
    if (eq.code.size() < static_cast<size_t>(kCodeHeaderWords) + 1 || eq.code[0] >= static_cast<int>(eq.code.size()))
        return nullptr;
    auto native = std::make_unique<NativeCode>();
    CollectLags(eq, *native);
    native->sourceCode = eq.code;
    for (const SeriesSlot& slot : eq.series) native->sourceLags.push_back(slot.lag);

    JitRuntime& runtime = Runtime();
    Workspace& workspace = *TranslationWorkspace();
    CodeHolder& code = workspace.code;
    x86::Compiler& cc = workspace.compiler;
    x86::Assembler& assembler = workspace.assembler;
    RecordingErrorHandler handler;
    if (code.init(runtime.environment()) != kErrorOk) return nullptr;
    // Every way out detaches the emitters and empties the holder, keeping
    // their memory for the next translation unless the code was very large.
    struct Reset {
        CodeHolder& code;
        ~Reset() {
            const bool large = code.codeSize() > kKeptTranslationCode;
            code.reset(ResetPolicy::kSoft);
            if (!large) return;
            delete TranslationWorkspace();
            TranslationWorkspace() = new Workspace();
        }
    } reset{code};
    code.setErrorHandler(&handler);
    // A formula whose calls are all of elementary functions gets a range
    // entry, through which its main entry runs too; the others a main entry
    // of its own.
    bool rangeForm = eq.targetKind != kTargetAlphaSeries;
    {
        Translator survey(cc, eq, *native);
        survey.Survey();
        rangeForm = rangeForm && !survey.GeneralCalls();
    }
    // A range formula with no packed form is written straight through the
    // assembler where its registers suffice; the others by the compiler.
    if (rangeForm && PackedLanesFor(eq) == 1) {
        if (code.attach(&assembler) != kErrorOk) return nullptr;
        workspace.constantZone.reset();
        workspace.constants.reset(&workspace.constantZone);
        DirectFrame frame;
        frame.constants = &workspace.constants;
        frame.constantLabel = assembler.newLabel();
        Label rangeLabel;
        const bool written = EmitRangeDirect(assembler, frame, eq, *native, &rangeLabel);
        if (ErrorPending()) return nullptr;
        if (written && handler.error == kErrorOk) {
            bool mainApart = false;
            const Label mainLabel = EmitMainOfRange(assembler, workspace, eq, *native, rangeLabel, &frame, &mainApart);
            if (ErrorPending()) return nullptr;
            const Label checkingLabel = EmitChecking(assembler, *native, mainLabel);
            if (handler.error != kErrorOk) return Failed(handler.error);
            native->packedLanes = 1;
            return Install(std::move(native), code, rangeLabel, mainLabel, checkingLabel, mainApart);
        }
        if (handler.error == asmjit::kErrorOutOfMemory) return Failed(handler.error);
        // Out of registers: the compiler translates it, from a clean holder.
        code.reset(ResetPolicy::kSoft);
        handler.error = kErrorOk;
        if (code.init(runtime.environment()) != kErrorOk) return nullptr;
        code.setErrorHandler(&handler);
    }
    if (code.attach(&cc) != kErrorOk) return nullptr;
    FuncNode* mainFunction = nullptr;
    FuncNode* rangeFunction = nullptr;
    if (rangeForm) {
        if (!EmitRange(cc, eq, *native, &rangeFunction) || ErrorPending()) return nullptr;
    } else if (!EmitMain(cc, eq, *native, &mainFunction) || ErrorPending()) {
        return nullptr;
    }
    if (handler.error != kErrorOk) return Failed(handler.error);
    const Error finalized = cc.finalize();
    if (finalized != kErrorOk || handler.error != kErrorOk)
        return Failed(finalized != kErrorOk ? finalized : handler.error);
    // The two fixed entries follow the compiled functions.
    if (code.attach(&assembler) != kErrorOk) return Failed(handler.error);
    const Label rangeLabel = rangeFunction ? rangeFunction->label() : Label();
    bool mainApart = !rangeFunction;
    const Label mainLabel = rangeFunction
                                ? EmitMainOfRange(assembler, workspace, eq, *native, rangeLabel, nullptr, &mainApart)
                                : mainFunction->label();
    if (ErrorPending()) return nullptr;
    const Label checkingLabel = EmitChecking(assembler, *native, mainLabel);
    if (handler.error != kErrorOk) return Failed(handler.error);
    return Install(std::move(native), code, rangeLabel, mainLabel, checkingLabel, mainApart);
}

#else

bool NativeCodeSupported() { return false; }
int LiveNativeCodeBlocks() { return 0; }
NativeCode::~NativeCode() = default;
std::unique_ptr<NativeCode> GenerateNativeCode(RPNequation&) { return nullptr; }

#endif

void NativeCode::Bind(const RPNequation& equation) {
    bindings.slots = equation.series.data();
    bindings.coefficients = equation.coefficientPointers.data();
    bindings.scalars = equation.scalarValues.data();
    bindings.observationLimit = equation.observationLimit;
    bindings.panelPage = equation.panelPage;
}

bool NativeCode::Matches(const RPNequation& equation) const {
    if (equation.code != sourceCode || equation.series.size() != sourceLags.size()) return false;
    for (size_t i = 0; i < sourceLags.size(); ++i)
        if (equation.series[i].lag != sourceLags[i]) return false;
    return true;
}
