// Element-by-element comparisons of matrix objects with a scalar or with one
// another (the "=", "<>", "<", "<=", ">", ">=" of the statement evaluator),
// and the whole-object measures the estimators use: counting a value, the
// largest relative difference, the extreme element and its position, the
// largest absolute element, identity and symmetry tests and cross moments.
//
// While an error is pending each returns at once: the comparisons,
// CountEqual and IsIdentity 0, MaxAbsElement and the cross moments NA.
#pragma once

#include "matrix/objects/matrix_elements.h"

// Relation codes: 0 equal, 1 greater, 2 greater or equal, 3 less, 4 less or
// equal ("<>" is the negation of code 0).
enum ElementRelationCode {
    kRelationEqual = 0,
    kRelationGreater = 1,
    kRelationGreaterOrEqual = 2,
    kRelationLess = 3,
    kRelationLessOrEqual = 4,
};

struct ElementComparisons {
    // 1 when every stored element stands in the relation to x, else 0.
    // Equality: NA equals NA only, so an NA element fails unless x is NA and
    // with x NA every number fails. Ordered relations: a pair with an NA
    // never fails.
    static int NoElementMatches(const MatrixElements& m, double x, int relation);
    // The same pairwise against another object of the same shape (else
    // error 127 and 0). Two symmetric or two full objects compare their
    // stored doubles in order; a symmetric with a full one compares element
    // (i, j) with element (i, j).
    static int NoElementPairMatches(const MatrixElements& m, const MatrixElements& other, int relation);

    // Elements equal to x, NA elements skipped; with x NA the NA elements.
    static double CountEqual(const MatrixElements& m, double x);
    // Largest |a - b| / max(|a|, |b|, 1) over corresponding stored doubles;
    // -1 when m has no columns. The shapes must agree (the caller's duty).
    static double MaxRelativeDifference(const MatrixElements& m, const MatrixElements& other);
    // Flag 0 the largest, 1 the smallest valid element, columns outer, the
    // first of equal extremes winning. With no valid element the value stays
    // at -/+1.7976931348623157e308 and the position at (-1, -1).
    static void FindExtreme(const MatrixElements& m, int smallest, double* value, int* column, int* row);
    // Largest |e| over all elements (missing ones never win); -1 with no
    // columns.
    static double MaxAbsElement(const MatrixElements& m);
    // 1 for a square object whose elements are all valid, 1 on the diagonal
    // and 0 elsewhere (an order-0 object counts); else 0.
    static int IsIdentity(const MatrixElements& m);
    // 1 for a square object whose a(j, i) lies within (|a(i, j)| + 1) 1e-10
    // of a(i, j) for every i <= j (pairs with an NA pass); else 0.
    static int IsSymmetric(const MatrixElements& m);
    // (1/r) sum over rows of the products of the given columns; no means
    // taken, nothing skipped.
    static double ThirdCrossMoment(const MatrixElements& m, int a, int b, int c);
    static double FourthCrossMoment(const MatrixElements& m, int a, int b, int c, int d);
};
