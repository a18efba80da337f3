// The derivatives of a formula specification with respect to its
// coefficients: formulas from the symbolic library where it can form them,
// central differences of the compiled specification otherwise, evaluated
// as columns over the rows of an estimation.
#pragma once

#include <memory>
#include <string>
#include <vector>

class RPNequation;
class SymbolicMatrix;
struct MathExprHandle;

// What a derivative depends on, which decides how often its column is
// computed.
enum class DerivativeCellKind {
    kNumeric,        // no formula: central differences of the specification
    kConstant,       // one number for every row and every coefficient vector
    kObservations,   // a value per row, free of the coefficients: computed once
    kCoefficients,   // one value for every row, changing with the coefficients
    kFull,           // a value per row that changes with the coefficients
};

class SpecificationDerivatives {
public:
    SpecificationDerivatives();
    ~SpecificationDerivatives();
    SpecificationDerivatives(const SpecificationDerivatives&) = delete;
    SpecificationDerivatives& operator=(const SpecificationDerivatives&) = delete;

    // One cell per coefficient (names as the coefficient list writes them,
    // "C(1)"), the derivative of the right side. With analytic every
    // derivative the library forms is kept; without it only those that are
    // numbers. A side that uses a random generator is error 707 "Random
    // number generators not allowed" ("in equation specification"); names
    // the library cannot read are error 14. A right side the library cannot
    // parse is no error: every cell stays numeric.
    // With second, also the second derivatives of the right side: pair
    // (i, j), j <= i, holds "-(" d2f/db_i db_j ")" as the library writes it
    // (upper case); a pair the library cannot express stays numeric and
    // marks both coefficients.
    void Build(const std::string& left, const std::string& right, const std::vector<std::string>& names,
               bool analytic, bool second = false);

    int Count() const { return static_cast<int>(kinds_.size()); }
    DerivativeCellKind Kind(int i) const { return kinds_[static_cast<size_t>(i)]; }
    bool AnyNumeric() const;
    // The cell's formula as the library wrote it (upper case), the number's
    // text for a constant, "NA" for a numeric cell.
    std::string Text(int i) const;

    // out[r] = the derivative of coefficient i at observation rows[r], with
    // the coefficients' current values; a numeric cell is not evaluated here.
    // False with the error pending when a row cannot be evaluated.
    bool EvaluateColumn(int i, const std::vector<int>& rows, double* out);

    // Whether the second derivatives were built; the text of pair (i, j)
    // (either order), "NA" for a pair left numeric; whether coefficient i
    // appears in such a pair, and how many do.
    bool HasSecond() const { return hasSecond_; }
    std::string SecondText(int i, int j) const;
    bool SecondMarked(int i) const { return marks_[static_cast<size_t>(i)] != 0; }
    int MarkedCount() const { return markedCount_; }

    struct Handles;

private:
    void BuildSecond(Handles& handles, MathExprHandle* derivatives, MathExprHandle* variables);

    std::unique_ptr<SymbolicMatrix> cells_;
    std::vector<DerivativeCellKind> kinds_;
    std::vector<double> constants_;
    std::vector<std::unique_ptr<RPNequation>> compiled_;
    // The lower triangle by rows: pair (i, j), j <= i, at i (i + 1) / 2 + j.
    std::vector<std::string> secondTexts_;
    std::vector<unsigned char> marks_;
    int markedCount_ = 0;
    bool hasSecond_ = false;
};

// Evaluates a compiled, prepared formula at the rows (page observations in
// increasing order) into out: a lone coefficient once for every row; runs of
// consecutive rows a block of observations at a time where the interpreter
// can, in one loop of generated code where it has a range entry, one by one
// otherwise.
// NA where the formula is missing; false with the error pending when an
// evaluation leaves one.
bool EvaluateFormulaAtRows(RPNequation& formula, const std::vector<int>& rows, double* out);

// Central differences of the formula in one coefficient at the rows,
// D(h) = (f(b + h) - f(b - h)) / 2h; with extrapolate a second pass at h / 2
// gives (4 D(h/2) - D(h)) / 3. The coefficient keeps its value. False when
// the formula is missing at a row or leaves an error pending.
bool NumericDerivativeColumn(RPNequation& formula, double& coefficient, const std::vector<int>& rows, double h,
                             bool extrapolate, double* out);

// The formula text written for people: "-(" text ")" unless plain,
// simplified by the library and in lower case; the text itself when the
// library cannot read it.
std::string DisplayDerivativeText(const std::string& text, bool negate);
