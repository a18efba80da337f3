// The translator's frame around the instructions: what a formula's code
// needs (Survey), the base registers loaded once, the start and the ends
// of both bodies, the loads of series, coefficients and scalars, and the
// calls of plain functions, through the compiler or straight through the
// assembler with the registers in use saved around them.
#include "expr/eval/native_translator.h"

#if defined(__x86_64__)

#include <cassert>
#include <cstddef>
#include <initializer_list>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_interpreter.h"

namespace {

// Helpers the code calls (plain functions of the SysV ABI): the
// interpreter's end of a numeric evaluation, and its general dispatch of one
// instruction on the stack's cells.
double FinishResult(double result) {
    // EmitBody comes here only when the result is not a number or an error is pending, so an
    // ordinary number never pays for this call.
    if (IsMissing(result)) return RPNFinishMissingResult(result);
    RPNKeepOnlyValidResult();
    return result;
}
// Returns an int because CallGeneral tests the whole 32-bit register, while a bool return would
// define only its low byte.
int ExecuteInstruction(RPNequation* equation, int32_t codeIndex, FormulaCell* top, int obs) {
    return RPNExecuteInstruction(equation, codeIndex, top, obs) ? 1 : 0;
}

// These bits are all ones in an infinity or a NaN and in no finite double: 1.0 has 0x3FF there,
// not 0x7FF.
constexpr uint64_t kExponentMask = 0x7FF0000000000000ULL;

}  // namespace

namespace native_detail {

// Measured on a live object, so it does not need the standard layout that offsetof asks for. The
// generated loads take the eight bytes at this offset as an address, so the first word of data
// must point at the values.
size_t SlotDataOffset() {
    static const size_t offset = [] {
        SeriesSlot probe;
        return static_cast<size_t>(reinterpret_cast<const char*>(&probe.data) - reinterpret_cast<const char*>(&probe));
    }();
    return offset;
}

// Survey asks this before it looks in the function table. An opcode that is not inlined and is
// listed here makes the formula one with general calls, which rules out the quick form and adds
// the call of RPNBeginEvaluation.
bool InterpreterRunsItself(int32_t op) {
    switch (op) {
    case OP_PUSH_SERIES_REF: case OP_PUSH_OBJREF: case OP_PUSH_OBJREF_ALPHA: case OP_PUSH_ALPHA:
    case OP_PUSH_SAMPLE: case OP_PUSH_AUX_REF: case OP_SEAS: case OP_LAG_DYN: case OP_LAG_DYN_ALPHA:
    case OP_GROUP_MEMBER: case OP_RVALCOUNT: case OP_PUSH_STRING: case OP_CELLID: case OP_OBSID:
    case OP_TREND: case OP_TRENDC: case OP_CROSSID: case OP_PUSH_ARMA: case OP_OBSRANGE: case OP_YEAR: case OP_QUARTER:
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

// Keep this list in step with LoadedSlots. An opcode missing here leaves its slot out of
// usedSlots_, so LoadBases gives that slot no pointer register.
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

// Here at points at the opcode with its operands behind it, and slots needs room for two. For
// OP_ADD_COEF_TIMES_SERIES with operands 3 and 7 the slot is 7, the second operand.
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
        // Any opcode without a case above must carry its slot as the first operand.
        slots[0] = at[1];
        return 1;
    }
}

// Must run once, before the bases are loaded and a body is emitted, since both depend on what it
// finds. A second run would append the slots to usedSlots_ again.
void Translator::Survey() {
    const std::vector<int32_t>& code = eq_.code;
    const int end = code[0];
    std::vector<char> used(eq_.series.size(), 0);
    // The quick body ends with a numeric result and has no step that packs a text.
    quickForm_ = eq_.targetKind != kTargetAlphaSeries;
    int previous = -1;
    // The first header word is the end of the code. The step sets previous before it moves pc, and
    // each instruction takes one word plus its operands, so a wrong operand count would make the
    // walk read operands as opcodes.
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
            // A function with a numeric body does not need the evaluation's start, but one that is
            // general, or an opcode with no table entry, does.
            const BuiltinFunction* function = InterpreterRunsItself(op) ? nullptr : FindBuiltinFunction(op);
            if (!function || function->general) generalCalls_ = true;
        }
        if (op == OP_PUSH_COEF || op == OP_ADD_COEF_TIMES_SERIES) coefficients_ = true;
        if (op == OP_PUSH_SCALAR || op == OP_ADD_SCALAR_TIMES_SERIES) scalars_ = true;
    }
    // The slots come out in ascending order without duplicates. LoadDirectBases relies on the
    // order when it stops at the first offset that is too large.
    for (size_t s = 0; s < used.size(); ++s)
        if (used[s]) usedSlots_.push_back(static_cast<int>(s));
}

void Translator::LoadBases() {
    assert(compiler_ && "the bases of a translation through the assembler are fixed registers");
    bindings_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
    // The address of the bindings is fixed in the code, so they must stay in place as long as the
    // code is used. The table addresses inside them are read when the code runs.
    cc_.mov(bindings_, imm(reinterpret_cast<uint64_t>(&native_.bindings)));
    // Slots the code does not read keep an invalid register, which is what isValid tests
    // elsewhere.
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
                // A displacement in an x86 address is a signed 32-bit number, so a larger offset
                // has to go through a register.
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
    // Entry i of the stack lives in cell i + 1, so cell 0 belongs to no entry. With a stack depth
    // of 3 this reserves 5 cells, 40 bytes, numbered 0 to 4.
    cells_ = compiler_->newStack(static_cast<uint32_t>((eq_.stackDepth + 2) * 8), 16);
}

// The registers r12 to r15 are callee-saved in the SysV ABI, so the bases survive calls and
// DirectCall does not save them. rax holds the bindings only during this sequence.
void Translator::LoadDirectBases() {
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
    // With neither table in use and slots 1, 4 and 6 read, r13 takes the pointer of slot 1 and r14
    // that of slot 4, while slot 6 is reached through r12 at each load.
    for (size_t i = 0; i < spare.size() && i < usedSlots_.size(); ++i) {
        const int64_t offset = static_cast<int64_t>(usedSlots_[i]) * static_cast<int64_t>(sizeof(SeriesSlot)) +
                               static_cast<int64_t>(SlotDataOffset());
        // Later slots have larger offsets still, so none of them could be cached either.
        // SeriesValue marks the translation failed if it has to load such a slot.
        if (offset > INT32_MAX) break;
        cc_.mov(spare[i], x86::qword_ptr(x86::r12, static_cast<int32_t>(offset)));
        slotPointers_[static_cast<size_t>(usedSlots_[i])] = spare[i];
    }
    cc_.mov(x86::r15, imm(reinterpret_cast<uint64_t>(&CurrentError().code)));
    errorCode_ = x86::r15;
    // The cells start 400 bytes above rsp: 256 for vector registers, 128 for scratch registers,
    // and 8 each for the formula and the last observation. rsp must therefore stay put throughout
    // the body.
    cells_ = x86::qword_ptr(x86::rsp, DirectFrame::kCells);
}

// Needs the slot pointers, so LoadBases must come first. The register is used only after
// Forward(true); until then the body reads memory.
bool Translator::ForwardPrevious(x86::Gp base) {
    assert(compiler_ && "forwarding needs the compiler's registers");
    if (eq_.series.empty()) return false;
    const SeriesSlot& target = eq_.series[0];
    for (int s : usedSlots_) {
        const SeriesSlot& slot = eq_.series[static_cast<size_t>(s)];
        // Slot 0 is the target. If its lag is 0, the slot looked for is the same object at lag -1.
        if (s == 0 || slot.object != target.object || slot.lag != target.lag - 1) continue;
        const x86::Gp data = slotPointers_[static_cast<size_t>(s)];
        // Within these bounds (lag + 1) * 8 stays near 2^30 and fits the 32-bit displacement of
        // the lea below.
        if (!data.isValid() || slot.lag < -(1 << 27) || slot.lag > (1 << 27)) return false;
        candidateSlot_ = s;
        forwarding_ = NewRegister<x86::Gp>(*compiler_, TypeId::kUIntPtr);
        previous_ = NewRegister<x86::Xmm>(*compiler_, TypeId::kInt32x4);
        // The difference is zero exactly when the slot's address at t, data + (t + lag) * 8,
        // equals base + (t - 1) * 8, the place of the store before. For lag -1 that means data
        // equals base.
        cc_.lea(forwarding_, x86::ptr(data, (slot.lag + 1) * 8));
        cc_.sub(forwarding_, base);
        // Gives the register a defined value on every road, including those that reach neither
        // LoadPrevious nor KeepPrevious.
        cc_.xorpd(previous_, previous_);
        return true;
    }
    return false;
}

bool Translator::EmitBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label refused,
                          Label fast) {
    Start(eq, t32, t64, refused);
    // Only the general dispatch's instructions read what the start
    // resets (the text ring, the draw cursor, the last text result);
    // numeric bodies see their arguments alone.
    if (generalCalls_)
        Invoke(reinterpret_cast<const void*>(&RPNBeginEvaluation), FuncSignatureT<void, RPNequation*>(CallConvId::kHost),
               {eqReg_}, Operand());
    if (!TranslateCode()) return false;
    if (eq_.targetKind == kTargetAlphaSeries) {
        // The text's end takes the address of a cell, so the values must leave their registers
        // first.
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
    // The result is copied before its register returns to the pool, where the next Fresh may hand
    // it out.
    x86::Xmm r = Pop();
    cc_.movapd(result, r);
    Drop(r);
    // The ends take one branch, rarely taken: a missing result or an
    // error pending under a number.
    Label slow = cc_.newLabel(), done = fast.isValid() ? fast : cc_.newLabel();
    // The second register is left invalid, so one value is tested. Infinities take this branch as
    // well as NaNs.
    JumpUnlessNumbers(result, x86::Xmm(), slow);
    cc_.cmp(x86::dword_ptr(errorCode_), 0);
    cc_.jne(slow);
    cc_.jmp(done);
    cc_.bind(slow);
    Invoke(reinterpret_cast<const void*>(&FinishResult), FuncSignatureT<double, double>(CallConvId::kHost), {result},
           result);
    // A label passed in as fast is the caller's to bind; one made here is bound here, and both
    // roads meet at it.
    if (!fast.isValid()) cc_.bind(done);
    return !Failed();
}

bool Translator::EmitQuickBody(const Operand& eq, x86::Gp t32, x86::Gp t64, x86::Xmm result, Label bail) {
    // The quick body passes bail as the refusal label too, so both ways out lead to the caller's
    // full evaluation.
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
    // Read before Pop, which removes the entry and its flag with it.
    const bool known = stack_.back().number;
    x86::Xmm r = Pop();
    cc_.movapd(result, r);
    Drop(r);
    if (!known) Watch(result);
    // Values left below the result count as hidden ones.
    while (!stack_.empty()) Drop(PopWatched());
    // Nothing was watched if every value was already known to be a number, and then no test is
    // written.
    if (watchedValid_) {
        // Zero for a sum that is a number, NaN for any other.
        cc_.mulsd(watched_, Zero());
        cc_.ucomisd(watched_, watched_);
        // ucomisd sets the parity flag when an operand is NaN. Watched values 3 and 5 give 8 * 0 =
        // 0 and go on, while an infinity times 0 is NaN and leaves.
        cc_.jp(bail);
        Drop(watched_);
        watchedValid_ = false;
    }
    return !Failed();
}

// Reads the frame's memory and not a register, so the entry must have been flushed to its cell
// before.
void Translator::JumpIfMissingCell(int position, Label to) {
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

// The address is that of the value at t + lag: for lag -1 it is data + t * 8 - 8. Through the
// assembler this may write rax, so use the operand at once and before asking for a second one.
x86::Mem Translator::SeriesValue(int32_t slot) {
    const int lag = eq_.series[static_cast<size_t>(slot)].lag;
    const int64_t displacement = static_cast<int64_t>(lag) * 8;
    if (direct_) {
        // Setting failed does not stop the writing. The code emitted from here on is discarded
        // when the caller sees Failed.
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
    // This register does not come from the pool and is not returned to it, because the operand
    // handed back still refers to it.
    x86::Gp index = NewRegister<x86::Gp>(*compiler_, TypeId::kInt64);
    cc_.mov(index, imm(static_cast<int64_t>(lag)));
    cc_.add(index, t64_);
    return x86::qword_ptr(data, index, 3);
}

x86::Xmm Translator::LoadSeries(int32_t slot) {
    x86::Xmm x = Fresh();
    // Without forwarding, forwardedSlot_ is -1 and matches no slot. The value is copied because
    // the caller may change its register in place, while previous_ must keep the stored result.
    if (slot == forwardedSlot_) {
        cc_.movapd(x, previous_);
        return x;
    }
    cc_.movsd(x, SeriesValue(slot));
    return x;
}

x86::Xmm Translator::LoadCoefficient(int32_t k) {
    x86::Gp pointer = FreshGp();
    // The coefficient table holds addresses, so a coefficient takes two loads. The scalar table
    // holds the values themselves and takes one.
    cc_.mov(pointer, x86::qword_ptr(coefficientTable_, static_cast<int32_t>(k) * 8));
    x86::Xmm x = Fresh();
    cc_.movsd(x, x86::qword_ptr(pointer));
    DropGp(pointer);
    return x;
}

x86::Xmm Translator::LoadScalar(int32_t k) {
    x86::Xmm x = Fresh();
    cc_.movsd(x, x86::qword_ptr(scalarTable_, static_cast<int32_t>(k) * 8));
    return x;
}

void Translator::Invoke(const void* function, const FuncSignature& signature, std::initializer_list<Operand> args,
                        const Operand& ret, uint32_t dying) {
    if (compiler_) {
        InvokeNode* call;
        compiler_->invoke(&call, imm(reinterpret_cast<uint64_t>(function)), signature);
        size_t index = 0;
        // In this branch an operand that is not an immediate is taken as a register. A memory
        // operand is valid only through the assembler.
        for (const Operand& arg : args) {
            if (arg.isImm()) call->setArg(index, arg.as<Imm>());
            else call->setArg(index, arg.as<BaseReg>());
            ++index;
        }
        if (!ret.isNone()) call->setRet(0, ret.as<BaseReg>());
        return;
    }
    // The signature is not passed on: DirectCall picks registers from the kinds of the operands,
    // so their order and kinds must match the function's parameters.
    DirectCall(function, args, ret, dying);
}

void Translator::DirectCall(const void* function, std::initializer_list<Operand> args, const Operand& ret,
                            uint32_t dying) {
    const bool vectorResult = ret.isReg() && ret.as<BaseReg>().isVec();
    // The value 32 stands for no result register and lies outside the 16 that the masks describe.
    const uint32_t result = ret.isReg() ? ret.id() : 32;
    uint32_t usedXmm = DirectFrame::kValueRegisters & ~direct_->freeXmm;
    uint32_t usedGp = DirectFrame::kScratchRegisters & ~direct_->freeGp;
    // The result's register is left out of the saved set, or the restore after the call would
    // overwrite the result.
    if (vectorResult) usedXmm &= ~(1u << result);
    else if (result < 32) usedGp &= ~(1u << result);
    // A dying argument is saved only where an earlier argument takes its
    // register.
    uint32_t overwritten = 0, taken = 0, destination = 0;
    // A dry run of the moves below. For arguments in xmm1 and xmm0, the first move writes xmm0 and
    // destroys the second argument, so xmm0 is marked as overwritten and must be read from its
    // saved copy.
    for (const Operand& arg : args) {
        if (!arg.isReg() || !arg.as<BaseReg>().isVec()) continue;
        if (taken & (1u << arg.id())) overwritten |= 1u << arg.id();
        taken |= 1u << destination++;
    }
    // Taken before the next line changes usedXmm: a dying register that is overwritten gets saved
    // for the argument moves but is not loaded back.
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
        // A seventh integer argument would go on the machine stack, which this writer does not
        // handle. The half-written call is dropped with the failed translation.
        if (nextGp >= 6) {
            direct_->failed = true;
            return;
        }
        const x86::Gp into = kIntegerArgs[nextGp++];
        // A scratch register in use is read from its saved copy, since loading an earlier argument
        // may already have overwritten it. Registers outside the scratch set, such as rbx with the
        // observation, are read directly.
        if (arg.isImm()) cc_.mov(into, arg.as<Imm>());
        else if (arg.isMem()) cc_.mov(into, arg.as<x86::Mem>());
        else if (usedGp & (1u << arg.id())) cc_.mov(into, savedGp(arg.id()));
        else cc_.mov(into, x86::gpq(arg.id()));
    }
    // The call goes through a register because a direct call reaches only 2 GB either way, and the
    // function may lie farther from the generated code.
    cc_.mov(x86::rax, imm(reinterpret_cast<uint64_t>(function)));
    cc_.call(x86::rax);
    // The result must leave xmm0 or eax before the loop below, which may load the old value of
    // xmm0 back. An integer result is moved as 32 bits.
    if (vectorResult && result != 0) cc_.movapd(x86::xmm(result), x86::xmm0);
    else if (!vectorResult && result < 32 && result != 0) cc_.mov(x86::gpd(result), x86::eax);
    for (uint32_t id = 0; id < 16; ++id) {
        if (restored & (1u << id)) cc_.movupd(x86::xmm(id), savedXmm(id));
        if (usedGp & (1u << id)) cc_.mov(x86::gpq(id), savedGp(id));
    }
}

x86::Xmm Translator::Call1(const void* function, x86::Xmm a) {
    // The result's register is taken while the argument still holds its own, so the two differ.
    // The argument is off the stack by now, so Fresh cannot move it to a cell.
    x86::Xmm r = Fresh();
    Invoke(function, FuncSignatureT<double, double>(CallConvId::kHost), {a}, r, Bit(a));
    Drop(a);
    return r;
}

x86::Xmm Translator::Call2(const void* function, x86::Xmm a, x86::Xmm b) {
    x86::Xmm r = Fresh();
    Invoke(function, FuncSignatureT<double, double, double>(CallConvId::kHost), {a, b}, r, Bit(a) | Bit(b));
    Drop(a);
    Drop(b);
    return r;
}

RememberedCall* Translator::RememberedSlot(int codeIndex) {
    for (int i = 0; i < NativeCode::kRememberedCalls; ++i) {
        int32_t& at = native_.rememberedAt[i];
        // Zero marks a free entry, so the index is stored plus one: the instruction at 5 is kept
        // as 6. Entries fill from the front, so reaching a free one proves that this instruction
        // has none yet.
        if (at == 0) at = codeIndex + 1;
        if (at == codeIndex + 1) return &native_.remembered[i];
    }
    return nullptr;
}

void Translator::JumpUnlessNumbers(x86::Xmm x, x86::Xmm y, Label to) {
    // Works on a copy, so x and y keep their values for the caller.
    x86::Xmm t = Copy(x);
    cc_.mulsd(t, Zero());
    if (y.isValid()) {
        x86::Xmm u = Copy(y);
        cc_.mulsd(u, Zero());
        cc_.addsd(t, u);
        Drop(u);
    }
    cc_.ucomisd(t, t);
    // Drop writes no instruction, so the flags of ucomisd reach the jump unchanged. For x = 5 and
    // an infinite y the sum is 0 + NaN, and the jump is taken.
    Drop(t);
    cc_.jp(to);
}

x86::Mem Translator::Constant(const void* data, size_t size) {
    if (compiler_) return compiler_->newConst(ConstPoolScope::kLocal, data, size);
    size_t offset = 0;
    if (direct_->constants->add(data, size, offset) != kErrorOk) direct_->failed = true;
    // The operand is relative to constantLabel, so the pool's bytes must be written out at that
    // label.
    return x86::ptr(direct_->constantLabel, static_cast<int32_t>(offset), static_cast<uint32_t>(size));
}

bool Translator::CallBody(const BuiltinFunction* function, int32_t op) {
    const int arity = SignatureArity(function->signature);
    if (arity < 0 || arity > 5 || arity > static_cast<int>(stack_.size())) {
        SetErrorWithChars(::kErrorInternal, "", "bad function type info");
        return false;
    }
    // The function receives one pointer to its first argument, so the arguments must lie in
    // consecutive cells.
    Flush(arity);
    // With 4 entries and 2 arguments the base is cell 3. With no arguments it is the first cell
    // above the stack.
    const int base = static_cast<int>(stack_.size()) - arity + 1;
    if (function->general) {
        x86::Gp cells = CellAddress(base);
        Invoke(reinterpret_cast<const void*>(function->general),
               FuncSignatureT<void, FormulaCell*, int32_t, RPNequation*, int>(CallConvId::kHost),
               {cells, imm(op), eqReg_, t32_}, Operand());
        DropGp(cells);
        // The entry pushed next stands for the cell at base, so the function must leave its result
        // where its first argument was.
        stack_.resize(static_cast<size_t>(base - 1));
        PushCell();
        return true;
    }
    if (!function->body) {
        SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
        return false;
    }
    // Taken before the branches part, because taking a register may move a stack value to its
    // cell, and that move must happen on both roads.
    x86::Xmm r = Fresh();
    Label na = cc_.newLabel(), done = cc_.newLabel();
    // One missing argument is enough to skip the call, and the road through na then loads NA into
    // the same register that the call would have filled.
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

bool Translator::CallGeneral(int32_t op, int codeIndex) {
    int pops = 0, pushes = 0, temporaries = 0;
    if (!StackEffect(op, &pops, &pushes, &temporaries) || pops > static_cast<int>(stack_.size())) {
        SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
        return false;
    }
    // Just the operands go to cells. Deeper entries may stay in registers, which survive the call.
    Flush(pops);
    const int depth = static_cast<int>(stack_.size());
    // The address is that of the last operand, or of the topmost entry's cell when the instruction
    // pops nothing.
    x86::Gp top = CellAddress(depth);
    x86::Gp ran = FreshGp().r32();
    Invoke(reinterpret_cast<const void*>(&ExecuteInstruction),
           FuncSignatureT<int, RPNequation*, int32_t, FormulaCell*, int>(CallConvId::kHost),
           {eqReg_, imm(codeIndex), top, t32_}, ran);
    DropGp(top);
    // Zero means that the instruction was refused, and the body leaves before anything reads its
    // result cells.
    cc_.test(ran, ran);
    cc_.jz(refused_);
    DropGp(ran);
    // With 4 entries, 2 pops and 1 push, the stack shrinks to 2 and the new entry reads cell 3,
    // where the dispatch must have left the result.
    stack_.resize(static_cast<size_t>(depth - pops));
    for (int i = 0; i < pushes; ++i) PushCell();
    return true;
}

}  // namespace native_detail

#endif
