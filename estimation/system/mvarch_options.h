// MVArchOptions, the editable model of a system's multivariate ARCH
// variance specification behind the estimation sheet: variance terms with
// their type, lag, matrix kind and sign, the exogenous names, and the
// specification text that the variance parsers read ("@DIAGVECH ...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MVArchOptions {
public:
    enum Model : uint32_t { kDiagonalVech = 0, kConstantCorrelation = 1, kDiagonalBekk = 2 };
    enum TermType : int { kConstant = 0, kArch = 1, kTarch = 2, kGarch = 3, kExogenous = 4 };
    // Matrix kinds: none, scalar, diagonal, factor (rank one with sign 1,
    // full rank with sign -1), indefinite, variance target.
    enum Kind : int { kNone = 0, kScalar = 1, kDiagonal = 2, kFactor = 5, kIndefinite = 6, kTarget = 8 };

    uint32_t model = kDiagonalVech;
    std::vector<int> kinds, types, signs, lags;
    int highestArch = 0, highestGarch = 0, highestTarch = 0;
    int constantPresent = 0;
    int exogenousCount = 0;
    std::string summary;
    std::string names;

    int TermCount() const { return static_cast<int>(types.size()); }
    // A term of the type with the kind its word names (SCALAR, COMMON,
    // DIAG, INDIV, RANK1, MATRIX, FULLRANK, INDEF, NONE, VT; any other word
    // scalar) at the lag; names join or replace the exogenous names. The
    // terms are kept sorted by type and lag.
    void AddTerm(int type, const std::string& kindWord, int lag, const std::string& names);
    // Every term of the type above the lag removed.
    void TruncateTerms(int type, int lag);
    // Terms of kind none for the lags below the highest of each type that
    // have none (ARCH, then GARCH, then TARCH).
    void FillMissingLags();
    // Terms with the word for each lag above the type's highest up to order.
    void SetOrder(int type, int order, const std::string& kindWord);
    // The exogenous terms rebuilt for the names (a name already present
    // keeps its kind and sign); the change in their number.
    int SetExogenous(const std::string& names);
    void SetTermKindChoice(int term, int choice);
    void SetKindCode(int term, int code);
    int TermKindChoice(int term) const;
    int ChoiceCount(int term, bool allowTarget) const;
    int DefaultKind(int term) const;
    std::string KindName(int choice, int term) const;
    // The specification text of the terms (kind none left out).
    std::string SpecificationText() const;
    // " CONSTANT ARCH(1) GARCH(1) X" ..., exogenous names upper-cased.
    void SummaryText();
    // Word k of the summary text, empty past its end.
    std::string ExogNameAt(int k) const;

private:
    void Sort();
    void RemoveTerm(int term);
};
