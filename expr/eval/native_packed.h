// The packed (SIMD) form of a formula's body for the range entry of its
// generated code: two observations at a time in SSE2 registers or four in
// AVX2 registers, with the values the scalar body gives, lane by lane, and a
// jump back to the scalar body for any group of observations in which one
// would raise an error. Internal to the generator.
#pragma once

#include <asmjit/x86.h>

#include <vector>

#include "expr/eval/rpn_equation.h"

// A new virtual register of the type, named "v" like every other: asmjit
// gives an unnamed register a numbered name printed into its zone, which
// costs more than creating the register.
template <typename RegT>
RegT NewRegister(asmjit::x86::Compiler& cc, asmjit::TypeId type) {
    RegT reg(asmjit::Globals::NoInit);
    cc._newReg(&reg, type, "v");
    return reg;
}

// The base registers the scalar body has loaded before the loop, shared by
// the packed body: one data pointer per series slot the code reads (invalid
// for the others), the coefficient and scalar tables where the code reads
// them.
struct PackedBases {
    const std::vector<asmjit::x86::Gp>* slotPointers = nullptr;
    asmjit::x86::Gp coefficientTable;
    asmjit::x86::Gp scalarTable;
};

// How many observations the packed body of this formula takes at a time:
// the processor's width (4 with AVX2, else 2), capped by the test setting,
// or 1 when some instruction of the code has no packed form (calls of
// bodies, temporaries, powers other than squares, texts).
int PackedLanesFor(const RPNequation& equation);

// Emits the packed body for observations t ... t + lanes - 1 (t64 holds t
// sign-extended): the results are stored at base[t] ... base[t + lanes - 1]
// unless some observation of the group needs the scalar body (a division
// by zero, an infinite result: the cases that set an error), when it jumps
// to scalar having stored nothing. Every read must lie inside its series;
// no error may be pending. Returns false when the code turns out to have no
// packed form (nothing useful is emitted then).
bool EmitPackedBody(asmjit::x86::Compiler& cc, const RPNequation& equation, const PackedBases& bases, int lanes,
                    asmjit::x86::Gp t32, asmjit::x86::Gp t64, asmjit::x86::Gp base, asmjit::Label scalar);
