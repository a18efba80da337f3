// The parameter blocks of the multivariate ARCH specifications: the term
// lists of the diagonal VECH and BEKK models with their matrix kinds and
// ranks, the lag sets of the constant-correlation model, and the count of
// free coefficients of a matrix kind.
#pragma once

#include <cstddef>
#include <vector>

#include "matrix/dense/dense_views.h"

// Matrix kinds of a term: 0 none, 1 scalar, 2 diagonal, 5 rank-r factor
// (L L'), 6 indefinite; term types 0 constant, 1 ARCH, 2 TARCH, 3 GARCH,
// 4 exogenous, 5 no term.
enum ArchTermType : int { kTermConstant = 0, kTermArch = 1, kTermTarch = 2, kTermGarch = 3, kTermExog = 4, kTermNone = 5 };

// The free coefficients of a matrix kind for n equations and rank r (-1 or
// n: full rank).
int CoefficientCountOfKind(int kind, int n, int r);

// Walks a coefficient vector block by block: each call hands out a view
// of the next values (no storage of its own) and moves on past them. The
// views are only read by the expansion code that walks the estimated
// coefficients.
class CoefficientCursor {
public:
    explicit CoefficientCursor(const double* first) : first_(const_cast<double*>(first)) {}
    RealVector NextVector(int length);
    // A packed symmetric view of order a over the next a(a+1)/2 values.
    PackedSymMatrix NextPacked(int a);
    int Offset() const { return offset_; }

private:
    double* first_;
    int offset_ = 0;
};

struct VechParams {
    double backcastWeight = 0.7;
    bool varianceTarget = false, studentT = false;
    // Kind and rank per lag (index lag - 1); the constant has one entry.
    std::vector<int> constantKind{0}, constantRank{1};
    std::vector<int> archKind, archRank, tarchKind, tarchRank, garchKind, garchRank, exogKind, exogRank;
    // The flattened term list: constant, ARCH lags, TARCH lags, GARCH
    // lags, exogenous terms (a lag of kind 0 stays as a term of kind 0).
    std::vector<int> kinds, ranks, types;
    std::vector<int> lags;  // the lag of each flattened term (exogenous: its index)
    int termCount = 0;

    static void SetTermEntry(std::vector<int>& list, int lag, int value);
    void SetArch(int lag, int kind, int rank);
    void SetGarch(int lag, int kind, int rank);
    void SetTarch(int lag, int kind, int rank);
    void SetConstant(int kind, int rank);
    void AddExog(int kind, int rank);
    // With order the list length, else the entries of nonzero kind.
    int ArchCount(bool order) const { return Count(archKind, order); }
    int GarchCount(bool order) const { return Count(garchKind, order); }
    int TarchCount(bool order) const { return Count(tarchKind, order); }
    int ExogCount(bool order) const { return Count(exogKind, order); }
    // Rebuilds the flattened lists; a rank of -2 becomes n, a rank above n
    // becomes n with error 500.
    void Flatten(int n);
    int TermType(int i) const { return i < 0 || i >= termCount ? kTermNone : types[static_cast<size_t>(i)]; }
    bool RanksAreOneOr(int r) const;
    // The rules of variance targeting (1418, 1419, 1413, 1412, 1414); the
    // constant becomes a rank-r factor. False when an ARCH or GARCH rule
    // failed (the pending error is reported either way).
    bool CheckVarianceTarget();
    int CountTerms(bool lagged, bool constant, bool exogenous) const;

private:
    static int Count(const std::vector<int>& kinds, bool order);
};

struct CccParams {
    double backcastWeight = 0.7;
    bool varianceTarget = false, studentT = false, constant = false;
    // Bit k - 1 set for lag k; the length is the highest lag named.
    std::vector<bool> arch, garch, asy, tarch;
    static void AddLag(std::vector<bool>& set, int k);
    static std::vector<int> Lags(const std::vector<bool>& set);
};
