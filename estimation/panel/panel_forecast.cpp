// Forecasts of panel equations: the fitted values of the estimates with the
// fixed effects of each observation's cross-section and period, into the
// series FORECAST and FIT name.
#include <cmath>
#include <map>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes_recent.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/equation.h"
#include "estimation/equation/equation_handler.h"
#include "estimation/equation/forecast_handler.h"
#include "estimation/panel/panel_forecast.h"
#include "estimation/panel/panel_handler.h"
#include "workfile/pages/workfile.h"

bool PanelHandler::ComputeForecast(std::vector<double>& values, std::vector<double>* standardErrors,
                                   bool insertActuals) {
    values.clear();
    PanelFit fit;
    if (!Fit(fit)) return false;
    if (fit.iterative) {
        SetErrorWithChars(kErrorNotAvailableYet, "Forecasting a panel equation with AR terms or a formula", "");
        return false;
    }
    // The coefficients of a differenced fit explain changes, not levels.
    if (fit.settings.IsDifferenced()) {
        SetError(kErrorForecastDifferencedPanel);
        return false;
    }
    if (standardErrors && fit.weighted) {
        SetErrorWithChars(kErrorNotAvailableYet, "Standard errors of weighted panel forecasts", "");
        return false;
    }
    // The effects of two-way fixed effects on unbalanced data are not the
    // group means the values below add.
    if (fit.settings.fixedBits == 3 && !fit.settings.balanced) {
        SetErrorWithChars(kErrorNotAvailableYet, "Forecasts of unbalanced two-way fixed effects equations", "");
        return false;
    }
    const int count = page_->ObservationCount();
    std::vector<int> crossKeys, periodKeys;
    PanelSampleStructure::PageKeys(*page_, crossKeys, periodKeys);
    // The group ordinals of the estimation by page key.
    std::map<int, int> crossOrdinal, periodOrdinal;
    for (int t : fit.rows) {
        crossOrdinal[crossKeys[static_cast<size_t>(t)]] = fit.structure->CrossSectionOf(t);
        periodOrdinal[periodKeys[static_cast<size_t>(t)]] = fit.structure->PeriodOf(t);
    }
    const PanelFitResults& results = fit.results;
    const int k = results.coefficients.length, crossCount = fit.structure->CrossSectionCount();
    sample forecastSample(page_, CurrentPageSampleText().c_str());
    if (ErrorPending()) return false;
    values.assign(static_cast<size_t>(count), NA);
    for (int t = 0; t < count; ++t) {
        if (!forecastSample.IsIncluded(t)) {
            // Outside the forecast sample the series keeps the actual values
            // of the dependent variable (F=A, the default), or NA with F=NA.
            if (insertActuals && !fit.columns.empty() && static_cast<size_t>(t) < fit.columns[0].size())
                values[static_cast<size_t>(t)] = fit.columns[0][static_cast<size_t>(t)];
            continue;
        }
        double y = 0;
        for (int j = 0; j < k && !IsMissing(y); ++j) {
            const double x = fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
            y = IsMissing(x) ? NA : y + results.coefficients[j] * x;
        }
        int place = 0;
        if (!IsMissing(y) && (fit.settings.fixedBits & 1)) {
            const auto found = crossOrdinal.find(crossKeys[static_cast<size_t>(t)]);
            y = found == crossOrdinal.end() || found->second >= results.effects.length ? NA
                                                                                      : y + results.effects[found->second];
            place = crossCount;
        }
        if (!IsMissing(y) && (fit.settings.fixedBits & 2)) {
            const auto found = periodOrdinal.find(periodKeys[static_cast<size_t>(t)]);
            y = found == periodOrdinal.end() || place + found->second >= results.effects.length
                    ? NA
                    : y + results.effects[place + found->second];
        }
        values[static_cast<size_t>(t)] = y;
    }
    if (standardErrors) {
        const double s = results.RegressionSE();
        standardErrors->assign(static_cast<size_t>(count), NA);
        for (int t = 0; t < count; ++t) {
            if (!forecastSample.IsIncluded(t) || IsMissing(values[static_cast<size_t>(t)]) || IsMissing(s)) continue;
            double quadratic = 0;
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j)
                    quadratic += fit.columns[static_cast<size_t>(i) + 1][static_cast<size_t>(t)] *
                                 results.covariance(i, j) * fit.columns[static_cast<size_t>(j) + 1][static_cast<size_t>(t)];
            (*standardErrors)[static_cast<size_t>(t)] = std::sqrt(s * s + quadratic);
        }
    }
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

viewObject* ForecastPanelEquation(Equation& equation, int /*procedureCode*/, const std::string& words,
                                  const OptionList& options) {
    if (ErrorPending()) return nullptr;
    const std::vector<std::string> names = SpecificationWords(words);
    if (names.empty()) {
        SetErrorWithChars(kErrorNotAvailableYet, "The forecast dialog of panel equations", "");
        return nullptr;
    }
    if (names.size() > 2) {
        SetErrorWithChars(kErrorNotAvailableYet, "Further outputs of panel forecasts", "");
        return nullptr;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "This panel equation view or procedure requires a", "");
        return nullptr;
    }
    std::vector<double> values, standardErrors;
    {
        PanelHandler handler(equation);
        // F=A or F=NA, read as the single-equation forecast reads it.
        ForecastOptions record;
        record.ReadCommand(false, words, options);
        if (!handler.ComputeForecast(values, names.size() > 1 ? &standardErrors : nullptr, record.insertActuals != 0))
            return nullptr;
    }
    StoreForecastSeries(*page, UpperAscii(names[0]), values);
    if (names.size() > 1) StoreForecastSeries(*page, UpperAscii(names[1]), standardErrors);
    return nullptr;
}

bool ComputePanelEquationResiduals(Equation& equation, std::vector<double>& residuals) {
    PanelHandler handler(equation);
    return handler.ComputeResiduals(residuals);
}
