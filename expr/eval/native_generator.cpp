// The generator of machine code for formulas: translates RPN code into x86-64
// SSE2 scalar code with the interpreter's values, errors and NA rules,
// straight through asmjit's Assembler with fixed registers for formulas
// whose calls are all of elementary functions, else through its Compiler,
// whose register allocation holds the numeric stack.
// This file is the driver: it writes the three entries around the body the
// translator emits (native_translator.h) and installs the code in
// executable pages.
#include "expr/eval/native_code.h"

#if defined(__x86_64__)

#include <asmjit/x86.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/eval/native_packed.h"
#include "expr/eval/native_translator.h"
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

class RecordingErrorHandler : public ErrorHandler {
public:
    void handleError(Error err, const char*, BaseEmitter*) override {
        if (error == kErrorOk) error = err;
    }
    Error error = kErrorOk;
};

// Helpers the code calls (plain functions of the SysV ABI).
int BoundsTest(RPNequation* equation, int obs) { return equation->ObsWithinBounds(obs) ? 1 : 0; }

using native_detail::DirectFrame;
using native_detail::IsInlineSeriesLoad;
using native_detail::LoadedSlots;
using native_detail::Translator;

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
