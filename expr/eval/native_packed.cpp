// The packed body of generated code: the scalar body's instructions, each
// done on two (SSE2) or four (AVX2) observations at once in the same order
// and with the same operands, so that every lane holds the bits the scalar
// body computes for its observation. The scalar body's branches become
// masks: where it would call the division body, the packed body gives that
// body's value itself (NA for an NA operand) unless the divisor is zero, and
// the end's test of the result becomes NA for an NA lane. The two cases that
// set an error (a zero divisor, an infinite result) send the whole group
// back to the scalar body, which raises the error at the observation where
// it belongs.
#include "expr/eval/native_packed.h"

#if defined(__x86_64__)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_code.h"

using namespace asmjit;

namespace {

// Upper limit on the width, kept within 1 to 4 by SetNativePackedLanes. At 1 no formula gets a
// packed body; 2 and 3 both end up as two lanes, since PackedLanesFor gives 4 only when the limit
// and the processor both reach it.
int lanesAllowed = 4;

// What the processor runs: AVX2 (which the operating system has enabled, as
// the library's detection checks), else SSE2, part of every x86-64.
int ProcessorLanes() {
    static const int lanes = CpuInfo::host().features().x86().hasAVX2() ? 4 : 2;
    return lanes;
}

// The opcode is tested first, so the words after it are read as a double only where they hold one.
// The comparison is exact.
bool IsConstant(const int32_t* at, double value) {
    return at[0] == OP_PUSH_CONST && ReadInlineDouble(at + 1) == value;
}
// A constant divisor that the body divides by in place.
bool IsPlainDivisor(const int32_t* at) {
    // Zero is refused because dividing by it sets an error, and NaN and infinity because their
    // quotient must be NA. Those constants are pushed like any other and divided by in Divide,
    // which handles both cases.
    if (at[0] != OP_PUSH_CONST) return false;
    const double divisor = ReadInlineDouble(at + 1);
    return divisor != 0 && std::isfinite(divisor);
}

// Keep this list in step with the switch in Translate and with the depth counts in CodeIsPackable.
// An opcode listed here without a case in Translate makes Emit return false after part of the body
// is emitted; one that takes two or three operands but has no case in the depth count would be
// counted as taking one.
bool HasPackedForm(int32_t op) {
    switch (op) {
    case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_ADD_SERIES: case OP_MUL_SERIES: case OP_DIV_SERIES:
    case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST: case OP_MUL_CONST: case OP_ADD_COEF_TIMES_SERIES:
    case OP_ADD_SCALAR_TIMES_SERIES: case OP_OBSNUM: case OP_NEG: case OP_ABS: case OP_ADD: case OP_SUB:
    case OP_RSUB: case OP_MUL: case OP_DIV: case OP_RDIV: case OP_MULADD: case OP_NOT: case OP_AND: case OP_OR:
    case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: case OP_EQNA: case OP_NEQNA:
    case OP_RECODE:
        return true;
    default:
        return false;
    }
}

// Walks the code as the scalar body does (x^2 and a division by a plain
// constant are one step each) and tells whether every step has a packed
// form.
bool CodeIsPackable(const RPNequation& eq) {
    // The packed body stores its results as doubles, which does not suit this kind of target.
    if (eq.targetKind == kTargetAlphaSeries) return false;
    const std::vector<int32_t>& code = eq.code;
    const int end = code[0];
    int depth = 0;
    for (int pc = kCodeHeaderWords; pc < end;) {
        const int32_t op = code[pc];
        const int next = pc + 1 + OperandWordCount(op);
        // The pair has to be recognised before HasPackedForm is asked, because OP_POW is not in
        // its list: any other power is refused when the walk reaches it. Testing next against end
        // keeps code[next] inside the instructions.
        if (next < end && IsConstant(&code[pc], 2.0) && code[next] == OP_POW) {
            if (depth < 1) return false;
            pc = next + 1;
            continue;
        }
        if (next < end && code[next] == OP_DIV && IsPlainDivisor(&code[pc])) {
            if (depth < 1) return false;
            pc = next + 1;
            continue;
        }
        if (!HasPackedForm(op)) return false;
        // The depth mirrors the stack that Emit will keep. Pop does not check for an empty stack,
        // so code that would take more operands than it has pushed must be refused here.
        switch (op) {
        case OP_PUSH_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_CONST: case OP_OBSNUM:
            ++depth;
            break;
        case OP_MULADD_SERIES: case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: case OP_DIV: case OP_RDIV:
        case OP_AND: case OP_OR: case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE:
        case OP_EQNA: case OP_NEQNA:
            if (depth < 2) return false;
            --depth;
            break;
        case OP_MULADD: case OP_RECODE:
            if (depth < 3) return false;
            depth -= 2;
            break;
        // These instructions replace the top value in place, so they need one value and leave the
        // depth unchanged.
        default:
            if (depth < 1) return false;
            break;
        }
        pc = next;
    }
    return depth >= 1;
}

// One emission of the packed body. Values are vector registers of the
// compiler (xmm for two lanes, ymm for four); every value has one owner and
// is changed in place, as in the scalar body.
class PackedTranslator {
public:
    // Four lanes select the AVX forms, and any other count the SSE2 ones. The compiler, equation
    // and bases are held by reference and must outlive the translator.
    PackedTranslator(x86::Compiler& cc, const RPNequation& eq, const PackedBases& bases, int lanes)
        : cc_(cc), eq_(eq), bases_(bases), lanes_(lanes), avx_(lanes == 4) {}

    // The stack of the code exists only while emitting: stack_ records which register holds each
    // value, so pushes and pops cost no instructions of their own. The pair tests must match those
    // of CodeIsPackable, as the operand counts were checked on that walk.
    bool Emit(x86::Gp t32, x86::Gp t64, x86::Gp base, Label scalar) {
        t32_ = t32;
        t64_ = t64;
        const std::vector<int32_t>& code = eq_.code;
        const int end = code[0];
        for (int pc = kCodeHeaderWords; pc < end;) {
            const int32_t op = code[pc];
            const int next = pc + 1 + OperandWordCount(op);
            if (next < end && IsConstant(&code[pc], 2.0) && code[next] == OP_POW) {
                x86::Vec a = Pop();
                // The mask is taken before the product overwrites the operand. A lane with 1e200
                // overflows to infinity and stays infinite, so the final test can see it, while a
                // lane that was already infinite or NaN becomes NA.
                x86::Vec number = NumberMask(a);
                Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, a, a);
                Push(SelectOrNA(number, a));
                pc = next + 1;
                continue;
            }
            if (next < end && code[next] == OP_DIV && IsPlainDivisor(&code[pc])) {
                x86::Vec a = Pop();
                x86::Vec number = NumberMask(a);
                // No lane can need the scalar body for this divisor, since IsPlainDivisor has
                // ruled out zero, so nothing is added to the slow mask.
                Op2(x86::Inst::kIdDivpd, x86::Inst::kIdVdivpd, a, Splat(ReadInlineDouble(&code[pc + 1])));
                Push(SelectOrNA(number, a));
                pc = next + 1;
                continue;
            }
            if (!Translate(&code[pc])) return false;
            pc = next;
        }
        if (stack_.empty()) return false;
        // The end: an infinite result sets error 60 (the scalar body raises
        // it); any other NA is stored as NA.
        x86::Vec r = Pop();
        // Clearing the sign bit lets one comparison with plus infinity find both infinities.
        x86::Vec magnitude = Copy(r);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, magnitude, SplatBits(0x7FFFFFFFFFFFFFFFULL));
        x86::Vec infinite = Copy(magnitude);
        // Equality is false for NaN, so an NA lane does not send the group back; an infinite one
        // does. Adding this mask also ensures that slow_ is a valid register below, even when the
        // code has no division.
        Compare(infinite, SplatBits(0x7FF0000000000000ULL), 0);
        AddToSlow(infinite);
        // Less than infinity is false for NaN too, so the magnitude register turns into the mask
        // of number lanes. Lanes outside it are stored with the exact bits of NA, whichever NaN
        // the arithmetic left there.
        Compare(magnitude, SplatBits(0x7FF0000000000000ULL), 1);
        r = SelectOrNA(magnitude, r);
        // The sign bit of each lane goes to one bit of the integer: with only the third of four
        // lanes slow it is 4, and the jump is taken. The test must come before the store, because
        // the scalar body expects that nothing has been stored for the group.
        x86::Gp lanesSlow = NewRegister<x86::Gp>(cc_, TypeId::kInt32);
        if (avx_) cc_.vmovmskpd(lanesSlow, slow_);
        else cc_.movmskpd(lanesSlow, slow_.xmm());
        cc_.test(lanesSlow, lanesSlow);
        cc_.jnz(scalar);
        // The address is base + 8 * t. The moves are the unaligned ones because t need not fall on
        // a multiple of the vector size.
        const x86::Mem out = x86::ptr(base, t64_, 3);
        if (avx_) cc_.vmovupd(out, r);
        else cc_.movupd(out, r.xmm());
        return true;
    }

private:
    // Reuses a dropped register before creating another. Its old contents are still there, so the
    // caller must write the whole register before reading it.
    x86::Vec Fresh() {
        if (free_.empty()) return avx_ ? x86::Vec(NewRegister<x86::Ymm>(cc_, TypeId::kFloat64x4)) : x86::Vec(NewRegister<x86::Xmm>(cc_, TypeId::kFloat64x2));
        x86::Vec v = free_.back();
        free_.pop_back();
        return v;
    }
    // The owner gives the register up and must not use it again. Dropping one twice would hand the
    // same register to two values.
    void Drop(x86::Vec v) { free_.push_back(v); }
    void Push(x86::Vec v) { stack_.push_back(v); }
    x86::Vec Pop() {
        x86::Vec v = stack_.back();
        stack_.pop_back();
        return v;
    }

    // a = a op b in both encodings (the destination is the first source,
    // as in the scalar instruction, which decides which NaN passes).
    void Op2(InstId sse, InstId avx, x86::Vec a, const Operand& b) {
        // A memory operand here is a constant from the pool. Series values go through Load first,
        // because the SSE form needs an address that is a multiple of 16 and a series is read from
        // any observation.
        if (avx_) cc_.emit(avx, a, a, b);
        else cc_.emit(sse, a.xmm(), b.isReg() ? Operand(b.as<x86::Vec>().xmm()) : b);
    }
    // a = a <predicate> b as lane masks (cmppd's predicates).
    void Compare(x86::Vec a, const Operand& b, int predicate) {
        if (avx_) cc_.emit(x86::Inst::kIdVcmppd, a, a, b, imm(predicate));
        else cc_.emit(x86::Inst::kIdCmppd, a.xmm(), b.isReg() ? Operand(b.as<x86::Vec>().xmm()) : b, imm(predicate));
    }
    void Move(x86::Vec to, x86::Vec from) {
        if (avx_) cc_.vmovapd(to, from);
        else cc_.movapd(to.xmm(), from.xmm());
    }
    // Needed wherever the original is still wanted, since Op2 and Compare overwrite their first
    // operand.
    x86::Vec Copy(x86::Vec v) {
        x86::Vec c = Fresh();
        Move(c, v);
        return c;
    }
    x86::Vec Load(const x86::Mem& at) {
        x86::Vec v = Fresh();
        if (avx_) cc_.vmovupd(v, at);
        else cc_.movupd(v.xmm(), at);
        return v;
    }
    // One double from memory in every lane.
    x86::Vec Broadcast(const x86::Mem& at) {
        x86::Vec v = Fresh();
        if (avx_) {
            cc_.vbroadcastsd(v, at);
        } else {
            // The load fills the low lane and clears the high one; the unpack then copies the low
            // lane into both.
            cc_.movsd(v.xmm(), at);
            cc_.unpcklpd(v.xmm(), v.xmm());
        }
        return v;
    }

    // The pool's constants: one value in every lane.
    x86::Mem SplatBits(uint64_t bits) {
        // Four copies are prepared, but only the first lanes_ of them go to the pool: 16 bytes for
        // SSE2, 32 for AVX2.
        uint64_t data[4] = {bits, bits, bits, bits};
        return cc_.newConst(ConstPoolScope::kLocal, data, static_cast<size_t>(lanes_) * 8);
    }
    x86::Mem Splat(double value) {
        uint64_t bits;
        // Copying the bits keeps the exact pattern of the value, including that of a NaN.
        std::memcpy(&bits, &value, sizeof bits);
        return SplatBits(bits);
    }
    // Unlike Splat, which gives a memory operand, this gives a register that the caller owns and
    // may change, as a value on the stack must be.
    x86::Vec Constant(double value) {
        x86::Vec v = Fresh();
        if (avx_) cc_.vmovupd(v, Splat(value));
        else cc_.movapd(v.xmm(), Splat(value));
        return v;
    }

    // Lanes that must go back to the scalar body gather in one mask.
    void AddToSlow(x86::Vec mask) {
        // Takes over the mask. The first one becomes the collecting register itself, so none has
        // to be cleared beforehand; this works because the packed body has no branch before its
        // end, so that mask is computed afresh for each group. slow_ is not dropped, so no other
        // value can take its register.
        if (!slow_.isValid()) {
            slow_ = mask;
            return;
        }
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, slow_, mask);
        Drop(mask);
    }

    x86::Mem SeriesValue(int32_t slot) {
        const int lag = eq_.series[static_cast<size_t>(slot)].lag;
        const x86::Gp data = (*bases_.slotPointers)[static_cast<size_t>(slot)];
        // A lag of -1 gives a displacement of -8, so the lanes start at observation t - 1.
        const int64_t displacement = static_cast<int64_t>(lag) * 8;
        // An x86 address holds a signed 32-bit displacement. A lag of 268435456 would need
        // 2147483648 bytes, one more than fits, so such a lag is added to t in a register instead.
        if (displacement >= INT32_MIN && displacement <= INT32_MAX)
            return x86::ptr(data, t64_, 3, static_cast<int32_t>(displacement));
        x86::Gp index = NewRegister<x86::Gp>(cc_, TypeId::kInt64);
        cc_.mov(index, imm(static_cast<int64_t>(lag)));
        cc_.add(index, t64_);
        return x86::ptr(data, index, 3);
    }
    x86::Vec LoadSeries(int32_t slot) { return Load(SeriesValue(slot)); }
    x86::Vec LoadCoefficient(int32_t k) {
        x86::Gp pointer = NewRegister<x86::Gp>(cc_, TypeId::kUIntPtr);
        // The coefficient table holds pointers to the values, so two loads are needed; the scalar
        // table holds the values themselves.
        cc_.mov(pointer, x86::qword_ptr(bases_.coefficientTable, static_cast<int32_t>(k) * 8));
        return Broadcast(x86::qword_ptr(pointer));
    }
    x86::Vec LoadScalar(int32_t k) {
        return Broadcast(x86::qword_ptr(bases_.scalarTable, static_cast<int32_t>(k) * 8));
    }

    // All ones where the lane is a number (|x| below infinity).
    x86::Vec NumberMask(x86::Vec x) {
        // Works on a copy and leaves x intact. With the sign cleared, -3 passes as 3 < infinity,
        // while either infinity and any NaN fail.
        x86::Vec m = Copy(x);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, m, SplatBits(0x7FFFFFFFFFFFFFFFULL));
        Compare(m, SplatBits(0x7FF0000000000000ULL), 1);
        return m;
    }
    // mask ? a : b into a; the mask and b are used up.
    x86::Vec Select(x86::Vec mask, x86::Vec a, x86::Vec b) {
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, a, mask);
        // The instruction inverts its first operand, so the mask register becomes (not mask) and
        // b. The mask must therefore be applied to a first.
        Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, mask, b);
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, a, mask);
        Drop(mask);
        Drop(b);
        return a;
    }
    x86::Vec SelectOrNA(x86::Vec mask, x86::Vec a) {
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, a, mask);
        Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, mask, SplatBits(DoubleBits(NA)));
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, a, mask);
        Drop(mask);
        return a;
    }
    x86::Vec OneWhere(x86::Vec mask) {
        // The mask's set bits let the bits of 1.0 through and its clear bits give 0.0, so the mask
        // becomes the truth value in place.
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, mask, SplatBits(0x3FF0000000000000ULL));
        return mask;
    }
    x86::Vec ZeroMask(x86::Vec a) {
        x86::Vec z = Copy(a);
        // Negative zero also compares equal to zero; NaN does not.
        Compare(z, SplatBits(0), 0);
        return z;
    }

    // The division body's value: NA when either operand is NA, a / b
    // otherwise; a zero divisor (which sets 66) sends the group back.
    x86::Vec Divide(x86::Vec a, x86::Vec b) {
        // Both masks must be taken before the quotient overwrites a. A quotient of two numbers
        // that overflows is left infinite for the later steps.
        x86::Vec valid = NumberMask(a);
        x86::Vec numberB = NumberMask(b);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, valid, numberB);
        Drop(numberB);
        // A zero divisor marks its lane even when the dividend is NA; the scalar body then decides
        // what that observation gives.
        AddToSlow(ZeroMask(b));
        Op2(x86::Inst::kIdDivpd, x86::Inst::kIdVdivpd, a, b);
        Drop(b);
        return SelectOrNA(valid, a);
    }

    x86::Vec Comparison(int32_t op, x86::Vec a, x86::Vec b) {
        x86::Vec valid = NumberMask(a);
        x86::Vec numberB = NumberMask(b);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, valid, numberB);
        Drop(numberB);
        // The starting value, less or equal, serves OP_LE. There is no direct greater-than among
        // the predicates of the SSE form, so 6 (not less or equal) and 5 (not less) stand in: for
        // 3 > 2, 3 <= 2 is false and the lane is set. Predicates 4, 5 and 6 are also true for NaN,
        // which is why the valid mask must replace those lanes with NA.
        int predicate = 2;
        switch (op) {
        case OP_EQ: predicate = 0; break;
        case OP_NE: predicate = 4; break;
        case OP_GT: predicate = 6; break;
        case OP_LT: predicate = 1; break;
        case OP_GE: predicate = 5; break;
        default: break;
        }
        Compare(a, b, predicate);
        Drop(b);
        return SelectOrNA(valid, OneWhere(a));
    }

    // One operand can settle the result although the other is NA: 0 AND NA is 0 and 5 OR NA is 1,
    // but 1 AND NA and 0 OR NA are NA. After the branches below, da and db mark the lanes where a
    // or b settles it alone.
    x86::Vec Logical(bool isAnd, x86::Vec a, x86::Vec b) {
        x86::Vec fa = NumberMask(a), fb = NumberMask(b);
        x86::Vec da = ZeroMask(a), db = ZeroMask(b);
        if (!isAnd) {
            // The zero mask is inverted and combined with the number mask, leaving lanes that hold
            // a nonzero number. Without the number mask an NA would count as true, since it is not
            // equal to zero.
            Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, da, fa);
            Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, db, fb);
        } else {
            Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, da, fa);
            Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, db, fb);
        }
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, da, db);
        x86::Vec valid = Copy(fa);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, valid, fb);
        Drop(db);
        Drop(fa);
        Drop(fb);
        Drop(a);
        Drop(b);
        // The value where neither operand settles it: two nonzero numbers give 1 for AND, two
        // zeros give 0 for OR, and a lane with an NA gives NA.
        x86::Vec undecided = SelectOrNA(valid, Constant(isAnd ? 1.0 : 0.0));
        return Select(da, Constant(isAnd ? 0.0 : 1.0), undecided);
    }

    // 0 gives 1 and 7 gives 0. An NA is not equal to zero and would give 0 as well, so the number
    // mask puts NA back.
    x86::Vec Not(x86::Vec a) {
        x86::Vec number = NumberMask(a);
        x86::Vec zero = ZeroMask(a);
        Drop(a);
        return SelectOrNA(number, OneWhere(zero));
    }

    x86::Vec EqualNA(bool equal, x86::Vec a, x86::Vec b) {
        // Two NA operands count as equal, so the result is 1 or 0 in every lane: 3 with 3 gives 1,
        // NA with NA gives 1, NA with 3 gives 0. Infinities are treated as NA here too.
        x86::Vec fa = NumberMask(a), fb = NumberMask(b);
        x86::Vec same = Copy(a);
        Compare(same, b, 0);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, same, fa);
        Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, same, fb);
        x86::Vec either = Copy(fa);
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, either, fb);
        // Turns the lanes where at least one operand is a number into those where neither is,
        // which are then added to the equal ones.
        Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, either, SplatBits(~0ULL));
        Op2(x86::Inst::kIdOrpd, x86::Inst::kIdVorpd, same, either);
        Drop(either);
        Drop(fa);
        Drop(fb);
        Drop(a);
        Drop(b);
        if (equal) return OneWhere(same);
        // Inverts the mask and turns it into 1.0 or 0.0 in one step.
        Op2(x86::Inst::kIdAndnpd, x86::Inst::kIdVandnpd, same, SplatBits(0x3FF0000000000000ULL));
        return same;
    }

    // A nonzero c chooses a, a zero c chooses b, and an NA c gives NA. Both choices have been
    // computed by now, so a zero divisor met in the one not chosen still sends the group to the
    // scalar body.
    x86::Vec Recode(x86::Vec c, x86::Vec a, x86::Vec b) {
        x86::Vec zero = ZeroMask(c);
        x86::Vec chosen = Select(zero, b, a);
        x86::Vec number = NumberMask(c);
        Drop(c);
        return SelectOrNA(number, chosen);
    }

    // Operands come off the stack in reverse, the last one pushed first. Plain additions and
    // multiplications need no mask: a NaN passes through them, and Emit turns it into the exact NA
    // at the end.
    bool Translate(const int32_t* at) {
        const int32_t op = at[0];
        switch (op) {
        case OP_PUSH_SERIES:
            Push(LoadSeries(at[1]));
            return true;
        case OP_MULADD_SERIES: {
            x86::Vec x = LoadSeries(at[1]);
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            // The product and the sum stay two instructions, here and in the other combined steps.
            // A fused multiply-add rounds once instead of twice and could differ in the last bit
            // from the scalar result.
            Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, b, x);
            Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, a, b);
            Drop(x);
            Drop(b);
            Push(a);
            return true;
        }
        case OP_ADD_SERIES: case OP_MUL_SERIES: {
            x86::Vec a = Pop();
            x86::Vec x = LoadSeries(at[1]);
            if (op == OP_ADD_SERIES) Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, a, x);
            else Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, a, x);
            Drop(x);
            Push(a);
            return true;
        }
        case OP_DIV_SERIES: {
            x86::Vec a = Pop();
            Push(Divide(a, LoadSeries(at[1])));
            return true;
        }
        case OP_PUSH_COEF:
            Push(LoadCoefficient(at[1]));
            return true;
        case OP_PUSH_SCALAR:
            Push(LoadScalar(at[1]));
            return true;
        case OP_PUSH_CONST:
            Push(Constant(ReadInlineDouble(at + 1)));
            return true;
        case OP_MUL_CONST: {
            x86::Vec a = Pop();
            Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, a, Splat(ReadInlineDouble(at + 1)));
            Push(a);
            return true;
        }
        case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES: {
            x86::Vec c = op == OP_ADD_COEF_TIMES_SERIES ? LoadCoefficient(at[1]) : LoadScalar(at[1]);
            x86::Vec a = Pop();
            x86::Vec x = LoadSeries(at[2]);
            Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, c, x);
            Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, a, c);
            Drop(x);
            Drop(c);
            Push(a);
            return true;
        }
        case OP_OBSNUM: {
            // t + k + lane, each exact as a double.
            x86::Gp n = NewRegister<x86::Gp>(cc_, TypeId::kInt32);
            // Works on a copy because t32_ belongs to the caller and must keep its value.
            cc_.mov(n, t32_);
            cc_.add(n, imm(at[1]));
            x86::Vec x = Fresh();
            if (avx_) {
                // The conversion writes only the low lane and keeps the rest of the register, so
                // clearing it first avoids waiting for whatever last wrote it.
                cc_.vxorpd(x.xmm(), x.xmm(), x.xmm());
                cc_.vcvtsi2sd(x.xmm(), x.xmm(), n);
                cc_.vbroadcastsd(x, x.xmm());
            } else {
                cc_.xorpd(x.xmm(), x.xmm());
                cc_.cvtsi2sd(x.xmm(), n);
                cc_.unpcklpd(x.xmm(), x.xmm());
            }
            // With t = 10 and an operand of 1, the broadcast value is 11 and the lanes become 11,
            // 12, 13 and 14. SSE2 takes the first two steps.
            const double steps[4] = {0.0, 1.0, 2.0, 3.0};
            Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, x,
                cc_.newConst(ConstPoolScope::kLocal, steps, static_cast<size_t>(lanes_) * 8));
            Push(x);
            return true;
        }
        case OP_NEG: {
            x86::Vec a = Pop();
            // Flipping the sign bit turns 0 into negative zero and leaves a NaN a NaN.
            Op2(x86::Inst::kIdXorpd, x86::Inst::kIdVxorpd, a, SplatBits(0x8000000000000000ULL));
            Push(a);
            return true;
        }
        case OP_ABS: {
            x86::Vec a = Pop();
            Op2(x86::Inst::kIdAndpd, x86::Inst::kIdVandpd, a, SplatBits(0x7FFFFFFFFFFFFFFFULL));
            Push(a);
            return true;
        }
        case OP_ADD: case OP_SUB: case OP_RSUB: case OP_MUL: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            if (op == OP_RSUB) {
                // The reversed difference is formed in b's register, so that is the one pushed and
                // a is released: a = 2 and b = 5 give 3.
                Op2(x86::Inst::kIdSubpd, x86::Inst::kIdVsubpd, b, a);
                Drop(a);
                Push(b);
                return true;
            }
            if (op == OP_ADD) Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, a, b);
            else if (op == OP_SUB) Op2(x86::Inst::kIdSubpd, x86::Inst::kIdVsubpd, a, b);
            else Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, a, b);
            Drop(b);
            Push(a);
            return true;
        }
        case OP_DIV: case OP_RDIV: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            Push(op == OP_DIV ? Divide(a, b) : Divide(b, a));
            return true;
        }
        case OP_MULADD: {
            x86::Vec c = Pop();
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            Op2(x86::Inst::kIdMulpd, x86::Inst::kIdVmulpd, b, c);
            Op2(x86::Inst::kIdAddpd, x86::Inst::kIdVaddpd, a, b);
            Drop(b);
            Drop(c);
            Push(a);
            return true;
        }
        case OP_NOT:
            Push(Not(Pop()));
            return true;
        case OP_AND: case OP_OR: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            Push(Logical(op == OP_AND, a, b));
            return true;
        }
        case OP_EQ: case OP_NE: case OP_GT: case OP_LT: case OP_GE: case OP_LE: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            Push(Comparison(op, a, b));
            return true;
        }
        case OP_EQNA: case OP_NEQNA: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            Push(EqualNA(op == OP_EQNA, a, b));
            return true;
        }
        case OP_RECODE: {
            x86::Vec b = Pop();
            x86::Vec a = Pop();
            x86::Vec c = Pop();
            Push(Recode(c, a, b));
            return true;
        }
        default:
            return false;
        }
    }

    x86::Compiler& cc_;
    const RPNequation& eq_;
    const PackedBases& bases_;
    const int lanes_;
    const bool avx_;
    // Set by Emit before anything is translated; t64_ indexes the series and the results, and t32_
    // supplies the observation number.
    x86::Gp t32_, t64_;
    // Not valid until the first AddToSlow, which uses that to tell the first mask from later ones.
    x86::Vec slow_;
    // Registers of the values not yet consumed, the top one last. A register is on this stack, in
    // free_, or held by the step being emitted, but not in two of these at once.
    std::vector<x86::Vec> stack_;
    std::vector<x86::Vec> free_;
};

}  // namespace

// A limit of 0 becomes 1 and a limit of 9 becomes 4. It takes effect at the next PackedLanesFor;
// bodies already emitted keep their width.
void SetNativePackedLanes(int lanes) { lanesAllowed = std::clamp(lanes, 1, 4); }

int PackedLanesFor(const RPNequation& equation) {
    const int lanes = std::min(ProcessorLanes(), lanesAllowed);
    // The width is tested first, so the code is not walked when the limit already rules the packed
    // form out.
    if (lanes < 2 || !CodeIsPackable(equation)) return 1;
    return lanes >= 4 ? 4 : 2;
}

bool EmitPackedBody(x86::Compiler& cc, const RPNequation& equation, const PackedBases& bases, int lanes, x86::Gp t32,
                    x86::Gp t64, x86::Gp base, Label scalar) {
    // Each emission gets its own translator, so the register lists start empty and no slow mask is
    // carried over from another body. The lane count must be 2 or 4, as it also sets the size of
    // the pool's constants.
    PackedTranslator translator(cc, equation, bases, lanes);
    return translator.Emit(t32, t64, base, scalar);
}

#else

// On other processors there is no packed width to limit, so the setting is accepted and ignored.
void SetNativePackedLanes(int) {}

#endif
