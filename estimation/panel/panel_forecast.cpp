// Forecasts of panel equations: the fitted values of the stored estimates
// with the stored fixed effects of each observation's cross-section and
// period, into the series FORECAST and FIT name.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/forecast/forecast_dialog_records.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "estimation/panel/effects_estimates.h"
#include "estimation/panel/panel_forecast.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "workfile/pages/workfile.h"

namespace {

// The stored effects of the equation's panel estimates, or null for
// estimates read from a file that kept none.
const TsCxEqEstimates* StoredEffectsOf(const Equation& equation) {
    if (!equation.estimates) return nullptr;
    return dynamic_cast<const TsCxEqEstimates*>(equation.estimates->effectsEstimates.get());
}

}  // namespace

bool PanelHandler::ComputeForecast(std::vector<double>& values, std::vector<double>* standardErrors,
                                   bool insertActuals, bool dynamic, bool ignoreAr, const std::string* sampleText) {
    values.clear();
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    // The coefficients of a differenced fit explain changes, not levels.
    const std::string& forecasting = eq.estimationEquation;
    if (forecasting.find("@DADJ(") != std::string::npos || forecasting.find("@DORTHOG(") != std::string::npos) {
        SetError(kErrorForecastDifferencedPanel);
        return false;
    }
    // The forecast is made from what the estimation stored: its
    // coefficients, covariance and S.E. of regression, and its effects
    // looked up by the identifiers of each observation, so that later
    // changes of the data move only the regressors. The fit below only
    // lays the regressors out (estimates without stored effects, read from
    // an older file, are estimated again for theirs).
    const TsCxEqEstimates* stored = StoredEffectsOf(eq);
    const bool fromStored = stored && (stored->crossSpec || stored->periodSpec || stored->effects.empty());
    PanelFit fit;
    fit.setupOnly = fromStored;
    if (!Fit(fit)) return false;
    if (!fromStored && fit.settings.IsDifferenced()) {
        SetError(kErrorForecastDifferencedPanel);
        return false;
    }
    // A weighted fit's innovation variance is its S.E. of regression
    // squared, as for an unweighted one: the weights scale to the average
    // group's variance, and its statistics are the weighted ones.
    std::vector<double> coefficients = eq.estimates->coefficients;
    if (!fromStored) {
        coefficients.assign(static_cast<size_t>(fit.results.coefficients.length), NA);
        for (int j = 0; j < fit.results.coefficients.length; ++j)
            coefficients[static_cast<size_t>(j)] = fit.results.coefficients[j];
    }
    const PackedSymMatrix& covariance = fromStored ? eq.estimates->covariance : fit.results.covariance;
    const int k = static_cast<int>(coefficients.size());
    const int arCount = static_cast<int>(fit.ArFilter().ParameterCount());
    // The regressors of the specification must be the estimated ones (a
    // formula's columns hold its dependent side only).
    const bool formula = fit.iterative && SpecificationAssignmentSign(eq.specification) != std::string::npos;
    if ((!formula && static_cast<int>(fit.columns.size()) != k - arCount + 1) || covariance.order != k ||
        k < arCount) {
        SetError(kErrorInternal);
        return false;
    }
    const int count = page_->ObservationCount();
    sample forecastSample(page_, sampleText ? sampleText->c_str() : CurrentPageSampleText().c_str());
    if (ErrorPending()) return false;

    // The fixed effects of each forecast observation (random effects are
    // not predicted): NA where a group was not estimated.
    std::vector<double> effects(static_cast<size_t>(count), 0.0);
    if (fromStored) {
        const FixedEffectSpec* crossFixed =
            stored->crossSpec && !stored->crossSpec->IsRandom() ? stored->crossSpec.get() : nullptr;
        const FixedEffectSpec* periodFixed =
            stored->periodSpec && !stored->periodSpec->IsRandom() ? stored->periodSpec.get() : nullptr;
        // The effects of two-way fixed effects on unbalanced data are the
        // exact projection only for unweighted fits.
        const PanelSampleStructure* s = fit.structure.get();
        PanelEqTran options(eq.coarseMethod);
        options.ParseOptions(&eq.options);
        if (ErrorPending()) return false;
        if (crossFixed && periodFixed &&
            (!s || (s->ObservationCount() != s->CrossSectionCount() * s->PeriodCount() &&
                    options.GetWeightType() != kWeightNone))) {
            SetErrorWithChars(kErrorNotAvailableYet, "Forecasts of unbalanced two-way fixed effects equations", "");
            return false;
        }
        series target(kSeriesStored);
        for (int t = 0; t < count; ++t) target.SetValue(t, 0.0);
        // The AR terms of an iterative fit read the residuals, and so the
        // effects, of observations before the forecast sample too.
        const sample* range = fit.iterative ? nullptr : &forecastSample;
        for (const FixedEffectSpec* spec : {crossFixed, periodFixed})
            if (spec && !spec->ApplyByName(*page_, target, range, NA, 1.0, 1.0)) return false;
        for (int t = 0; t < count; ++t) effects[static_cast<size_t>(t)] = target.Value(t);
    } else {
        if (fit.settings.fixedBits == 3 && !fit.settings.balanced && fit.settings.weightType != kWeightNone) {
            SetErrorWithChars(kErrorNotAvailableYet, "Forecasts of unbalanced two-way fixed effects equations", "");
            return false;
        }
        std::vector<int> crossKeys, periodKeys;
        PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
        // The group ordinals of the estimation by page key.
        std::map<int, int> crossOrdinal, periodOrdinal;
        for (int t : fit.rows) {
            crossOrdinal[crossKeys[static_cast<size_t>(t)]] = fit.structure->CrossSectionOf(t);
            periodOrdinal[periodKeys[static_cast<size_t>(t)]] = fit.structure->PeriodOf(t);
        }
        const RealVector& estimated = fit.results.effects;
        const int crossCount = fit.structure->CrossSectionCount();
        for (int t = 0; t < count; ++t) {
            double e = 0.0;
            int place = 0;
            if (fit.settings.fixedBits & 1) {
                const auto found = crossOrdinal.find(crossKeys[static_cast<size_t>(t)]);
                e = found == crossOrdinal.end() || found->second >= estimated.length ? NA : estimated[found->second];
                place = crossCount;
            }
            if (!IsMissing(e) && (fit.settings.fixedBits & 2)) {
                const auto found = periodOrdinal.find(periodKeys[static_cast<size_t>(t)]);
                e = found == periodOrdinal.end() || place + found->second >= estimated.length
                        ? NA
                        : e + estimated[place + found->second];
            }
            effects[static_cast<size_t>(t)] = e;
        }
    }

    if (fit.iterative) {
        const double s = fromStored ? eq.estimates->statistics.GetStat(4) : fit.results.RegressionSE();
        std::vector<double> u;
        std::vector<std::vector<double>> regressors(standardErrors ? 1 : 0);
        return IterativeForecast(fit, formula, coefficients, effects, forecastSample, insertActuals, dynamic,
                                 ignoreAr, values, u, regressors) &&
               (!standardErrors || IterativeForecastErrors(fit, coefficients, covariance, s, forecastSample, dynamic,
                                                           ignoreAr, values, u, regressors, *standardErrors));
    }

    values.assign(static_cast<size_t>(count), NA);
    for (int t = 0; t < count; ++t) {
        if (!forecastSample.IsIncluded(t)) {
            // Outside the forecast sample the series keeps the actual values
            // of the dependent variable (F=A, the default), or NA with F=NA.
            if (insertActuals && static_cast<size_t>(t) < fit.columns[0].size())
                values[static_cast<size_t>(t)] = fit.columns[0][static_cast<size_t>(t)];
            continue;
        }
        double y = effects[static_cast<size_t>(t)];
        for (int j = 0; j < k && !IsMissing(y); ++j) {
            const double x = fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
            y = IsMissing(x) ? NA : y + coefficients[static_cast<size_t>(j)] * x;
        }
        values[static_cast<size_t>(t)] = y;
    }
    if (standardErrors) {
        // Every cross-section is a series of its own and, without AR terms,
        // each forecast observation's variance is its own x'Vx + s^2: the
        // coefficient part and the innovation part, the fixed effects taken
        // as known.
        const double s = fromStored ? eq.estimates->statistics.GetStat(4) : fit.results.RegressionSE();
        standardErrors->assign(static_cast<size_t>(count), NA);
        for (int t = 0; t < count; ++t) {
            if (!forecastSample.IsIncluded(t) || IsMissing(values[static_cast<size_t>(t)]) || IsMissing(s)) continue;
            double quadratic = 0;
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j)
                    quadratic += fit.columns[static_cast<size_t>(i) + 1][static_cast<size_t>(t)] * covariance(i, j) *
                                 fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
            (*standardErrors)[static_cast<size_t>(t)] = std::sqrt(s * s + quadratic);
        }
    }
    return true;
}

bool PanelHandler::IterativeForecast(const PanelFit& fit, bool formula, const std::vector<double>& coefficients,
                                     const std::vector<double>& effects, const sample& forecastSample,
                                     bool insertActuals, bool dynamic, bool ignoreAr, std::vector<double>& values,
                                     std::vector<double>& u, std::vector<std::vector<double>>& regressors) {
    if (ErrorPending()) return false;
    const int count = page_->ObservationCount();
    const PanelArFilter filter = fit.ArFilter();
    const std::vector<PanelArFilter::Term> terms = filter.Terms();
    const size_t arCount = filter.ParameterCount();
    const size_t k = coefficients.size() - arCount;
    const double* theta = coefficients.data() + k;
    // actual: the dependent side; fitted: the structural part (the formula
    // or x'b) with the fixed effects.
    std::vector<double> actual, fitted;
    if (formula) {
        const bool wanted = !regressors.empty();
        regressors.clear();
        if (!FormulaSides(coefficients, actual, fitted, wanted ? &regressors : nullptr)) return false;
    } else {
        if (!regressors.empty()) regressors.assign(fit.columns.begin() + 1, fit.columns.end());
        actual = fit.columns[0];
        fitted.assign(static_cast<size_t>(count), 0.0);
        for (int t = 0; t < count; ++t) {
            double y = 0.0;
            for (size_t j = 0; j < k && !IsMissing(y); ++j) {
                const double x = fit.columns[j + 1][static_cast<size_t>(t)];
                y = IsMissing(x) ? NA : y + coefficients[j] * x;
            }
            fitted[static_cast<size_t>(t)] = y;
        }
    }
    actual.resize(static_cast<size_t>(count), NA);
    fitted.resize(static_cast<size_t>(count), NA);
    for (int t = 0; t < count; ++t) {
        const double e = effects[static_cast<size_t>(t)];
        double& f = fitted[static_cast<size_t>(t)];
        f = IsMissing(f) || IsMissing(e) ? NA : f + e;
    }

    std::vector<int> crossKeys, periodKeys;
    PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
    // u: the structural residuals, actual ones before a cross-section's
    // first forecast observation and, for a dynamic forecast, the
    // forecast's own from there on. Observations of a cross-section are
    // consecutive on the page, so lag l of t is t - l when that is in the
    // same cross-section.
    u.assign(static_cast<size_t>(count), NA);
    for (int t = 0; t < count; ++t) {
        const double a = actual[static_cast<size_t>(t)], f = fitted[static_cast<size_t>(t)];
        u[static_cast<size_t>(t)] = IsMissing(a) || IsMissing(f) ? NA : a - f;
    }
    values.assign(static_cast<size_t>(count), NA);
    for (int t = 0; t < count; ++t) {
        if (!forecastSample.IsIncluded(t)) {
            if (insertActuals) values[static_cast<size_t>(t)] = actual[static_cast<size_t>(t)];
            continue;
        }
        double y = fitted[static_cast<size_t>(t)];
        double ar = 0.0;
        for (size_t j = 0; j < terms.size() && !ignoreAr && !IsMissing(y); ++j) {
            const int s = t - terms[j].lag;
            const double lagged = s < 0 || crossKeys[static_cast<size_t>(s)] != crossKeys[static_cast<size_t>(t)]
                                      ? NA
                                      : u[static_cast<size_t>(s)];
            y = IsMissing(lagged) ? NA : y;
            if (!IsMissing(lagged)) ar += PanelArFilter::Coefficient(terms[j], theta) * lagged;
        }
        if (!IsMissing(y)) y += ar;
        values[static_cast<size_t>(t)] = y;
        // Later observations of a dynamic forecast read this one's forecast
        // residual (the innovation set to 0), not the actual one.
        if (dynamic && !ignoreAr) u[static_cast<size_t>(t)] = IsMissing(y) ? NA : ar;
    }
    return true;
}

bool PanelHandler::IterativeForecastErrors(const PanelFit& fit, const std::vector<double>& coefficients,
                                           const PackedSymMatrix& covariance, double s, const sample& forecastSample,
                                           bool dynamic, bool ignoreAr, const std::vector<double>& values,
                                           const std::vector<double>& u,
                                           const std::vector<std::vector<double>>& regressors,
                                           std::vector<double>& standardErrors) {
    if (ErrorPending()) return false;
    const int count = page_->ObservationCount();
    const PanelArFilter filter = fit.ArFilter();
    const std::vector<PanelArFilter::Term> terms = filter.Terms();
    const size_t arCount = filter.ParameterCount();
    const size_t k = coefficients.size() - arCount;
    const double* theta = coefficients.data() + k;
    if (regressors.size() != k || static_cast<size_t>(covariance.order) != k + arCount) {
        SetError(kErrorInternal);
        return false;
    }
    standardErrors.assign(static_cast<size_t>(count), NA);
    if (IsMissing(s)) return true;
    std::vector<int> crossKeys, periodKeys;
    PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
    auto lagOf = [&](int t, int lag) {
        const int from = t - lag;
        return from >= 0 && crossKeys[static_cast<size_t>(from)] == crossKeys[static_cast<size_t>(t)] ? from : -1;
    };
    // The AR polynomial phi(1..P) by lag, the SAR products expanded.
    int order = 0;
    for (const PanelArFilter::Term& term : terms) order = std::max(order, term.lag);
    std::vector<double> phi(static_cast<size_t>(order) + 1, 0.0);
    for (const PanelArFilter::Term& term : terms)
        phi[static_cast<size_t>(term.lag)] += PanelArFilter::Coefficient(term, theta);

    // The coefficient part c(t) = x'Vx, x the regressors filtered by the
    // AR terms with the lagged residuals in the AR coefficients' places.
    const size_t order2 = static_cast<size_t>(covariance.order);
    std::vector<double> c(static_cast<size_t>(count), NA), x(order2, 0.0);
    for (int t = 0; t < count; ++t) {
        if (!forecastSample.IsIncluded(t) || IsMissing(values[static_cast<size_t>(t)])) continue;
        bool present = true;
        for (size_t j = 0; j < k && present; ++j) {
            double value = regressors[j][static_cast<size_t>(t)];
            for (size_t i = 0; i < terms.size() && !ignoreAr && present; ++i) {
                const int from = lagOf(t, terms[i].lag);
                const double lagged = from < 0 ? NA : regressors[j][static_cast<size_t>(from)];
                present = !IsMissing(lagged);
                if (present) value -= PanelArFilter::Coefficient(terms[i], theta) * lagged;
            }
            present = present && !IsMissing(value);
            x[j] = value;
        }
        // An AR parameter's place: the lagged residuals of the terms that
        // hold it, each times the term's other factor.
        for (size_t i = 0; i < arCount && present; ++i) {
            x[k + i] = 0.0;
            for (size_t j = 0; j < terms.size() && present && !ignoreAr; ++j) {
                const double d = PanelArFilter::CoefficientDerivative(terms[j], theta, static_cast<int>(i));
                if (d == 0.0) continue;
                const int from = lagOf(t, terms[j].lag);
                const double lagged = from < 0 ? NA : u[static_cast<size_t>(from)];
                present = !IsMissing(lagged);
                if (present) x[k + i] += d * lagged;
            }
        }
        if (!present) continue;
        double quadratic = 0.0;
        for (size_t i = 0; i < order2; ++i)
            for (size_t j = 0; j < order2; ++j)
                quadratic += x[i] * covariance(static_cast<int>(i), static_cast<int>(j)) * x[j];
        c[static_cast<size_t>(t)] = quadratic;
    }

    // The innovation part: within each cross-section, with the horizon h
    // counted from its first forecast observation, psi(0) = 1 and psi(h) =
    // sum over i = 1..min(h, P) of psi(h - i) phi(i); the variance at
    // horizon h is the sum over j = 0..h of psi(j)^2 (c + s^2) at horizon
    // h - j. A static forecast (FIT) and FORECAST(S) stay at h = 0.
    std::vector<int> section;  // the forecast observations of the current cross-section
    std::vector<double> psi;
    auto finish = [&]() {
        psi.assign(section.size(), 0.0);
        for (size_t h = 0; h < section.size(); ++h) {
            psi[h] = h == 0 ? 1.0 : 0.0;
            for (size_t i = 1; h > 0 && i <= h && i < phi.size(); ++i) psi[h] += psi[h - i] * phi[i];
        }
        const bool recursive = dynamic && !ignoreAr;
        for (size_t h = 0; h < section.size(); ++h) {
            double variance = 0.0;
            bool present = true;
            for (size_t j = 0; j <= (recursive ? h : 0) && present; ++j) {
                const double part = c[static_cast<size_t>(section[h - j])];
                present = !IsMissing(part);
                variance += psi[j] * psi[j] * (part + s * s);
            }
            if (present) standardErrors[static_cast<size_t>(section[h])] = std::sqrt(variance);
        }
        section.clear();
    };
    for (int t = 0; t < count; ++t) {
        if (t > 0 && crossKeys[static_cast<size_t>(t)] != crossKeys[static_cast<size_t>(t) - 1]) finish();
        if (forecastSample.IsIncluded(t)) section.push_back(t);
    }
    finish();
    return true;
}

namespace {

// The values into the page's series of the name, made when absent.
void StoreForecastSeries(workfile& page, const std::string& name, const std::vector<double>& values) {
    if (ErrorPending()) return;
    if (auto* existing = dynamic_cast<series*>(page.FindObject(name.c_str(), 0, false))) {
        for (size_t t = 0; t < values.size(); ++t) existing->SetValue(static_cast<int>(t), values[t]);
        return;
    }
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return;
    for (size_t t = 0; t < values.size(); ++t) made->SetValue(static_cast<int>(t), values[t]);
    FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false);
}

}  // namespace

viewObject* ForecastPanelEquation(Equation& equation, int procedureCode, const std::string& words,
                                  const OptionList& options) {
    if (ErrorPending()) return nullptr;
    // The names and options as the single-equation forecast reads them: a
    // third name (the variance of an ARCH equation, which a panel equation
    // never is) is dropped by the form analysis there and here alike.
    ForecastOptions record;
    record.ReadCommand(procedureCode == kEquationProcFit, words, options);
    // Without a name, a command that may open its dialog asks for the
    // names and the sample; a batch command cannot.
    if (record.forecastName.empty() && CanShowDialog() && CanAskForecastOptions()) {
        record.AnalyseForm(equation);
        if (ErrorPending()) return nullptr;
        for (;;) {
            if (!AskForecastOptions(equation, record)) {
                SetError(kErrorSilent);
                return nullptr;
            }
            record.forecastName = TrimmedBlanks(UpperAscii(record.forecastName));
            record.seName = TrimmedBlanks(UpperAscii(record.seName));
            record.sampleText = TrimmedBlanks(record.sampleText);
            if (record.forecastName.empty()) SetError(kErrorForecastNameMissing);
            else if (record.sampleText.empty()) SetError(kErrorSampleNotSpecified);
            else break;
            ShowError();
        }
    }
    if (record.forecastName.empty() || record.sampleText.empty()) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "This panel equation view or procedure requires a", "");
        return nullptr;
    }
    const bool withErrors = !record.seName.empty();
    std::vector<double> values, standardErrors;
    {
        PanelHandler handler(equation);
        if (!handler.ComputeForecast(values, withErrors ? &standardErrors : nullptr, record.insertActuals != 0,
                                     record.dynamic != 0, record.structural != 0, &record.sampleText))
            return nullptr;
    }
    StoreForecastSeries(*page, UpperAscii(record.forecastName), values);
    if (withErrors) StoreForecastSeries(*page, UpperAscii(record.seName), standardErrors);
    return nullptr;
}

bool ComputePanelEquationResiduals(Equation& equation, std::vector<double>& residuals) {
    PanelHandler handler(equation);
    return handler.ComputeResiduals(residuals);
}
