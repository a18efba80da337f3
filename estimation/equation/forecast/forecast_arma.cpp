// The ARMA error terms of a forecast: the structural residuals and the
// innovations the estimates leave, and the component the AR and MA terms
// add to the formula's value. A dynamic forecast runs the recursion on its
// own forecasts of the residuals with future innovations at zero; a static
// one reads the actual residuals and innovations (one step ahead).
#include <algorithm>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "expr/eval/rpn_equation.h"

namespace {

double At(const std::vector<double>& values, int t) {
    return t >= 0 && t < static_cast<int>(values.size()) ? values[static_cast<size_t>(t)] : NA;
}

}  // namespace

bool ForecastHandler::PrepareArmaTerms() {
    if (ErrorPending()) return false;
    EqHandler handler(equation_);
    if (ErrorPending()) return false;
    arma_ = handler.BuildArmaStruct();
    if (!arma_) return false;
    armaRegressors_ = arma_->FirstCoefficient();
    const std::vector<double>& b = equation_.estimates->coefficients;
    const int m = arma_->TotalCoefficients();
    if (static_cast<int>(b.size()) < armaRegressors_ + m) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    for (int c = 0; c < m; ++c) arma_->coefficients[static_cast<size_t>(c)] = b[static_cast<size_t>(armaRegressors_ + c)];
    arma_->LoadLagPolynomials();
    if (ErrorPending()) return false;

    // Structural residuals wherever the data allow: the dependent side less
    // the formula without its ARMA terms, on the actual data (the forecast
    // series holds them until the forecast runs).
    const size_t n = static_cast<size_t>(observations_);
    armaResiduals_.assign(n, NA);
    for (int t = 0; t < observations_; ++t) {
        const double actual = options_.kind == kForecastFormSeries ? dependent_->Value(t) : actual_[static_cast<size_t>(t)];
        const double fitted = formula_->Evaluate(t);
        if (ErrorPending()) {
            ClearError();
            continue;
        }
        if (!IsMissing(actual) && !IsMissing(fitted)) armaResiduals_[static_cast<size_t>(t)] = actual - fitted;
    }
    armaInnovations_.assign(n, NA);
    if (arma_->MaSlots() == 0) return true;

    // The innovations of the estimation (with the pre-sample ones its MA
    // backcast made), carried on past the estimation's end by the ARMA
    // recursion on the actual residuals.
    // With B=FA the filter runs afresh over the data before the forecast.
    int lastRow = -1;
    if (options_.maBackcast) {
        lastRow = BackcastFromAvailableData(handler);
        if (ErrorPending()) return false;
    } else {
        std::vector<double> innovations;
        if (!handler.ComputeArmaResiduals(innovations, nullptr, true)) return false;
        for (int t = 0; t < observations_ && t < static_cast<int>(innovations.size()); ++t) {
            armaInnovations_[static_cast<size_t>(t)] = innovations[static_cast<size_t>(t)];
            if (!IsMissing(innovations[static_cast<size_t>(t)])) lastRow = t;
        }
    }
    if (lastRow < 0) return true;
    for (int t = lastRow + 1; t < observations_; ++t) {
        double e = armaResiduals_[static_cast<size_t>(t)];
        for (int slot = 0; slot < arma_->ArSlots() + arma_->MaSlots() && !IsMissing(e); ++slot) {
            const bool ar = slot < arma_->ArSlots();
            const double lagged = At(ar ? armaResiduals_ : armaInnovations_, t - arma_->Lag(slot));
            e = IsMissing(lagged) ? NA : e - arma_->Value(slot) * lagged;
        }
        armaInnovations_[static_cast<size_t>(t)] = e;
    }
    return true;
}

int ForecastHandler::BackcastFromAvailableData(EqHandler& handler) {
    // The run starts where the estimation's innovations start (its first
    // row, before the pre-sample ones), or at the forecast's start when that
    // comes first, and ends just before the forecast: the MA filter, with
    // its own backcast, sees only data a forecaster at the start had.
    std::vector<double> estimated;
    if (!handler.ComputeArmaResiduals(estimated, nullptr, false)) return -1;
    int start = -1;
    const int q = arma_->LargestMaLag();
    for (int t = 0; t < static_cast<int>(estimated.size()); ++t)
        if (!IsMissing(estimated[static_cast<size_t>(t)])) {
            start = t;
            break;
        }
    if (start < 0 || start > first_) start = first_;
    const int end = first_ - 1;
    // The AR-filtered residuals of the run; missing ones at either end are
    // left out, as the estimation sample leaves them out.
    std::vector<double> filtered(static_cast<size_t>(std::max(0, end - start + 1)), NA);
    for (int t = start; t <= end; ++t) {
        double x = At(armaResiduals_, t);
        for (int slot = 0; slot < arma_->ArSlots() && !IsMissing(x); ++slot) {
            const double lagged = At(armaResiduals_, t - arma_->Lag(slot));
            x = IsMissing(lagged) ? NA : x - arma_->Value(slot) * lagged;
        }
        filtered[static_cast<size_t>(t - start)] = x;
    }
    int from = 0, to = static_cast<int>(filtered.size()) - 1;
    while (from <= to && IsMissing(filtered[static_cast<size_t>(from)])) ++from;
    while (to >= from && IsMissing(filtered[static_cast<size_t>(to)])) --to;
    if (from > to) return -1;
    const int n = to - from + 1;
    std::vector<double> out(static_cast<size_t>(n)), work(static_cast<size_t>(n) + 2 * static_cast<size_t>(q));
    arma_->FilterMA(filtered.data() + from, n, out.data(), work.data());
    if (ErrorPending()) return -1;
    const int runStart = start + from;
    // The pre-sample innovations the backcast made sit before the run.
    for (int i = 0; i < q; ++i) {
        const int t = runStart - q + i;
        if (t >= 0) armaInnovations_[static_cast<size_t>(t)] = work[static_cast<size_t>(i)];
    }
    for (int i = 0; i < n; ++i) armaInnovations_[static_cast<size_t>(runStart + i)] = out[static_cast<size_t>(i)];
    return runStart + n - 1;
}

bool ForecastHandler::ArmaStartUsable(int t) const {
    if (!arma_) return true;
    // Every lag the first step reads must be data: residuals for the AR
    // terms, innovations for the MA terms.
    for (int slot = 0; slot < arma_->ArSlots() + arma_->MaSlots(); ++slot) {
        const bool ar = slot < arma_->ArSlots();
        if (IsMissing(At(ar ? armaResiduals_ : armaInnovations_, t - arma_->Lag(slot)))) return false;
    }
    return true;
}

void ForecastHandler::ComputeArmaComponent() {
    if (!arma_ || ErrorPending()) return;
    armaComponent_.assign(static_cast<size_t>(observations_), NA);
    auto component = [&](int t) {
        double sum = 0;
        for (int slot = 0; slot < arma_->ArSlots() + arma_->MaSlots(); ++slot) {
            const bool ar = slot < arma_->ArSlots();
            const double lagged = At(ar ? armaResiduals_ : armaInnovations_, t - arma_->Lag(slot));
            if (IsMissing(lagged)) return NA;
            sum += arma_->Value(slot) * lagged;
        }
        return sum;
    };
    if (!options_.dynamic) {
        for (int t = first_; t <= last_; ++t)
            if (Included(t)) armaComponent_[static_cast<size_t>(t)] = component(t);
        return;
    }
    // Forwards: each step's residual is the one forecast before it, and the
    // innovations from the start on are their expectation, zero.
    for (int t = first_; t <= last_; ++t) {
        double c = NA;
        if (Included(t)) {
            armaInnovations_[static_cast<size_t>(t)] = 0;
            c = component(t);
        } else {
            armaInnovations_[static_cast<size_t>(t)] = NA;
        }
        armaComponent_[static_cast<size_t>(t)] = c;
        armaResiduals_[static_cast<size_t>(t)] = c;
    }
}

double ForecastHandler::ArmaComponent(int t) const {
    if (!arma_) return 0;
    return At(armaComponent_, t);
}

bool ForecastHandler::ArmaGradient(int t, int k, const std::function<double(int, int)>& term,
                                   std::vector<double>& z) const {
    const int regressors = armaRegressors_;
    const int nAR = arma_->nAR(), nSAR = arma_->nSAR(), nMA = arma_->nMA(), nSMA = arma_->nSMA();
    const int arCoefficients = nAR + nSAR, arSlots = arma_->ArSlots();
    std::fill(z.begin(), z.end(), 0.0);
    // The regressors enter quasi-differenced by the AR polynomial.
    for (int i = 0; i < regressors; ++i) {
        double v = term(i, t);
        for (int slot = 0; slot < arSlots && !IsMissing(v); ++slot) {
            const double lagged = term(i, t - arma_->Lag(slot));
            v = IsMissing(lagged) ? NA : v - arma_->Value(slot) * lagged;
        }
        if (IsMissing(v)) return false;
        z[static_cast<size_t>(i)] = v;
    }
    // Each AR coefficient: the residual at its lag, less the other factor
    // times the residual at each product lag it enters.
    for (int c = 0; c < arCoefficients; ++c) z[static_cast<size_t>(regressors + c)] = At(armaResiduals_, t - arma_->Lag(c));
    for (int i = 0; i < nSAR; ++i)
        for (int j = 0; j < nAR; ++j) {
            const double g = At(armaResiduals_, t - arma_->Lag(arma_->ProductSlot(true, i, j)));
            z[static_cast<size_t>(regressors + j)] -= g * arma_->Value(nAR + i);
            z[static_cast<size_t>(regressors + nAR + i)] -= g * arma_->Value(j);
        }
    // MA coefficients: the innovation at their lag while it is known (a
    // static forecast, or the first steps of a dynamic one), else zero.
    // Products enter with the sign they have in the component (+theta*Theta).
    const int maSpan = arma_->LargestMaLag();
    if (nMA + nSMA > 0 && (!options_.dynamic || k < maSpan)) {
        const int maStart = arSlots, at = regressors + arCoefficients;
        for (int c = 0; c < nMA + nSMA; ++c) z[static_cast<size_t>(at + c)] = At(armaInnovations_, t - arma_->Lag(maStart + c));
        for (int i = 0; i < nSMA; ++i)
            for (int j = 0; j < nMA; ++j) {
                const double g = At(armaInnovations_, t - arma_->Lag(arma_->ProductSlot(false, i, j)));
                z[static_cast<size_t>(at + j)] += g * arma_->Value(maStart + nMA + i);
                z[static_cast<size_t>(at + nMA + i)] += g * arma_->Value(maStart + j);
            }
    }
    for (double v : z)
        if (IsMissing(v)) return false;
    return true;
}
