// The coefficient restriction (Wald) test shared by every estimated object
// with a coefficient vector and covariance: restriction text parsed by the
// symbolic library, evaluated at the estimates, its Jacobian formed
// analytically or numerically, and the delta-method statistic as a table.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class DenseTable;

// The restriction text with every "@COEF(n)" replaced by the n-th name of
// the blank-separated coefficient names. Error 23 for a reference without
// ")", 175 (the reference as subject) for n below 1 or beyond the names;
// an empty text then.
std::string ExpandCoefReferences(const std::string& text, const std::string& coefficientNames);

// The restrictions of a text: split at the commas that stand outside
// parentheses (a function of two arguments stays whole), and each chain
// a = b = ... = z written as a = z, b = z, ... Blanks around each piece are
// trimmed.
std::vector<std::string> SplitCoefRestrictions(const std::string& text);

// What the parser makes of a restriction text, evaluated at the current
// values of the coefficient objects that the names refer to.
struct CoefRestrictions {
    // Per restriction: the normalised formula text (left side - (right side)),
    // its value and its row of derivatives with respect to the k coefficients.
    std::vector<std::string> texts;
    std::vector<double> values;
    std::vector<double> jacobian;  // q x k, row-major
    // V_r = D V D' (q x q, row-major).
    std::vector<double> covariance;
    bool analytic = true;
    bool fast = false;
    bool linear = true;
    // Some derivative no symbolic rule gave was computed numerically.
    bool numericUsed = false;
    // Some restriction reads data: evaluated at the evaluation observation.
    bool observationDependent = false;
    std::string evaluationText;
};

// Parses and evaluates the restrictions at observation obs of the current
// page (the first of its sample) against the coefficient names and their
// covariance (k x k). derivativeBits: bit 0 fast numeric derivatives, bit 1
// numeric only. allowBare accepts a restriction without "=" as the
// expression itself. Returns 0, or the error code left pending (849, 23,
// 175, 14, 44, 707, 633).
int ParseCoefRestrictions(const std::string& text, const PackedSymMatrix& coefficientCovariance,
                          const std::string& coefficientNames, int derivativeBits, bool allowBare,
                          CoefRestrictions& out);

// The "Wald Test:" table of the restrictions, or null with the error
// pending. n is the number of observations (0 when the caller has none: no
// F row), k the number of coefficients (0: the covariance's order); the
// title line is left out when empty. A singular restriction covariance
// gives NA statistics and a note in place of an error.
DenseTable* ComputeWaldTest(const std::string& text, const PackedSymMatrix& coefficientCovariance,
                            const std::string& coefficientNames, double n, const std::string& title, int k,
                            int derivativeBits);
