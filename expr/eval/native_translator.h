// The translator of a formula's RPN code into the body of an evaluation at
// observation t, shared by the generator's three files: the driver that
// writes the entries around the body (native_generator.cpp), the
// translator's frame of bases, stack, registers and calls
// (native_translator.cpp) and its instruction selection
// (native_instruction_selection.cpp). Internal to the generator.
#pragma once

#include <asmjit/x86.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "expr/eval/native_code.h"
#include "expr/eval/native_packed.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"

struct BuiltinFunction;

namespace native_detail {

using namespace asmjit;

// Where the generated code finds a slot's data pointer.
size_t SlotDataOffset();

// Opcodes the interpreter's general dispatch runs itself (before it looks in
// the function table); the generated code hands them to it.
bool InterpreterRunsItself(int32_t op);

// The numeric series loads that the code inlines.
bool IsInlineSeriesLoad(int32_t op);

// The series slots an inlined load reads.
int LoadedSlots(const int32_t* at, int32_t* slots);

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
    void Survey();
    bool GeneralCalls() const { return generalCalls_; }
    // Whether the body has a quick form (see EmitQuickBody).
    bool QuickForm() const { return quickForm_ && !generalCalls_; }

    // Loads the base pointers once: the bindings, the series pointers, the
    // coefficient and scalar tables.
    void LoadBases();

    // Loads the bases of a translation through the assembler (see
    // DirectFrame): the slot table into r12, the coefficient and scalar
    // tables into r13 and r14 where the code reads them, and where it does
    // not, the data pointers of its first series slots instead, which the
    // loads then read without the slot table.
    void LoadDirectBases();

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
    bool ForwardPrevious(x86::Gp base);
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
    bool EmitBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label refused, Label fast = Label());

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
    bool EmitQuickBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label bail);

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
    bool TranslateCode();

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
    void JumpIfMissingCell(int position, Label to);

    x86::Mem SeriesValue(int32_t slot);
    x86::Xmm LoadSeries(int32_t slot);
    // Whether the slot's value at t is the last result, in its register: an
    // instruction that would read the slot's memory as its operand takes it
    // through LoadSeries instead.
    bool Forwarded(int32_t slot) const { return slot == forwardedSlot_; }

    x86::Xmm LoadCoefficient(int32_t k);
    x86::Xmm LoadScalar(int32_t k);

    // A call of a plain function of the SysV ABI with the arguments in the
    // operands (registers, immediates, or for the assembler's translation
    // the formula's cell of the frame) and the result, if any, into ret.
    // Through the assembler, the registers in dying (a mask of vector
    // registers) are not needed after the call and are not restored.
    void Invoke(const void* function, const FuncSignature& signature, std::initializer_list<Operand> args,
                const Operand& ret, uint32_t dying = 0);
    // The call through the assembler: the registers in use that the code
    // needs after the call are saved in the frame and come back after it;
    // the arguments are loaded from their registers or, where an earlier
    // argument has taken the register, from a saved copy. The result's
    // register is written before it is read, and is not saved.
    void DirectCall(const void* function, std::initializer_list<Operand> args, const Operand& ret, uint32_t dying);
    // The register's bit among the physical registers the direct writer
    // tracks; the compiler's virtual registers have none (it ignores the
    // mask).
    static uint32_t Bit(x86::Xmm x) { return x.id() < 32 ? 1u << x.id() : 0u; }

    x86::Xmm Call1(const void* function, x86::Xmm a);
    // The logarithm: a finite positive argument calls the library's log
    // itself, which is all FormulaLog does with it; zero, negatives,
    // infinities and NA go through FormulaLog, which sets their errors.
    x86::Xmm Log(x86::Xmm a);
    x86::Xmm Call2(const void* function, x86::Xmm a, x86::Xmm b);

    // The entry of the instruction at codeIndex among the remembered calls;
    // null when they are all taken. Every body of the formula (the range
    // and main entries, and a translation tried again by the compiler)
    // shares the entry of the same instruction.
    RememberedCall* RememberedSlot(int codeIndex);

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
    x86::Xmm Remembered(int codeIndex, x86::Xmm a, x86::Xmm b, Compute compute);

    // Jumps to the label unless both values are numbers: x*0 + y*0 is a
    // zero for two numbers and NaN when either is NA or infinite.
    void JumpUnlessNumbers(x86::Xmm x, x86::Xmm y, Label to);
    x86::Mem Zero() { return DoubleConst(0.0); }

    // A constant of the code's own pool (the formula's code may move).
    x86::Mem Constant(const void* data, size_t size);
    x86::Mem DoubleConst(double value) { return Constant(&value, sizeof value); }

    // a / b with FormulaDivide's rules. A quotient that is a number of a
    // divisor that is a number is the body's result too (the dividend is
    // then a number and the divisor not zero); every other case (zero, NA
    // and infinite operands, an overflow) goes through the body.
    x86::Xmm Divide(x86::Xmm a, x86::Xmm b);

    // a / b in the quick body, b watched: a zero divisor gives an infinity
    // or NaN, which the end's test finds.
    x86::Xmm QuickDivide(x86::Xmm a, x86::Xmm b);

    // a divided by a finite, non-zero constant: NA for an NA a.
    x86::Xmm DivideByConstant(x86::Xmm a, double divisor);

    // The comparisons, logical operators and @RECODE are branch-free: masks
    // of all ones or zeros in the low lane (cmpsd), combined bit by bit.
    // Constants as full 16-byte entries of the pool (packed operations read
    // 16 aligned bytes).
    x86::Mem Pair(uint64_t bits);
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
    x86::Xmm NumberMask(x86::Xmm x);
    // mask ? a : b, lane by lane, into a; the mask is used up. (Every
    // value popped or made here has one owner, so it may change in place.)
    x86::Xmm Select(x86::Xmm mask, x86::Xmm a, x86::Xmm b);
    // mask ? a : NA, into a.
    x86::Xmm SelectOrNA(x86::Xmm mask, x86::Xmm a);
    x86::Xmm Constant(double value);
    // 1.0 where mask, else 0, into the mask.
    x86::Xmm OneWhere(x86::Xmm mask);
    // a == 0 as a mask (false for NaNs).
    x86::Xmm ZeroMask(x86::Xmm a);

    // cmpsd's predicate for a comparison of two numbers.
    static int ComparisonPredicate(int32_t op);
    x86::Xmm Compare(int32_t op, x86::Xmm a, x86::Xmm b);

    // AND and OR with the three-valued rules: a known deciding operand
    // (0 for AND, non-zero for OR) decides; else NA when either is NA.
    x86::Xmm Logical(bool isAnd, x86::Xmm a, x86::Xmm b);

    // AND and OR of two numbers: 1 where both (AND) or either (OR) are
    // non-zero, else 0.
    x86::Xmm QuickLogical(bool isAnd, x86::Xmm a, x86::Xmm b);

    x86::Xmm Not(x86::Xmm a);

    // @EQNA and @NEQNA: NA equals NA.
    x86::Xmm EqualNA(bool equal, x86::Xmm a, x86::Xmm b);

    // @RECODE(c, a, b): NA for an NA condition, else a where c is non-zero.
    x86::Xmm Recode(x86::Xmm c, x86::Xmm a, x86::Xmm b);

    // A body of the function table: a numeric body takes its arguments from
    // the frame's cells (NA without the call when one is NA, unless the
    // body decides that itself); a general one reads and writes the cells.
    bool CallBody(const BuiltinFunction* function, int32_t op);

    // Any other instruction: the interpreter's general dispatch runs it on
    // the frame's cells.
    bool CallGeneral(int32_t op, int codeIndex);

    bool Translate(const int32_t* at, int codeIndex);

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

}  // namespace native_detail
