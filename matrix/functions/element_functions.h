// Distribution, special and random-draw functions applied to every element
// of a matrix object, for the statement evaluator of the command language.
//
// Each member overwrites the target's stored doubles in storage order. With
// the mode flag set the element's own value is the function's first
// argument; with it clear the element is replaced by the function of the
// parameters alone (draws, or functions whose first argument is the first
// parameter). A matrix parameter supplies its k-th stored double for element
// k and must have the target's rows and columns (else error 127, once per
// mismatching parameter, and nothing changes). Nothing happens while an
// error is pending; the evaluators' own errors stay pending while the loop
// runs to the last element. The object that owns the target stamps itself
// as modified afterwards, also after error 281 of the code-711 members.
#pragma once

#include "matrix/objects/matrix_elements.h"

struct ElementFunctions {
    static void ApplyFunction0(const MatrixElements& target, int mode, int code);
    static void ApplyFunction1(const MatrixElements& target, int mode, double x, int code);
    static void ApplyFunction2(const MatrixElements& target, int mode, double x, double y, int code);
    static void ApplyFunctionM(const MatrixElements& target, int mode, const MatrixElements& m, int code);
    static void ApplyFunctionM1(const MatrixElements& target, int mode, const MatrixElements& m, double y, int code);
    static void ApplyFunctionM2(const MatrixElements& target, int mode, const MatrixElements& m, double y, double z,
                                int code);
    static void ApplyFunctionMN(const MatrixElements& target, int mode, const MatrixElements& m,
                                const MatrixElements& n, int code);
    static void ApplyFunctionMN1(const MatrixElements& target, int mode, const MatrixElements& m,
                                 const MatrixElements& n, double z, int code);
    // Code 711 only (else error 281 with the detail "distribution " and the
    // code, nothing changed): the beta derivative of the element with x, y
    // and the integer part of z.
    static void ApplyBetaIncDer(const MatrixElements& target, double x, double y, double z, int code);
    static void ApplyBetaIncDerMMM(const MatrixElements& target, const MatrixElements& m, const MatrixElements& n,
                                   const MatrixElements& o, int code);
};
