// The forecast evaluation table: error measures of a forecast against the
// actual values over the forecast sample.
#include <cmath>
#include <memory>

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
    // Sums over the observations where both values are present.
    double n = 0, sse = 0, sae = 0, sape = 0, sa = 0, sf = 0, saa = 0, sff = 0, saf = 0;
    for (size_t t = 0; t < mask.size() && t < actual.size() && t < forecast.size(); ++t) {
        const double a = actual[t], f = forecast[t];
        if (!mask[t] || IsMissing(a) || IsMissing(f)) continue;
        const double e = a - f;
        n += 1;
        sse += e * e;
        sae += std::fabs(e);
        // A zero actual has no percentage error: its term is left out of the
        // sum but not of the count.
        if (a != 0) sape += std::fabs(e / a);
        sa += a;
        sf += f;
        saa += a * a;
        sff += f * f;
        saf += a * f;
    }
    if (n == 0 || sse == 0) return nullptr;
    const double mse = sse / n;
    const double meanA = sa / n, meanF = sf / n;
    // Moments with divisor n; a variance that rounding makes negative is 0.
    const double varA = std::max(0.0, saa / n - meanA * meanA);
    const double varF = std::max(0.0, sff / n - meanF * meanF);
    const double sdA = std::sqrt(varA), sdF = std::sqrt(varF);
    const double cov = saf / n - meanA * meanF;

    auto table = std::make_unique<DenseTable>(2, 16, 110, 0);
    table->SetColumnWidth(0, 280);
    int row = 0;
    auto line = [&](const std::string& text) { table->SetTextChars(0, row++, text.c_str()); };
    // The errors in nine characters; the proportions, which sum to one, in
    // six decimals, so that one that is zero but for rounding reads 0.000000
    // rather than a truncated exponent.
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
        value("     Bias Proportion        ", (meanA - meanF) * (meanA - meanF) / mse, 9.6);
        value("     Variance Proportion ", (sdF - sdA) * (sdF - sdA) / mse, 9.6);
        value("     Covariance Proportion ", 2 * (sdA * sdF - cov) / mse, 9.6);
    }
    table->SetRowRule(row++);
    // The labels start on one column, indented by their own blanks.
    table->SetJustification(0, 0, 0, row, kCellJustifyLeft, 1);
    table->SetJustification(1, 0, 1, row, 0, 2);
    table->HideRowsFrom(row);
    return table.release();
}
