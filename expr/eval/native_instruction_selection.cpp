// The translator's instruction selection: the walk over a formula's code
// and the machine instructions of each RPN instruction, in the full form
// with the interpreter's rules for NA, infinities and errors and in the
// quick form; the branch-free masks of the comparisons and logical
// operators, the divisions, and the remembered calls of elementary
// functions whose operands do not change between observations.
#include "expr/eval/native_translator.h"

#if defined(__x86_64__)

#include <cmath>
#include <cstddef>
#include <limits>
#include <math.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_interpreter.h"

namespace {

// Helpers the code calls (plain functions of the SysV ABI).
double LogRatioSafe(double a, double b) { return FormulaLogRatioSafe(a, b); }
// Takes the equation pointer as a third argument, so checkFlag is read at each call when the code
// runs and is not fixed at translation.
double LogRatio(double a, double b, RPNequation* equation) { return FormulaLogRatio(a, b, equation->checkFlag != 0); }

}  // namespace

namespace native_detail {

// code[0] holds the index where the code ends, and each step moves on by the opcode word plus its
// operand words. Two pairs are fused before the general case: a constant 2 followed by a power,
// and a usable constant followed by a division. The constant of a fused pair never reaches the
// operand stack. Returns false as soon as an error is pending or an instruction cannot be
// translated.
bool Translator::TranslateCode() {
    const std::vector<int32_t>& code = eq_.code;
    const int end = code[0];
    int pc = kCodeHeaderWords;
    while (pc < end) {
        if (ErrorPending()) return false;
        const int32_t op = code[pc];
        int next = pc + 1 + OperandWordCount(op);
        // The test next < end comes before the read of code[next], so a constant that ends the
        // code is not paired with a word beyond it.
        if (op == OP_PUSH_CONST && next < end && code[next] == OP_POW && ReadInlineDouble(&code[pc + 1]) == 2.0) {
            // x^2 is one product, as the interpreter's power takes it
            // (NA for an NA base, infinities included).
            const bool invariant = TopInvariant(1);
            x86::Xmm a = Pop();
            if (quick_) {
                cc_.mulsd(a, a);
                Push(a, invariant);
            } else {
                // The mask must be taken before the product overwrites a. For an infinite base the
                // product would be infinite too, and the mask turns it into NA.
                x86::Xmm number = NumberMask(a);
                cc_.mulsd(a, a);
                Push(SelectOrNA(number, a), invariant);
            }
            // Skips both instructions; the second is a single word without operands.
            pc = next + 1;
            continue;
        }
        if (op == OP_PUSH_CONST && next < end && code[next] == OP_DIV) {
            const double divisor = ReadInlineDouble(&code[pc + 1]);
            // A zero, infinite or NaN divisor is left to the ordinary path, where the constant is
            // pushed and OP_DIV applies its own rules. Only the dividend's invariance matters for
            // the fused form, since the divisor is a constant.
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
        // The index goes along with the pointer because it identifies the instruction's slot for a
        // remembered call.
        if (!Translate(&code[pc], pc)) return false;
        pc = next;
    }
    // The test at the head of the loop does not see an error raised by the last instruction, so it
    // is asked for once more here.
    return !ErrorPending();
}

// Calls the library logarithm directly for positive finite arguments. Anything else goes to
// FormulaLog in the full form, or to the bail-out label in the quick form, where the slow label
// stays unused. Takes over the register of a and returns the result in a new one.
x86::Xmm Translator::Log(x86::Xmm a) {
    Label slow = cc_.newLabel(), done = cc_.newLabel();
    x86::Xmm r = Fresh();
    // The quick body leaves every other argument to the full rules.
    const Label other = quick_ ? bail_ : slow;
    // The branch is also taken when the comparison is unordered, so a NaN leaves here together
    // with zero and negative arguments. The next test then has only positive infinity left to
    // catch.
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

// Wraps a call in a one-entry memory: the slot of this instruction holds the last operands and
// their result. If the operands have the same bits as last time, the code loads the result;
// otherwise it stores the operands, runs the code emitted by compute and keeps the result. For a
// call with one operand, b is an invalid register and its comparison and store are left out.
template <typename Compute>
x86::Xmm Translator::Remembered(int codeIndex, x86::Xmm a, x86::Xmm b, Compute compute) {
    // The memory needs registers of its own, among them two general ones at once for the
    // comparison. With too few free in direct mode, the plain call is emitted; the value is the
    // same, only computed each time.
    if (direct_ && (Support::popcnt(direct_->freeXmm) < 3 || Support::popcnt(direct_->freeGp) < 2)) return compute();
    RememberedCall* slot = RememberedSlot(codeIndex);
    if (!slot) return compute();
    // The slot's address is written into the machine code as an immediate, so the slot must stay
    // where it is for as long as the code can run.
    const uint64_t address = reinterpret_cast<uint64_t>(slot);
    const int32_t operands = static_cast<int32_t>(offsetof(RememberedCall, operands));
    const int32_t result = static_cast<int32_t>(offsetof(RememberedCall, result));
    const int32_t scratch = static_cast<int32_t>(offsetof(RememberedCall, scratch));
    Label miss = cc_.newLabel(), forget = cc_.newLabel(), hit = cc_.newLabel(), done = cc_.newLabel();
    // NA and infinities always take the miss path, so whatever operand bits are in the slot, they
    // can only match a number.
    JumpUnlessNumbers(a, b, miss);
    {
        x86::Gp at = FreshGp(), bits = FreshGp();
        cc_.mov(at, imm(address));
        // The operand goes through memory to be compared as an integer. The comparison is thus by
        // bits: 0.0 and -0.0 count as different operands, which a floating-point comparison would
        // treat as equal.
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
        // The operands are stored before the call because compute may give up their registers, as
        // Log does with its argument.
        cc_.movsd(x86::qword_ptr(at, operands), a);
        if (b.isValid()) cc_.movsd(x86::qword_ptr(at, operands + 8), b);
        DropGp(at);
    }
    x86::Xmm r = compute();
    // Only a numeric result computed without an error is kept. In the other cases the entry is
    // forgotten, so the next observation makes the call again and any error is raised again.
    JumpUnlessNumbers(r, x86::Xmm(), forget);
    cc_.cmp(x86::dword_ptr(errorCode_), 0);
    cc_.jne(forget);
    // One register serves the three endings below. Each of them loads the address afresh, since
    // each is reached by a different path and the earlier register was released.
    x86::Gp at = FreshGp();
    cc_.mov(at, imm(address));
    cc_.movsd(x86::qword_ptr(at, result), r);
    cc_.jmp(done);
    cc_.bind(forget);
    cc_.mov(at, imm(address));
    // The immediate is sign-extended to 64 one bits, a NaN pattern. Numbers alone reach the
    // comparison, so this entry cannot match; spoiling the first operand is enough.
    cc_.mov(x86::qword_ptr(at, operands), imm(-1));
    cc_.jmp(done);
    cc_.bind(hit);
    cc_.mov(at, imm(address));
    // The remembered result goes into the same register that compute chose, so the code after the
    // join finds it in one place on both paths.
    cc_.movsd(r, x86::qword_ptr(at, result));
    cc_.bind(done);
    DropGp(at);
    return r;
}

// Divides first and checks afterwards. A zero divisor, an overflow or a non-number in a all show
// up as a quotient that is not a number, and FormulaDivide then settles the case from the
// untouched operands.
x86::Xmm Translator::Divide(x86::Xmm a, x86::Xmm b) {
    Label slow = cc_.newLabel(), done = cc_.newLabel();
    x86::Xmm r = Fresh();
    cc_.movapd(r, a);
    cc_.divsd(r, b);
    // The divisor is tested as well because an infinite one hides itself: 5 / infinity is 0, which
    // looks like a valid quotient.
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

// Makes no test of its own. Its callers watch the divisor, the operand whose infinity would vanish
// into a quotient of 0. The quotient replaces a, and b is released.
x86::Xmm Translator::QuickDivide(x86::Xmm a, x86::Xmm b) {
    cc_.divsd(a, b);
    Drop(b);
    return a;
}

// Expects a divisor that is finite and not zero, as TranslateCode ensures; only the dividend then
// decides between the quotient and NA.
x86::Xmm Translator::DivideByConstant(x86::Xmm a, double divisor) {
    x86::Xmm number = NumberMask(a);
    cc_.divsd(a, DoubleConst(divisor));
    return SelectOrNA(number, a);
}

// The bits are doubled to 16 bytes because the packed logical instructions read a full 16-byte
// memory operand.
x86::Mem Translator::Pair(uint64_t bits) {
    const uint64_t pair[2] = {bits, bits};
    return Constant(pair, 16);
}

// Gives all ones for a finite x and all zeros for NaN or an infinity, leaving x itself unchanged.
// The sign is cleared, then the magnitude is compared as less than infinity: -3.5 becomes 3.5 and
// passes, -infinity becomes infinity and fails, and a NaN fails every ordered comparison.
x86::Xmm Translator::NumberMask(x86::Xmm x) {
    x86::Xmm m = Copy(x);
    cc_.andpd(m, Pair(0x7FFFFFFFFFFFFFFFULL));
    cc_.cmpsd(m, Pair(0x7FF0000000000000ULL), imm(1));
    return m;
}

// Returns a where the mask is ones and b where it is zeros, in the register of a. The mask and b
// are used up, so a caller that needs either later must copy it first.
x86::Xmm Translator::Select(x86::Xmm mask, x86::Xmm a, x86::Xmm b) {
    cc_.andpd(a, mask);
    cc_.andnpd(mask, b);
    cc_.orpd(a, mask);
    Drop(mask);
    Drop(b);
    return a;
}

// Like Select with NA as the second choice. NA is merged in by its bits, so exactly that pattern
// comes out and not some other NaN.
x86::Xmm Translator::SelectOrNA(x86::Xmm mask, x86::Xmm a) {
    cc_.andpd(a, mask);
    cc_.andnpd(mask, Pair(DoubleBits(NA)));
    cc_.orpd(a, mask);
    Drop(mask);
    return a;
}

x86::Xmm Translator::Constant(double value) {
    x86::Xmm x = Fresh();
    LoadConstant(x, value);
    return x;
}

// Turns a mask into a truth value in place: all ones leave the bits of 1.0, all zeros leave 0.0.
x86::Xmm Translator::OneWhere(x86::Xmm mask) {
    cc_.andpd(mask, Pair(0x3FF0000000000000ULL));
    return mask;
}

// Both 0.0 and -0.0 give all ones. A NaN gives zeros, so it looks like a non-zero value until a
// number mask is applied.
x86::Xmm Translator::ZeroMask(x86::Xmm a) {
    x86::Xmm z = Copy(a);
    cc_.cmpsd(z, Pair(0), imm(0));
    return z;
}

// These are the predicate codes of cmpsd. It has no greater-than, so GT is "not less or equal" (6)
// and GE is "not less than" (5). Those two and NE (4) are also true for a NaN operand, so callers
// must exclude non-numbers by other means.
int Translator::ComparisonPredicate(int32_t op) {
    switch (op) {
    case OP_EQ: return 0;
    case OP_NE: return 4;
    case OP_GT: return 6;
    case OP_LT: return 1;
    case OP_GE: return 5;
    default: return 2;
    }
}

// Both number masks must be made before the comparison, which overwrites a. With 3 > 2 the result
// is 1; with NA > 2 the predicate is true as well, but the mask replaces it with NA.
x86::Xmm Translator::Compare(int32_t op, x86::Xmm a, x86::Xmm b) {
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

// One operand may decide the result even if the other is NA: a zero decides AND, a non-zero number
// decides OR. So 0 AND NA is 0 and 2 OR NA is 1, while 1 AND NA and 0 OR NA are NA.
x86::Xmm Translator::Logical(bool isAnd, x86::Xmm a, x86::Xmm b) {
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
    // From here da marks the observations where at least one operand decides.
    cc_.orpd(da, db);
    x86::Xmm valid = Copy(fa);
    cc_.andpd(valid, fb);
    Drop(db);
    Drop(fa);
    Drop(fb);
    Drop(a);
    Drop(b);
    // Without a deciding operand, two numbers give 1 for AND and 0 for OR; if either is not a
    // number the result is NA.
    x86::Xmm undecided = SelectOrNA(valid, Constant(isAnd ? 1.0 : 0.0));
    return Select(da, Constant(isAnd ? 0.0 : 1.0), undecided);
}

// Works with the mask of a false result: either operand zero for AND, both zero for OR. The final
// and-not gives 1.0 where that mask is clear, so 2 OR 0 yields 1. Correct only for numbers, hence
// the watched operands at the call.
x86::Xmm Translator::QuickLogical(bool isAnd, x86::Xmm a, x86::Xmm b) {
    x86::Xmm za = ZeroMask(a), zb = ZeroMask(b);
    Drop(a);
    Drop(b);
    if (isAnd) cc_.orpd(za, zb);
    else cc_.andpd(za, zb);
    Drop(zb);
    cc_.andnpd(za, Pair(0x3FF0000000000000ULL));
    return za;
}

x86::Xmm Translator::Not(x86::Xmm a) {
    x86::Xmm finite = NumberMask(a);
    x86::Xmm zero = ZeroMask(a);
    Drop(a);
    return SelectOrNA(finite, OneWhere(zero));
}

// The result is always 0 or 1, never NA. Two numbers are compared by value, and two non-numbers
// count as equal whatever they are, even an infinity with NA. NA against 3 sets neither mask, so
// it is unequal.
x86::Xmm Translator::EqualNA(bool equal, x86::Xmm a, x86::Xmm b) {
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

// Yields a for a non-zero condition, b for zero and NA for a condition that is not a number. Only
// the condition is tested: an NA in the chosen branch passes through, and one in the other branch
// has no effect.
x86::Xmm Translator::Recode(x86::Xmm c, x86::Xmm a, x86::Xmm b) {
    x86::Xmm zero = ZeroMask(c);
    x86::Xmm chosen = Select(zero, b, a);
    x86::Xmm finite = NumberMask(c);
    Drop(c);
    return SelectOrNA(finite, chosen);
}

// Emits the code of one instruction, taking its operands from the translator's stack and pushing
// the result's register. The last operand pushed is popped first. Invariance has to be asked for
// before the pops, as it describes the entries still on the stack.
bool Translator::Translate(const int32_t* at, int codeIndex) {
    const int32_t op = at[0];
    switch (op) {
    case OP_PUSH_SERIES:
        Push(LoadSeries(at[1]));
        return true;
    // Computes a + b * x with b on top of the stack. The product is rounded before the addition,
    // as two separate instructions do.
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
            // The quick division makes no check, so the divisor is watched before it is used.
            Watch(x);
            Push(QuickDivide(a, x));
        } else {
            Push(Divide(a, x));
        }
        return true;
    }
    case OP_PUSH_COEF:
        // Coefficients and scalars are pushed as invariant, which lets calls that depend on
        // nothing else be remembered.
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
        // The address of the temporaries is taken once, during translation, and built into the
        // code. Each cell is 8 bytes wide, so temporary 3 lies at offset 24.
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
        // The observation number is copied before the offset is added, so the register of the
        // running index stays intact.
        cc_.mov(n, t32_);
        cc_.add(n, imm(at[1]));
        x86::Xmm x = Fresh();
        // The conversion writes only the low half of the register; clearing it first removes the
        // dependency on its old contents.
        cc_.xorpd(x, x);
        cc_.cvtsi2sd(x, n);
        DropGp(n);
        Push(x);
        return true;
    }
    case OP_NEG: {
        const bool invariant = TopInvariant(1);
        x86::Xmm a = Pop();
        // Flips the sign bit alone, so zero becomes -0.0 and a NaN remains a NaN.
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
        // Addition and multiplication may swap their operands, so a constant below the top is used
        // straight from memory and its stack entry is dropped without loading it. Subtraction
        // cannot take this path.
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
            // The reversed difference is b - a, so the result is left in the register of b and a
            // is the one released.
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
            // The watched operand is the divisor: the top for OP_DIV, the one below it for
            // OP_RDIV. With 6 and then 3 pushed, OP_DIV gives 2 and OP_RDIV gives 0.5.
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
        // An invariant power is remembered in the quick form too, unlike the three functions
        // above.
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
        // A comparison turns even a NaN into an ordinary 0 or 1, so nothing in the result would
        // show it. The operands are therefore watched before they are used; the same holds for the
        // other quick logical forms.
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
            // The operands were pushed as condition, value for true, value for false, and so come
            // off in reverse. All three are watched, including the value that is not chosen.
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
    // Opcodes without a case above are handed to a call: CallGeneral for those the interpreter
    // runs itself, CallBody for a builtin function. An opcode that is neither sets an internal
    // error and stops the translation.
    if (InterpreterRunsItself(op)) return CallGeneral(op, codeIndex);
    const BuiltinFunction* function = FindBuiltinFunction(op);
    if (!function) {
        SetErrorWithChars(::kErrorInternal, "", "invalid opcode");
        return false;
    }
    return CallBody(function, op);
}

}  // namespace native_detail

#endif
