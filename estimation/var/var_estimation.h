// The work area of one VAR estimation, residual request or view: the
// endogenous and exogenous terms read from the VAR's texts, the lags, the
// regressors in estimation order, the estimation rows, and least squares of
// every equation on one Cholesky factor of the shared X'X.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "estimation/var/var.h"

class VAR;
class series;
class series_list;
class workfile;
class PackedSymMatrix;

// The estimation sample text that formulas evaluated during an estimation
// see. Each work area sets it for its own lifetime and puts back what was
// there before, so a work area opened inside another (a view that
// estimates a second VAR) never clears the outer one's text.
const std::string& EstimationSampleText();
class ScopedEstimationSample {
public:
    explicit ScopedEstimationSample(const std::string& text);
    ~ScopedEstimationSample();
    ScopedEstimationSample(const ScopedEstimationSample&) = delete;
    ScopedEstimationSample& operator=(const ScopedEstimationSample&) = delete;

private:
    std::string previous_;
};

// The floating-point operations of one estimation of a VAR with m
// endogenous series, L lag entries, d exogenous terms and T observations
// (k = m L + d regressors): X'X (T k (k + 1) / 2), its factor and inverse
// (k^3 / 3 each), the right-hand sides and residuals (2 T k m) and the
// residual cross products (T m (m + 1) / 2). Computed in size_t, so that a
// system of 30 series with 12 lags over 10^5 observations, whose count is
// far beyond 2^31, is measured and not wrapped.
size_t VARWorkCost(size_t m, size_t lagEntries, size_t exogenous, size_t observations);

// One right-hand-side or dependent term: a series at a shift (its own lag
// plus the VAR's lag, negative for lags), or the constant. A VEC's terms
// also take the first difference of a series at the shift, the page's
// trend (the observation number), and cointegrating relation `relation`
// of the VAR's estimated vectors over the relation variables.
struct VarTerm {
    enum Kind { kLevel, kDifference, kTrend, kRelation };
    series* source = nullptr;  // null for the constant, the trend and a relation
    int shift = 0;
    std::string name;          // as shown in the output: Y1(-1), C, D(Y1(-1)), CointEq1
    Kind kind = kLevel;
    int relation = -1;
};

// The words of a VAR text read into terms, each series through the list
// held (which keeps it referenced); C is the constant when allowed. False
// with the list's error pending.
bool ReadVarTerms(const std::string& text, bool constantAllowed, series_list& held, std::vector<VarTerm>* terms);

class VAREstimationWork {
public:
    // Reads the endogenous text (error 78 when empty, 1114 above 30
    // members, members must be numeric series), the exogenous text and the
    // lag text (error 28) of the VAR.
    explicit VAREstimationWork(VAR& var);
    ~VAREstimationWork();
    VAREstimationWork(const VAREstimationWork&) = delete;
    VAREstimationWork& operator=(const VAREstimationWork&) = delete;

    // The regressors in estimation order: each endogenous series at each
    // lag, variable by variable, then the exogenous terms (error 37 when
    // there are none); then the estimation rows. A VEC's are its error
    // correction terms, the lagged differences, the short-run deterministic
    // terms and the exogenous series, its dependent terms the differences;
    // refresh estimates its cointegrating relations first.
    bool BuildRegressors(bool refresh);
    // The relation variables of the trend case for vectors of that many
    // columns: the levels at lag 1, the restricted term, and the relation's
    // deterministic terms when the columns hold them (error 635 when the
    // count does not fit).
    bool BuildRelationTerms(int trend, int columns);
    // The rows of the VAR's sample where every term is present, into rows.
    bool DefineSample(const std::vector<VarTerm>& terms, std::vector<int>* rowsOut);
    // Least squares of every equation; fills the VAR's results.
    bool EstimateOLS();
    // Column-major n x terms.size() of the terms over the rows.
    std::vector<double> Gather(const std::vector<VarTerm>& terms, const std::vector<int>& rowList) const;
    // The residuals of the stored coefficients over the rows, column-major
    // n x m.
    std::vector<double> Residuals() const;

    VAR& var;
    std::vector<VarTerm> endogenous;
    // The left-hand sides: the endogenous terms, or their differences in a VEC.
    std::vector<VarTerm> dependent;
    // A VEC's relation variables, one per column of the cointegrating
    // vectors: the levels at lag 1 and the deterministic terms.
    std::vector<VarTerm> relationTerms;
    std::vector<VarTerm> exogenous;
    std::vector<VarTerm> regressors;
    std::vector<int> lagPairs;
    std::vector<int> lags;
    std::vector<int> rows;
    workfile* page = nullptr;

private:
    bool BuildVecRegressors(bool refresh);
    double Value(const VarTerm& term, int row) const;
    // Under restrictions on the adjustment coefficients least squares would
    // free them again: the CointEq columns take the restricted estimates
    // and the short-run coefficients their least squares given them.
    bool ImposeAdjustment(const std::vector<double>& x, const std::vector<double>& y);
    // The errors of those estimates, the short-run ones widened by the
    // uncertainty of the restricted adjustment.
    bool RestrictedStandardErrors(const std::vector<double>& x);

    // The free form of alpha' of a restricted VEC estimation (H transposed),
    // empty when the adjustment is estimated freely.
    VarMatrix adjustmentForm_;
    bool restricted_ = false;

    ScopedEstimationSample sampleScope_;
    // The series the terms read, referenced while the work area lives.
    std::unique_ptr<series_list> held_;
};

// A work area on an estimated VAR with its regressors built without
// refresh, and the residuals over its estimation rows (column-major rows x
// equations); null with error 635 (subject "VAR") before an estimation, or
// with the work area's error.
std::unique_ptr<VAREstimationWork> EstimatedResiduals(VAR& var, std::vector<double>* residuals);

// X'X (lower packed, order k) of the n x k column-major x; false when the
// matrix cannot be allocated.
bool CrossProducts(const double* x, int n, int k, PackedSymMatrix* out);

// The sample header lines of estimation output over the included rows.
void DescribeEstimationRows(workfile& page, const std::string& sampleText, const std::vector<int>& rows,
                            std::vector<std::string>* lines);
