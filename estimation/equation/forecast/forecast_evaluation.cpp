// The forecast evaluation table: error measures of a forecast against the
// actual values over the forecast sample.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "output/table/dense_table.h"

namespace {
constexpr uint32_t kFlagNumber = 2;
}  // namespace

DenseTable* MakeForecastEvaluation(const std::vector<double>& actual, const std::vector<double>& forecast,
                                   const std::vector<unsigned char>& mask, const std::string& forecastName,
                                   const std::string& actualName, const std::string& localSampleText,
                                   const std::string& forecastSampleText, bool samplesDiffer) {
    // The observations where both values are present.
    std::vector<double> a, f;
    for (size_t t = 0; t < mask.size() && t < actual.size() && t < forecast.size(); ++t) {
        if (!mask[t] || IsMissing(actual[t]) || IsMissing(forecast[t])) continue;
        a.push_back(actual[t]);
        f.push_back(forecast[t]);
    }
    const double n = static_cast<double>(a.size());
    double sse = 0, sae = 0, sape = 0, saa = 0, sff = 0, sa = 0, sf = 0, se = 0;
    for (size_t t = 0; t < a.size(); ++t) {
        const double e = a[t] - f[t];
        se += e;
        sse += e * e;
        sae += std::fabs(e);
        // A zero actual has no percentage error: its term is left out of the
        // sum but not of the count.
        if (a[t] != 0) sape += std::fabs(e / a[t]);
        sa += a[t];
        sf += f[t];
        saa += a[t] * a[t];
        sff += f[t] * f[t];
    }
    if (n == 0 || sse == 0) return nullptr;
    const double mse = sse / n;
    // The mean error from the errors themselves: the difference of the two
    // means would lose its digits when the forecast is close.
    const double meanA = sa / n, meanF = sf / n, meanE = se / n;
    // Moments about the means, with divisor n. The covariance proportion,
    // 2 (s_a s_f - cov(a, f)) / MSE, is the error's variance less the
    // squared difference of the standard deviations over MSE: the same in
    // exact arithmetic, but without the cancellation of raw moments that
    // turns a small error of a close forecast into a proportion of 1e+11.
    double varA = 0, varF = 0, varE = 0;
    for (size_t t = 0; t < a.size(); ++t) {
        const double da = a[t] - meanA, df = f[t] - meanF, de = (a[t] - f[t]) - meanE;
        varA += da * da;
        varF += df * df;
        varE += de * de;
    }
    varA /= n;
    varF /= n;
    varE /= n;
    const double sdA = std::sqrt(varA), sdF = std::sqrt(varF);

    auto table = std::make_unique<DenseTable>(2, 16, 100, 0);
    table->SetColumnWidth(0, 280);
    int row = 0;
    auto line = [&](const std::string& text) { table->SetTextChars(0, row++, text.c_str()); };
    // The error measures keep nine significant characters, so that a small
    // error shows its digits (1.01E-13, not 1.E-13); the proportions,
    // between 0 and 1, six decimals.
    auto value = [&](const char* label, double x, double spec = -9) {
        table->SetTextChars(0, row, label);
        table->SetNumberSpecAndFlags(1, row++, x, spec, kFlagNumber);
    };
    table->SetTitle(vstring("Forecast Evaluation"));
    line("Forecast: " + forecastName);
    line("Actual: " + actualName);
    line("Forecast sample: " + localSampleText);
    if (samplesDiffer) line("Adjusted sample: " + forecastSampleText);
    line("Included observations: " + std::to_string(static_cast<long long>(n)));
    table->SetRowRule(row++);
    value("Root Mean Squared Error", std::sqrt(mse));
    value("Mean Absolute Error     ", sae / n);
    value("Mean Absolute Percentage Error", 100 * sape / n);
    if (n > 1) {
        value("Theil Inequality Coefficient ", std::sqrt(mse) / (std::sqrt(sff / n) + std::sqrt(saa / n)));
        value("     Bias Proportion        ", meanE * meanE / mse, 9.6);
        value("     Variance Proportion ", (sdF - sdA) * (sdF - sdA) / mse, 9.6);
        value("     Covariance Proportion ", std::max(0.0, varE - (sdF - sdA) * (sdF - sdA)) / mse, 9.6);
    }
    table->SetRowRule(row++);
    // The labels start on one column, indented by their own blanks.
    table->SetJustification(0, 0, 0, row, kCellJustifyLeft, 1);
    table->SetJustification(1, 0, 1, row, 0, 2);
    table->HideRowsFrom(row);
    return table.release();
}
