// The passes over finished formula code: the type check that gives the
// result type and picks the string forms of operators, and the fusion pass
// that rewrites frequent sequences into fused instructions.
#pragma once

class RPNequation;

// 1 for a text result, 0 for a number; rewrites comparison and @RECODE
// opcodes into their string forms in place. Errors 857, 858, 859, 862 with
// the function's display name and " function" as detail (858 without); 12
// when the formula would need more than the evaluation stack's cells.
int FormulaTypeCheck(RPNequation& equation);

// Rewrites the code in place into fused instructions and shortens it.
void FusePeephole(RPNequation& equation);
