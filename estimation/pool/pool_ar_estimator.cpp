// Gauss-Newton estimation of pool equations with AR terms over the panel
// kernel: every step rewrites the innovations and their derivatives in
// one stacked data set and solves it with the settings' fixed effects and
// weights; cross-section intercepts move with the step of their dummies.
#include "estimation/pool/pool_ar_estimator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_sample_structure.h"

namespace {

// A cross-section whose AR coefficients sum to one has no intercept step:
// its measure never lets the iteration converge.
constexpr double kNeverConverged = 1e100;

double Scale(double a, double b) { return std::max(0.1, std::fabs(a) + std::fabs(b)); }

// The stacked rows of the Gauss-Newton regression, the kernel's data set
// over them and the statistics' dependent variable; built before the
// estimator base that refers to them.
struct PoolArRows {
    explicit PoolArRows(const PoolArProblem& problem) : p(problem) {
        // Cell c stands for cross-section c / periods and period c % periods. With 10 periods,
        // cell 23 is cross-section 2, period 3.
        const size_t cellCount = static_cast<size_t>(p.crossSections) * p.periods;
        // This counts variables, not coefficients: a cross-section specific regressor or AR term
        // is one row here, though it has a coefficient for each cross-section.
        const int regressors = p.commonCount + p.crossCount + static_cast<int>(p.commonLags.size()) +
                               static_cast<int>(p.crossLags.size());
        // Row 0 holds the innovations and row 1 + v the derivative for variable v. The kernel is
        // given pointers into these vectors and FillRows later writes through the same storage, so
        // they must not be resized once the data matrices exist.
        rows.assign(static_cast<size_t>(1 + regressors), std::vector<double>(cellCount, 0.0));
        instrumentRows.assign(p.instruments.size(), std::vector<double>(cellCount, 0.0));
        dependentValues.assign(cellCount, 0.0);
        for (int c : *p.cells) {
            const int i = c / p.periods, r = (*p.periodRows)[static_cast<size_t>(c % p.periods)];
            // The dependent variable in levels, read once. It stays apart from rows[0], which
            // changes with every step, because the fit statistics are measured against the
            // original variable.
            dependentValues[static_cast<size_t>(c)] = Value(i, 0, r);
            // Instruments don't depend on the coefficients, so they are read once here and
            // FillRows leaves them alone.
            for (size_t z = 0; z < p.instruments.size(); ++z)
                instrumentRows[z][static_cast<size_t>(c)] = Value(i, p.instruments[z].column, r - p.instruments[z].lag);
        }
        std::vector<const double*> x;
        for (size_t v = 1; v < rows.size(); ++v) x.push_back(rows[v].data());
        data.CreateDataMatrices(rows[0].data(), x, p.structure);
        // Positions among the regressors, without the dependent row. With 2 common regressors, 1
        // cross-section specific one and 1 common AR term, the specific regressor is variable 2
        // and the cross-section AR terms begin at variable 4.
        const int crossStart = p.commonCount, crossArStart = p.commonCount + p.crossCount +
                                                           static_cast<int>(p.commonLags.size());
        for (int v = crossStart; v < crossStart + p.crossCount; ++v)
            data.regressors->SetVariable(v, kColumnCrossSection, 0, 0);
        for (int v = crossArStart; v < regressors; ++v) data.regressors->SetVariable(v, kColumnCrossSection, 0, 0);
        // Instruments of kind 0 keep the column kind they were created with; only kinds 1 and 2
        // are marked as cross-section or period specific.
        if (!instrumentRows.empty()) {
            std::vector<const double*> z;
            for (const std::vector<double>& row : instrumentRows) z.push_back(row.data());
            data.CreateInstrumentMatrix(z, p.structure);
            for (size_t v = 0; v < p.instruments.size(); ++v)
                if (p.instruments[v].kind != 0)
                    data.instruments->SetVariable(static_cast<int>(v),
                                                  p.instruments[v].kind == 1 ? kColumnCrossSection : kColumnPeriod, 0,
                                                  0);
        }
        data.SetDifferenceMode(0);
        // The column order is read after the column kinds are set, since a specific variable takes
        // up several columns.
        if (!ErrorPending()) data.regressors->ColumnOrderByVariable(order);
    }
    // Item v of cross-section i at page row r; NA before the page.
    double Value(int i, int v, int r) const {
        // Rows are page rows, so a lag may read values from before the estimation sample as long
        // as they are on the page. FillRows relies on a missing value carrying through the
        // arithmetic to its own check.
        if (r < 0) return NA;
        return (*p.columns)[static_cast<size_t>(i)][static_cast<size_t>(v)][r];
    }

    // Borrowed, so the problem and all it points to must outlive the estimator.
    const PoolArProblem& p;
    std::vector<std::vector<double>> rows, instrumentRows;
    std::vector<double> dependentValues;
    PanelEstData data;
    std::vector<int> order;  // estimation coefficient j is kernel column order[j]
};

// Run drives the work: CoefficientPass has FillRows linearize the equation at b_ and alpha_,
// SolveStep regresses the innovations on the derivatives, and the solution is added to the
// coefficients. With GLS weights, Run alternates such passes with weights computed from fresh
// innovations. Three coefficient orders meet here: the pool's, the estimation order of b_ and the
// kernel's columns; EstimationIndex and order translate between them.
class PoolArEstimator : private PoolArRows, public PanelEstimatorBase {
public:
    PoolArEstimator(const PoolArProblem& problem, const TsCxEstimatorSettings& settings, PanelFitResults& results,
                    RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting)
        : PoolArRows(problem), PanelEstimatorBase(data, settings, results, weights, instrumentWeighting, true) {
        n_ = problem.crossSections;
        p_ = static_cast<int>(problem.commonLags.size());
        q_ = static_cast<int>(problem.crossLags.size());
        // Counts coefficients: 2 common regressors and 1 specific one over 3 cross-sections put
        // the first AR coefficient at 2 + 1 * 3 = 5.
        arStart_ = problem.commonCount + problem.crossCount * n_;
        // The intercepts start at zero and stay there unless cross-section fixed effects are set,
        // as only UpdateIntercepts moves them.
        alpha_.assign(static_cast<size_t>(n_), 0.0);
    }

    // The base's one-shot estimation has no role here; Run is the entry point.
    bool Estimate(const RealVector&, const std::vector<int>*) override { return false; }
    void ComputeStatistics(const TsCxEstimatorSettings& settings, const RealVector& b, PanelLsResids& resids,
                           const PackedSymMatrix&, PanelFitResults& results, bool weighted,
                           const std::vector<int>*) override {
        // The residuals are rebuilt from b_ and alpha_, not from b, so b must hold the same
        // estimates in kernel order when this is called.
        FillInnovations(resids);
        PanelEstVector dependent(dependentValues.data(), p.structure);
        dependent.Prepare(0);
        // The dependent variable's means cover both fixed and random effects bits, so the
        // statistics can compare it with the residuals under the same effects.
        dependent.means.Allocate(settings.fixedBits | settings.randomBits, n_, p.periods, 1);
        dependent.ComputeEffectsMeans(settings, dependent.means);
        ComputeFitStatistics(settings, b, resids, dependent, results, weighted, nullptr);
        // The second stage of the last Gauss-Newton regression is no
        // statistic of the equation.
        if (data.instruments) results.statistics[PanelFitResults::kFSumSquaredResiduals] = NA;
    }
    bool EstimateOneWayComponents(PanelLsResids&, const PackedSymMatrix&) override { return Internal(); }
    bool EstimateTwoWayComponents(PanelLsResids&, const PackedSymMatrix&) override { return Internal(); }

    bool Run(const std::vector<double>& start, PanelFitResults* unweighted);

private:
    static bool Internal() {
        SetError(kErrorInternal);
        return false;
    }
    // The estimation position of the coefficient at pool position j (the
    // cross-section AR block is held term by term while estimating).
    int EstimationIndex(int j) const {
        // The pool lists the cross-section AR block by cross-section then term, b_ by term then
        // cross-section. With 3 cross-sections, 2 terms and the block at 5, pool position 8 gives
        // i = 1 and term = 1, hence 5 + 1 * 3 + 1 = 9. Without cross-section terms every valid j
        // lies below l, so the division by q_ is not reached.
        const int l = arStart_ + p_;
        if (j < l) return j;
        const int i = (j - l) / q_, term = (j - l) % q_;
        return l + term * n_ + i;
    }
    double Structural(int i, int r) const;
    // The innovations and their derivatives at b_ into the rows; false
    // with error 500 when a value is missing.
    bool FillRows();
    void FillInnovations(PanelLsResids& resids);
    // The cross-section intercepts' Gauss-Newton step from the solved step
    // (kernel order); returns their convergence measure.
    double UpdateIntercepts(const RealVector& step);
    // Steps until the coefficients settle (one step without iterate).
    bool CoefficientPass(bool iterate, int& total);
    bool SolveStep(RealVector& step, PackedSymMatrix& inverse);

    int n_ = 0, p_ = 0, q_ = 0, arStart_ = 0;
    // b_ is in estimation order; alpha_ holds one intercept for each cross-section, kept outside
    // the regression's coefficients.
    std::vector<double> b_, alpha_;
};

// The equation's error before the AR terms: the dependent variable less the regressors' part and
// the intercept. FillRows also calls it at lagged rows, so b_ and alpha_ must not change while the
// rows are being filled.
double PoolArEstimator::Structural(int i, int r) const {
    double u = Value(i, 0, r);
    for (int v = 0; v < p.commonCount; ++v) u -= b_[static_cast<size_t>(v)] * Value(i, 1 + v, r);
    // The specific coefficients lie by regressor then cross-section: after 2 common ones,
    // regressor 1 of cross-section 2 among 4 is at 2 + 1 * 4 + 2 = 8.
    for (int v = 0; v < p.crossCount; ++v)
        u -= b_[static_cast<size_t>(p.commonCount + v * n_ + i)] * Value(i, 1 + p.commonCount + v, r);
    return u - alpha_[static_cast<size_t>(i)];
}

// The innovation is the structural error less its AR part, and each derivative row is the negative
// derivative of it, so the regression's solution is a step to add to b_. With one AR coefficient
// of 0.5, errors of 2 now and 1 at the lag give an innovation of 1.5, and regressor values of 4
// and 3 give a derivative of 2.5.
bool PoolArEstimator::FillRows() {
    // Two kinds of index are used below: items places rows by variable, while arStart_ and crossAr
    // place coefficients in b_.
    const int items = p.commonCount + p.crossCount;
    const int crossAr = arStart_ + p_;
    for (int c : *p.cells) {
        const int i = c / p.periods, r = (*p.periodRows)[static_cast<size_t>(c % p.periods)];
        const size_t at = static_cast<size_t>(c);
        // Lag orders and their coefficients for this cross-section.
        double e = Structural(i, r);
        for (int m = 0; m < p_; ++m) {
            const double lagged = Structural(i, r - p.commonLags[static_cast<size_t>(m)]);
            // The lagged error is itself the derivative row of its AR coefficient.
            rows[static_cast<size_t>(1 + items + m)][at] = lagged;
            e -= b_[static_cast<size_t>(arStart_ + m)] * lagged;
        }
        for (int m = 0; m < q_; ++m) {
            const double lagged = Structural(i, r - p.crossLags[static_cast<size_t>(m)]);
            rows[static_cast<size_t>(1 + items + p_ + m)][at] = lagged;
            e -= b_[static_cast<size_t>(crossAr + m * n_ + i)] * lagged;
        }
        rows[0][at] = e;
        // The regressors get the same AR filter as the error, with the cross-section's own
        // coefficients added to the common ones.
        for (int v = 0; v < items; ++v) {
            double x = Value(i, 1 + v, r);
            for (int m = 0; m < p_; ++m)
                x -= b_[static_cast<size_t>(arStart_ + m)] * Value(i, 1 + v, r - p.commonLags[static_cast<size_t>(m)]);
            for (int m = 0; m < q_; ++m)
                x -= b_[static_cast<size_t>(crossAr + m * n_ + i)] *
                     Value(i, 1 + v, r - p.crossLags[static_cast<size_t>(m)]);
            rows[static_cast<size_t>(1 + v)][at] = x;
        }
        // Checking the innovation alone covers the derivative rows too, because Structural has
        // read each regressor value that they use, at the current row and at every lag.
        if (IsNA(e)) {
            SetErrorWithChars(kErrorInternal, "", "- pool AR lags outside the sample");
            return false;
        }
    }
    return true;
}

// On failure the residuals are left as they were and the error stays pending, so callers test for
// it afterwards.
void PoolArEstimator::FillInnovations(PanelLsResids& resids) {
    if (ErrorPending() || !FillRows()) return;
    double* values = resids.Values();
    // Cells outside the valid list are not written. The means belong to the old values, so they
    // are reset and computed again below.
    for (int c : *p.cells) values[c] = rows[0][static_cast<size_t>(c)];
    resids.ResetMeans(settings_);
    resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
}

// The rows have just been rewritten, so the effects' means, and with instruments their weighting,
// must be renewed before the solve. The step comes back in kernel column order.
bool PoolArEstimator::SolveStep(RealVector& step, PackedSymMatrix& inverse) {
    data.ComputeAllEffectsMeans(settings_);
    if (data.instruments && !PrepareInstrumentWeighting()) return false;
    return Solve(settings_, step, inverse) > 0 && !ErrorPending();
}

// Must run before the coefficients move: the rows and the divisor both have to belong to the b_ at
// which the step was solved.
double PoolArEstimator::UpdateIntercepts(const RealVector& step) {
    if (ErrorPending()) return kNeverConverged;
    // The residual of the step's regression, net of every column, left in
    // each cross-section's mean is its intercept's share.
    std::vector<double> sums(static_cast<size_t>(n_), 0.0);
    std::vector<int> counts(static_cast<size_t>(n_), 0);
    const int k = RegressorCount();
    const int crossEnd = data.regressors->ColumnStart(kColumnPeriod);
    for (int c : *p.cells) {
        const int i = c / p.periods;
        // The innovation less the step times the derivatives is what the regression leaves
        // unexplained. Its mean over a cross-section is what the intercept still has to take up.
        double r = rows[0][static_cast<size_t>(c)];
        for (int j = 0; j < k; ++j) {
            const int column = order[static_cast<size_t>(j)];
            const int variable = data.regressors->ColumnVariable(column);
            // A cross-section specific column reads only its own cross-section.
            if (column < crossEnd && data.regressors->ColumnGroup(column) != i) continue;
            r -= step[column] * rows[static_cast<size_t>(1 + variable)][static_cast<size_t>(c)];
        }
        sums[static_cast<size_t>(i)] += r;
        ++counts[static_cast<size_t>(i)];
    }
    double measure = 0.0;
    for (int i = 0; i < n_; ++i) {
        // A unit change of the intercept shifts the innovations by one less the sum of the AR
        // coefficients. A mean of 0.6 with an AR coefficient of 0.4 therefore moves the intercept
        // by 0.6 / 0.6 = 1.0.
        double d = 1.0;
        for (int m = 0; m < p_; ++m) d -= b_[static_cast<size_t>(arStart_ + m)];
        for (int m = 0; m < q_; ++m) d -= b_[static_cast<size_t>(arStart_ + p_ + m * n_ + i)];
        if (d == 0.0) return kNeverConverged;
        // A cross-section without valid cells keeps its intercept, which also avoids a division by
        // zero.
        if (counts[static_cast<size_t>(i)] == 0) continue;
        const double delta = sums[static_cast<size_t>(i)] / counts[static_cast<size_t>(i)] / d;
        const double old = alpha_[static_cast<size_t>(i)];
        alpha_[static_cast<size_t>(i)] += delta;
        measure = std::max(measure, 2.0 * std::fabs(delta) / Scale(old, old + delta));
    }
    return measure;
}

// Returns true only when the last step was below the tolerance. False can mean a spent limit as
// well as a failure, so Run looks at the pending error to tell them apart. total runs on over all
// passes.
bool PoolArEstimator::CoefficientPass(bool iterate, int& total) {
    // At least one step is taken even when the iteration limit is zero.
    const int limit = iterate ? std::max(1, iteration.maxIterations) : 1;
    const int k = RegressorCount();
    RealVector step;
    PackedSymMatrix inverse;
    if (!step.Allocate(k) || !inverse.Allocate(k)) return false;
    bool converged = false;
    for (int count = 0; !converged && count < limit;) {
        if (PumpMessages()) return false;
        // The estimator is only for equations with AR terms; without one it ends in an internal
        // error.
        if (p_ + q_ == 0) return Internal();
        if (!FillRows() || !SolveStep(step, inverse)) return false;
        // The intercepts go first, while b_ still holds the values the rows were built from.
        const double interceptMeasure = (settings_.fixedBits & 1) ? UpdateIntercepts(step) : 0.0;
        double measure = 0.0;
        for (int j = 0; j < k; ++j) {
            // The step is in kernel order and b_ in estimation order, so order gives the matching
            // column.
            const double s = step[order[static_cast<size_t>(j)]], old = b_[static_cast<size_t>(j)];
            b_[static_cast<size_t>(j)] = old + s;
            // The same relative change as the weight iterations measure.
            measure = std::max(measure, 2.0 * std::fabs(s) / Scale(old, old + s));
        }
        // The slowest mover decides: one unsettled intercept or coefficient keeps the iteration
        // going.
        measure = std::max(measure, interceptMeasure);
        ++count;
        ++total;
        converged = measure < iteration.tolerance;
    }
    return converged && !ErrorPending();
}

// Takes start values in the pool's order, iterates coefficients and weights, then evaluates the
// statistics and covariance at the final estimates and puts them back in the pool's order.
bool PoolArEstimator::Run(const std::vector<double>& start, PanelFitResults* unweighted) {
    if (ErrorPending()) return false;
    const int k = RegressorCount();
    // The kernel's column count must agree with the layout that EstimationIndex assumes. A longer
    // start vector is accepted and its tail ignored.
    if (static_cast<int>(start.size()) < k || k != arStart_ + p_ + q_ * n_) return Internal();
    b_.assign(static_cast<size_t>(k), 0.0);
    for (int j = 0; j < k; ++j) b_[static_cast<size_t>(EstimationIndex(j))] = start[static_cast<size_t>(j)];

    const TsCxEstimatorSettings& s = settings_;
    const bool iteratesWeights = s.IteratesWeights();
    const bool gls = s.HasGlsWeights();
    int total = 0, weightIterations = 0;
    // Iteration mode 1 with weights takes a single step here, since coefficients and weights then
    // move in turn; otherwise the coefficients iterate before the first weights are computed.
    const bool c1 = CoefficientPass(!(gls && s.iterationMode == 1), total);
    if (ErrorPending()) return false;
    bool converged = c1;
    if (gls) {
        // In modes 0 and 2 each weight update is followed by a full coefficient pass, in the other
        // modes by one step.
        const bool sequential = s.iterationMode == 2 || s.iterationMode == 0;
        const int limit = iteratesWeights ? std::max(1, iteration.maxIterations) : 1;
        bool weightsSettled = false, c2 = true;
        PanelLsResids resids(data.dependent->Structure(), settings_);
        std::vector<double> previous;
        while (weightIterations < limit && !weightsSettled) {
            if (PumpMessages()) return false;
            // Kept to measure the change over a whole weight iteration, not just over its last
            // step.
            previous = b_;
            // With noIteration the weights are used as they stand, and only the coefficient pass
            // runs.
            if (!s.noIteration) {
                FillInnovations(resids);
                ComputeWeights(resids, results_.inverseMoments);
                if (ErrorPending()) return false;
            }
            ++weightIterations;
            c2 = CoefficientPass(sequential, total);
            if (ErrorPending()) return false;
            double measure = 0.0;
            for (int j = 0; j < k; ++j)
                measure = std::max(measure, 2.0 * std::fabs(b_[static_cast<size_t>(j)] - previous[static_cast<size_t>(j)]) /
                                                Scale(previous[static_cast<size_t>(j)], b_[static_cast<size_t>(j)]));
            weightsSettled = measure < iteration.tolerance;
        }
        // In mode 1 the first pass was one step, so only the settled weights count. With other
        // iterated weights the first pass must have converged too, and with weights computed once
        // it decides alone.
        converged = iteratesWeights && s.iterationMode == 1 ? weightsSettled
                    : iteratesWeights                        ? c1 && weightsSettled
                                                             : c1;
        // Where full passes follow the weights, the last of them must also have converged.
        if (sequential) converged = converged && c2;
    }

    // The derivatives and the moment inverse at the estimates.
    RealVector kernelB;
    // The rows and moments still belong to the point before the last step, so they are built once
    // more. The step solved here is not applied; the next line overwrites it with the estimates in
    // kernel order.
    if (!kernelB.Allocate(k) || !FillRows() || !SolveStep(kernelB, results_.inverseMoments)) return false;
    for (int j = 0; j < k; ++j) kernelB[order[static_cast<size_t>(j)]] = b_[static_cast<size_t>(j)];
    PanelLsResids resids(data.dependent->Structure(), settings_);
    ComputeStatistics(settings_, kernelB, resids, results_.inverseMoments, results_, true, nullptr);
    ComputeCoefCovariance(results_.covariance, results_.inverseMoments, resids);
    if (unweighted && s.weightType != kWeightNone) {
        // A separate residual object, so that the unweighted statistics do not disturb the
        // weighted residuals.
        PanelLsResids plain(data.dependent->Structure(), settings_);
        ComputeStatistics(settings_, kernelB, plain, results_.inverseMoments, *unweighted, false, nullptr);
    }
    if (ErrorPending()) return false;

    // Back to the pool's order, the cross-section AR block by cross-section.
    PackedSymMatrix covariance, inverse;
    if (!covariance.Allocate(k) || !inverse.Allocate(k)) return false;
    std::vector<int> column(static_cast<size_t>(k));
    // Chains both translations: pool position to estimation position to kernel column.
    for (int j = 0; j < k; ++j) column[static_cast<size_t>(j)] = order[static_cast<size_t>(EstimationIndex(j))];
    for (int a = 0; a < k; ++a) {
        results_.coefficients[a] = b_[static_cast<size_t>(EstimationIndex(a))];
        for (int c = 0; c <= a; ++c) {
            // Only the lower triangle is filled, but the source may be asked for either triangle,
            // because the kernel order can reverse a pair. New matrices are needed since
            // reordering in place would overwrite entries still to be read.
            covariance(a, c) = results_.covariance(column[static_cast<size_t>(a)], column[static_cast<size_t>(c)]);
            inverse(a, c) = results_.inverseMoments(column[static_cast<size_t>(a)], column[static_cast<size_t>(c)]);
        }
    }
    results_.covariance = std::move(covariance);
    results_.inverseMoments = std::move(inverse);
    if (results_.effects.length > 0)
        for (int i = 0; i < n_ && i < results_.effects.length; ++i) results_.effects[i] = alpha_[static_cast<size_t>(i)];
    results_.report = 1;
    results_.ended = 1;
    // Missing convergence is not a failure: the results are complete, and the flag and message
    // report it.
    results_.converged = converged ? 1 : 0;
    results_.coefficientIterations = total;
    results_.weightIterations = weightIterations;
    results_.message = PoolArConvergenceMessage(s, converged, total, weightIterations);
    return true;
}

}  // namespace

// Converged in mode 0 with weights, 7 coefficient and 3 weight iterations read "Convergence
// achieved after 7 total coef iterations and 3 weight iterations".
std::string PoolArConvergenceMessage(const TsCxEstimatorSettings& settings, bool converged, int coefficientIterations,
                                     int weightIterations) {
    const int mode = settings.iterationMode;
    std::string text = mode == 3 ? "First-stage convergence " : "Convergence ";
    if (!converged) text += "not ";
    text += "achieved after " + std::to_string(coefficientIterations);
    if (settings.HasGlsWeights()) text += mode == 3 ? " coef" : mode == 1 ? "" : " total coef";
    text += coefficientIterations > 1 ? " iterations" : " iteration";
    // In mode 1 each weight iteration makes one coefficient step, so a single count says enough.
    if (settings.IteratesWeights() && mode != 1)
        text += " and " + std::to_string(weightIterations) + " weight iterations";
    return text;
}

bool EstimatePoolAr(const PoolArProblem& problem, const TsCxEstimatorSettings& settings,
                    const IterationSettings& iteration, const std::vector<double>& start,
                    RandomEffectsComponents& weights, PanelFitResults& results, PanelFitResults* unweighted) {
    if (ErrorPending()) return false;
    // Declared outside the block because the estimator refers to it and must be gone first.
    PackedSymMatrix instrumentWeighting;
    bool ok = false;
    {
        PoolArEstimator estimator(problem, settings, results, weights, instrumentWeighting);
        estimator.iteration = iteration;
        // The constructor can't return a failure, so an error raised while building the data is
        // caught here before Run.
        ok = !ErrorPending() && estimator.Run(start, unweighted);
    }
    // A failed run must not leave its weights with the caller; they are cleared after the
    // estimator that used them is gone.
    if (!ok) weights.Clear();
    return ok && !ErrorPending();
}
