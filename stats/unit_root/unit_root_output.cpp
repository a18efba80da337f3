// Output tables of the unit-root tests.
#include "stats/unit_root/unit_root_output.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// Flag bit that UnderlineRow adds to the alignment bits of a cell. It is combined with them by OR,
// so it must not share a bit with kCellRight or kCellCentred.
constexpr uint32_t kUnderlined = 16;

void Text(Table& table, int column, int row, const std::string& text, uint32_t flags = kCellLeft) {
    table.SetTextCharsAndFlags(column, row, text.c_str(), flags);
}

void Number(Table& table, int column, int row, double value, double spec, uint32_t flags) {
    table.SetNumberSpecAndFlags(column, row, value, spec, flags);
}

// A range test, so the three spectral methods must stay consecutive in their enumeration, with OLS
// first and GLS-detrended last. WriteHeader depends on the same order when it picks a name by the
// distance from kLrvSpectralOls.
bool IsSpectralAr(int method) { return method >= kLrvSpectralOls && method <= kLrvSpectralGlsDetrended; }

std::string DifferenceText(const std::string& name, int d) {
    if (d == 0) return name;
    if (d == 1) return "D(" + name + ")";
    return "D(" + name + "," + std::to_string(d) + ")";
}

// Fills three rows from row on, whatever the test: null hypothesis, deterministic terms, and the
// lag or bandwidth line. It reads lag, maxLag and bandwidth from the record, where the run stores
// the values it has chosen, so it belongs after a successful run.
void WriteHeader(const UnitRootTest& test, Table& table, int& row) {
    const std::string N = UnitRootSeriesText(test);
    // The KPSS null is the reverse of the others: a large statistic there speaks against
    // stationarity, not against a unit root.
    Text(table, 0, row++, "Null Hypothesis: " + N + (test.testType == kUrootKpss ? " is stationary" : " has a unit root"));
    std::string exogenous = "None";
    // The terms accumulate: 2 passes the first two tests and gives "Constant, Linear Trend", while
    // 0 leaves "None".
    if (test.exogenous >= 1) exogenous = "Constant";
    if (test.exogenous >= 2) exogenous += ", Linear Trend";
    if (test.exogenous >= 3) exogenous += ", Quadratic Trend";
    Text(table, 0, row++, "Exogenous: " + exogenous);
    std::string line;
    if (test.testType == kUrootAdf || test.testType == kUrootDfGls) {
        line = "Lag Length: " + std::to_string(test.lag);
        line += test.criterion > 0 ? " (Automatic based on " + CriterionName(test.criterion) + ", MAXLAG=" +
                                         std::to_string(test.maxLag) + ")"
                                   : " (Fixed)";
    } else if (IsSpectralAr(test.spectralMethod)) {
        // Indexed from 0 by the distance from kLrvSpectralOls; the IsSpectralAr test on this
        // branch keeps the index within the three names.
        static const char* const kNames[] = {"OLS", "OLS-detrended", "GLS-detrended"};
        const std::string name = kNames[test.spectralMethod - kLrvSpectralOls];
        // For the spectral estimators the bandwidth field holds the autoregressive lag order as a
        // double, hence the cast: 3.0 is printed as 3.
        line = "Lag length: " + std::to_string(static_cast<int>(test.bandwidth)) + " (";
        line += test.bandwidthMethod != 0 ? "Spectral " + name + " AR based on " + CriterionName(test.criterion) +
                                                ", MAXLAG=" + std::to_string(test.maxLag) + ")"
                                          : "Fixed Spectral " + name + " AR)";
    } else {
        char number[32];
        // The format pads to nine characters, and the padding is then cut so that the number sits
        // directly after the label. A bandwidth of 12.3456 becomes "     12.3" and then "12.3".
        std::snprintf(number, sizeof number, "%9.3g", test.bandwidth);
        std::string text(number);
        text.erase(0, text.find_first_not_of(' '));
        static const char* const kMethods[] = {"Fixed", "Andrews", "Newey-West"};
        // A method outside 0 to 2 is shown as "Fixed" instead of reading past the three names.
        const int method = test.bandwidthMethod >= 0 && test.bandwidthMethod <= 2 ? test.bandwidthMethod : 0;
        line = "Bandwidth: " + text + " (" + kMethods[method] + " using " + KernelName(test.spectralMethod) + ")";
    }
    Text(table, 0, row++, line);
}

// Leaves a blank row even when there is no long-run variance to show. The uncorrected variance has
// its own test, so a caller can drop that line by setting residualVariance to NA, as the ERS and
// Ng-Perron tables do. The column is that of the statistics in the calling table.
void WriteVarianceRows(const UnitRootTest& test, Table& table, int& row, int column) {
    ++row;
    if (IsNA(test.longRunVariance)) return;
    table.SetRowRule(row++);
    if (!IsNA(test.residualVariance)) {
        Text(table, 0, row, "Residual variance (no correction)");
        Number(table, column, row++, test.residualVariance, -9, kCellRight);
    }
    Text(table, 0, row, "HAC corrected variance (" + KernelName(test.spectralMethod) + ")");
    Number(table, column, row++, test.longRunVariance, -9, kCellRight);
    table.SetRowRule(row++);
}

// Writes into three rows without moving the caller's position: the caller puts the critical values
// beside the labels in the same rows and then advances by 3.
void WriteLevels(Table& table, int row, int column, const char* const levels[3]) {
    for (int i = 0; i < 3; ++i) Text(table, column, row + i, levels[i], kCellCentred);
}

// The order matches the critical value arrays, where index 0 is 1%, 1 is 5% and 2 is 10%.
const char* const kLevels[3] = {"1% level", "5% level", "10% level"};

// Reads the justification back from each filled cell and passes it on with the underline bit, so
// the row must be filled first; an empty cell gets the underline alone. Nothing happens when the
// table is not a DenseTable.
void UnderlineRow(Table& table, int row, int lastColumn) {
    auto* dense = dynamic_cast<DenseTable*>(&table);
    if (!dense) return;
    for (int c = 0; c <= lastColumn; ++c) {
        cell* view = table.GetCell(c, row);
        const uint32_t flags = view && !view->IsEmpty() ? (view->GetJustification() & (kCellRight | kCellCentred)) : 0;
        table.SetCellFlags(c, row, flags | kUnderlined);
    }
}

// The standard estimation output of a test equation from row on.
void WriteEquationOutput(const UnitRootEquation& eq, workfile& page, const std::vector<unsigned char>& sampleMask,
                         Table& table, int& row) {
    // The fit, eq.y, eq.rows and eq.labels must come from the same estimation: labels run parallel
    // to the coefficients, y and rows to the residuals. At least one row is required, because
    // front() and back() are read below.
    const LeastSquaresFit& fit = eq.fit;
    const int T = fit.observations, k = fit.regressors;
    Text(table, 0, row++, "Dependent Variable: " + eq.dependent);
    Text(table, 0, row++, "Method: Least Squares");
    table.SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    int first = -1, last = -1;
    for (size_t t = 0; t < sampleMask.size(); ++t)
        if (sampleMask[t]) {
            if (first < 0) first = static_cast<int>(t);
            last = static_cast<int>(t);
        }
    // The sample counts as adjusted when the rows used differ from the full span of the mask. With
    // a mask over 0 to 99 and two rows lost to lags, front() is 2 and the first test holds. The
    // size test finds gaps inside the span: 99 rows between 0 and 99 are not 100.
    const bool adjusted = eq.rows.front() != first || eq.rows.back() != last ||
                          static_cast<int>(eq.rows.size()) != last - first + 1;
    const std::string span = page.FormatObsLabel(eq.rows.front()) + " " + page.FormatObsLabel(eq.rows.back());
    Text(table, 0, row++, (adjusted ? "Sample (adjusted): " : "Sample: ") + span);
    Text(table, 0, row++, "Included observations: " + std::to_string(T) + (adjusted ? " after adjustments" : ""));
    table.SetRowRule(row++);
    Text(table, 0, row, "Variable", kCellCentred);
    Text(table, 1, row, "Coefficient", kCellRight);
    Text(table, 2, row, "Std. Error", kCellRight);
    Text(table, 3, row, "t-Statistic", kCellRight);
    Text(table, 4, row++, "Prob.  ", kCellRight);
    table.SetRowRule(row++);
    for (int i = 0; i < k; ++i) {
        const double b = fit.coefficients[static_cast<size_t>(i)];
        const double se = std::sqrt(fit.Variance(i));
        Text(table, 0, row, eq.labels[static_cast<size_t>(i)], kCellCentred);
        Number(table, 1, row, b, -9, kCellRight);
        Number(table, 2, row, se, -9, kCellRight);
        // A standard error of zero, or one that is not a number, fails the comparison, so the
        // ratio and its probability are shown as NA instead of being divided out.
        Number(table, 3, row, se > 0 ? b / se : NA, -9, kCellRight);
        Number(table, 4, row++, se > 0 ? TDistProb(b / se, T - k) : NA, 6.4, kCellRight);
    }
    table.SetRowRule(row++);
    double mean = 0;
    for (double v : eq.y) mean += v;
    mean /= T;
    double tss = 0;
    for (double v : eq.y) tss += (v - mean) * (v - mean);
    double dw = 0;
    // Squared changes between neighbouring residuals over the sum of squares. Residuals 1, -1, 1
    // give (4 + 4) / 3 = 2.67. Neighbours are taken by position in the list, so a gap in the
    // sample is bridged.
    for (size_t t = 1; t < fit.residuals.size(); ++t)
        dw += (fit.residuals[t] - fit.residuals[t - 1]) * (fit.residuals[t] - fit.residuals[t - 1]);
    dw /= fit.ssr;
    bool hasConstant = false;
    // The constant is recognised by its label "C", the text the ADF, Phillips-Perron and KPSS
    // equations give it. The DF-GLS equation has none, so its table shows no F-statistic and its
    // R-squared can be negative.
    for (const std::string& label : eq.labels) hasConstant = hasConstant || label == "C";
    // A regression on the constant alone explains nothing, whatever the
    // rounding of the two sums says.
    const double r2 = hasConstant && k == 1 ? 0.0 : 1 - fit.ssr / tss;
    // Charges for the regressors used: with R-squared 0.2, T = 101 and k = 3 this is 1 - 0.8 * 100
    // / 98 = 0.184. For the constant alone it stays 0.
    const double adjR2 = 1 - (1 - r2) * (T - 1) / (T - k);
    const double se = std::sqrt(fit.ssr / (T - k));
    // Gaussian log likelihood at the variance ssr / T, without a degrees-of-freedom correction.
    // The three information criteria below build on it and are stated per observation.
    const double logL = -T / 2.0 * (1 + std::log(2 * 3.14159265358979323846) + std::log(fit.ssr / T));
    const bool showF = hasConstant && k > 1;
    // Tests the k - 1 regressors other than the constant. With R-squared 0.2, T = 101 and k = 3 it
    // is (0.2 / 2) / (0.8 / 98) = 12.25.
    const double F = showF ? (r2 / (k - 1)) / ((1 - r2) / (T - k)) : NA;
    // The two lists are printed side by side by index. The last two entries on the left are the
    // F-statistic and its probability, and the last on the right is Durbin-Watson; the loop relies
    // on these positions.
    const struct {
        const char* label;
        double value;
    } left[] = {{"R-squared", r2},       {"Adjusted R-squared", adjR2}, {"S.E. of regression", se},
                {"Sum squared resid", fit.ssr}, {"Log likelihood", logL}, {"F-statistic", F},
                {"Prob(F-statistic)", showF ? FDistProb(F, k - 1, T - k) : NA}},
      right[] = {{"Mean dependent var", mean},
                 {"S.D. dependent var", std::sqrt(tss / (T - 1))},
                 {"Akaike info criterion", -2 * logL / T + 2.0 * k / T},
                 {"Schwarz criterion", -2 * logL / T + k * std::log(static_cast<double>(T)) / T},
                 {"Hannan-Quinn criter.", -2 * logL / T + 2.0 * k * std::log(std::log(static_cast<double>(T))) / T},
                 {"Durbin-Watson stat", dw}};
    for (int i = 0; i < 7; ++i) {
        // Without an F-statistic the loop ends before index 5, which would also lose the
        // Durbin-Watson value on the right; the block after the loop prints it on a row of its
        // own.
        if (i == 5 && !showF) break;
        Text(table, 0, row, left[i].label);
        Number(table, 1, row, left[i].value, i == 6 ? 9.6 : -9, kCellRight);
        if (i < 6) {
            Text(table, 2, row, std::string("    ") + right[i].label);
            Number(table, 4, row, right[i].value, -9, kCellRight);
        }
        ++row;
    }
    if (!showF) {
        Text(table, 2, row, std::string("    ") + right[5].label);
        Number(table, 4, row++, right[5].value, -9, kCellRight);
    }
    table.SetRowRule(row++);
}

// Allocates more rows than the output is expected to need: with 30 extra rows and 2 regressors
// there are 72. The callers cut the surplus with HideRowsFrom once the last row is known.
std::unique_ptr<ActiveDenseTable> RegressionTable(int extraRows, int k) {
    auto table = std::make_unique<ActiveDenseTable>(5, k + 40 + extraRows, 110, 0);
    const int widths[5] = {190, 100, 110, 110, 90};
    for (int c = 0; c < 5; ++c) table->SetColumnWidth(c, widths[c]);
    return table;
}

// Serves both tests, which keep the t-type statistic in statistics[0] and its p-value in
// statistics[2]. The table stays in a unique_ptr until the end, so an error on the way frees it;
// release() then hands it to the caller.
Table* AdfPpOutput(UnitRootTest& test, workfile& page) {
    const bool adf = test.testType == kUrootAdf;
    const std::string P = adf ? "Augmented Dickey-Fuller " : "Phillips-Perron ";
    auto table = RegressionTable(100, test.equation.fit.regressors);
    // Creating the table can itself leave an error pending, so this is checked before anything is
    // written.
    if (ErrorPending()) return nullptr;
    table->SetTitle(vstring((P + "Unit Root Test on " + UnitRootSeriesText(test)).c_str()));
    int row = 0;
    WriteHeader(test, *table, row);
    table->SetRowRule(row++);
    Text(*table, 3, row, adf ? "t-Statistic" : "Adj. t-Stat", kCellCentred);
    Text(*table, 4, row++, "  Prob.*", kCellCentred);
    table->SetRowRule(row++);
    Text(*table, 0, row, P + "test statistic");
    Number(*table, 3, row, test.statistics[0], -9, kCellCentred);
    Number(*table, 4, row, test.statistics[2], 9.4, kCellCentred);
    UnderlineRow(*table, row++, 4);
    Text(*table, 0, row, "Test critical values:");
    WriteLevels(*table, row, 1, kLevels);
    for (int i = 0; i < 3; ++i) Number(*table, 3, row + i, test.criticalValues[i], -9, kCellCentred);
    row += 3;
    table->SetRowRule(row++);
    std::string note = "*MacKinnon (1996) one-sided p-values";
    if (test.integratedSeries > 1) note += " for " + std::to_string(test.integratedSeries) + " unit root I(1) series";
    Text(*table, 0, row++, note + ".");
    // Zero means that the tables covered the sample size and there is nothing to warn about.
    if (test.warningSampleSize) {
        const std::string warning = "Warning: Probabilities and critical values calculated for " +
                                    std::to_string(test.warningSampleSize) +
                                    " observations and may not be accurate for a sample size of " +
                                    std::to_string(test.observations);
        table->WriteWrappedText(row, vstring(warning.c_str()));
        // Two rows are set aside for the wrapped warning.
        row += 2;
    }
    // Only Phillips-Perron corrects its statistic with a long-run variance; the ADF run computes
    // none.
    if (!adf) WriteVarianceRows(test, *table, row, 4);
    row += 2;
    Text(*table, 0, row++, P + "Test Equation");
    WriteEquationOutput(test.equation, page, test.inSample, *table, row);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

// The statistic has critical values but no p-value, so there is one numeric column, the last. The
// variance rows show both parts of the correction: the plain residual variance and the long-run
// variance that divides the statistic.
Table* KpssOutput(UnitRootTest& test, workfile& page) {
    auto table = RegressionTable(30, test.equation.fit.regressors);
    if (ErrorPending()) return nullptr;
    table->SetTitle(vstring(("KPSS Unit Root Test on " + UnitRootSeriesText(test)).c_str()));
    int row = 0;
    WriteHeader(test, *table, row);
    table->SetRowRule(row++);
    Text(*table, 4, row++, "LM-Stat.", kCellCentred);
    table->SetRowRule(row++);
    Text(*table, 0, row, "Kwiatkowski-Phillips-Schmidt-Shin test statistic");
    Number(*table, 4, row, test.statistics[0], -9, kCellCentred);
    UnderlineRow(*table, row++, 4);
    Text(*table, 0, row, "Asymptotic critical values*:");
    WriteLevels(*table, row, 2, kLevels);
    for (int i = 0; i < 3; ++i) Number(*table, 4, row + i, test.criticalValues[i], -9, kCellCentred);
    row += 3;
    table->SetRowRule(row++);
    Text(*table, 0, row++, "*Kwiatkowski-Phillips-Schmidt-Shin (1992, Table 1) ");
    WriteVarianceRows(test, *table, row, 4);
    row += 2;
    Text(*table, 0, row++, "KPSS Test Equation");
    WriteEquationOutput(test.equation, page, test.inSample, *table, row);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Shows statistics[0] with critical values only, as the run computes no p-value. The equation
// below is the one on the detrended series, without deterministic terms.
Table* DfGlsOutput(UnitRootTest& test, workfile& page) {
    auto table = RegressionTable(20, test.equation.fit.regressors);
    if (ErrorPending()) return nullptr;
    table->SetTitle(vstring(("DF-GLS Unit Root Test on " + UnitRootSeriesText(test)).c_str()));
    int row = 0;
    WriteHeader(test, *table, row);
    table->SetRowRule(row++);
    Text(*table, 4, row++, "t-Statistic", kCellCentred);
    table->SetRowRule(row++);
    Text(*table, 0, row, "Elliott-Rothenberg-Stock DF-GLS test statistic");
    Number(*table, 4, row, test.statistics[0], -9, kCellCentred);
    UnderlineRow(*table, row++, 4);
    Text(*table, 0, row, "Test critical values:");
    WriteLevels(*table, row, 1, kLevels);
    for (int i = 0; i < 3; ++i) Number(*table, 4, row + i, test.criticalValues[i], -9, kCellCentred);
    row += 3;
    table->SetRowRule(row++);
    // The footnote follows the source RunDfGls used: the MacKinnon routine for a constant alone,
    // the interpolated table otherwise.
    Text(*table, 0, row++, test.exogenous == 1 ? "*MacKinnon (1996)" : "*Elliott-Rothenberg-Stock (1996, Table 1)");
    if (test.warningSampleSize) {
        Text(*table, 0, row++,
             "Warning: Test critical values calculated for " + std::to_string(test.warningSampleSize) + " observations");
        Text(*table, 0, row++,
             "                 and may not be accurate for a sample size of " + std::to_string(test.observations));
    }
    row += 2;
    Text(*table, 0, row++, "DF-GLS Test Equation on GLS Detrended Residuals");
    WriteEquationOutput(test.equation, page, test.inSample, *table, row);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

// The sample lines of the tests that show no equation.
void WriteSampleLines(const UnitRootTest& test, workfile& page, Table& table, int& row) {
    table.SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    const int first = test.First(), last = test.Last();
    // An empty sample has no first observation to label, so only the date line is written.
    if (first < 0) return;
    Text(table, 0, row++, "Sample: " + page.FormatObsLabel(first) + " " + page.FormatObsLabel(last));
    Text(table, 0, row++, "Included observations: " + std::to_string(test.observations));
}

// This test keeps its statistic in statistics[1] and its critical values in criticalValuesAlt, not
// in the slots the ADF table reads.
Table* ErsOutput(UnitRootTest& test, workfile& page) {
    auto table = std::make_unique<ActiveDenseTable>(5, 20, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 160);
    table->SetTitle(vstring(("ERS Point-Optimal Unit Root Test on " + UnitRootSeriesText(test)).c_str()));
    int row = 0;
    WriteHeader(test, *table, row);
    WriteSampleLines(test, page, *table, row);
    table->SetRowRule(row++);
    Text(*table, 4, row++, "P-Statistic", kCellCentred);
    table->SetRowRule(row++);
    Text(*table, 0, row, "Elliott-Rothenberg-Stock test statistic");
    Number(*table, 4, row, test.statistics[1], -9, kCellCentred);
    UnderlineRow(*table, row++, 4);
    Text(*table, 0, row, "Test critical values:");
    WriteLevels(*table, row, 1, kLevels);
    for (int i = 0; i < 3; ++i) Number(*table, 4, row + i, test.criticalValuesAlt[i], -9, kCellCentred);
    row += 3;
    table->SetRowRule(row++);
    Text(*table, 0, row++, "*Elliott-Rothenberg-Stock (1996, Table 1) ");
    if (test.warningSampleSize) {
        Text(*table, 0, row++,
             "Warning: Test critical values calculated for " + std::to_string(test.warningSampleSize) + " observations");
        Text(*table, 0, row++,
             "                 and may not be accurate for a sample size of " + std::to_string(test.observations));
    }
    // Removes the line of the uncorrected variance from the rows below. This changes the record,
    // which is why the function takes it by non-const reference.
    test.residualVariance = NA;
    WriteVarianceRows(test, *table, row, 4);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* NgPerronOutput(UnitRootTest& test, workfile& page) {
    auto table = std::make_unique<ActiveDenseTable>(6, 20, 90, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 230);
    table->SetColumnWidth(1, 40);
    table->SetTitle(vstring(("Ng-Perron Modified Unit Root Tests on " + UnitRootSeriesText(test)).c_str()));
    int row = 0;
    WriteHeader(test, *table, row);
    WriteSampleLines(test, page, *table, row);
    table->SetRowRule(row++);
    const char* const names[4] = {"   MZa", "   MZt", "   MSB", "   MPT"};
    for (int c = 0; c < 4; ++c) Text(*table, 2 + c, row, names[c], kCellRight);
    ++row;
    table->SetRowRule(row++);
    Text(*table, 0, row, "Ng-Perron test statistics");
    // Must follow the order of the names above. RunNgPerron stores MZa in statistics[1] and MPT in
    // statistics[0], so the first and last entries look swapped but are not.
    const double values[4] = {test.statistics[1], test.mzt, test.msb, test.statistics[0]};
    for (int c = 0; c < 4; ++c) Number(*table, 2 + c, row, values[c], -8, kCellRight);
    UnderlineRow(*table, row++, 5);
    Text(*table, 0, row, "Asymptotic critical values*:");
    const char* const levels[3] = {"1%", "5%", "10%"};
    WriteLevels(*table, row, 1, levels);
    // The same order once more, indexed by statistic first and by level second; MZa has its values
    // in criticalValuesAlt and MPT in criticalValues.
    const double* criticals[4] = {test.criticalValuesAlt, test.mztCritical, test.msbCritical, test.criticalValues};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c) Number(*table, 2 + c, row + i, criticals[c][i], -8, kCellRight);
    row += 3;
    table->SetRowRule(row++);
    Text(*table, 0, row++, "*Ng-Perron (2001, Table 1) ");
    test.residualVariance = NA;
    WriteVarianceRows(test, *table, row, 5);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

}  // namespace

std::string UnitRootSeriesText(const UnitRootTest& test) { return DifferenceText(test.seriesName, test.differences); }

// Runs after UnitRootTest::Run has filled the record: the branch for the test type lays out
// header, statistic, critical values and, where the test has one, its equation. An error pending
// on entry or raised while writing gives null, so a partly filled table does not reach the caller.
Table* MakeUnitRootTable(UnitRootTest& test, workfile& page) {
    if (ErrorPending()) return nullptr;
    switch (test.testType) {
        case kUrootAdf:
        case kUrootPp: return AdfPpOutput(test, page);
        case kUrootKpss: return KpssOutput(test, page);
        case kUrootDfGls: return DfGlsOutput(test, page);
        case kUrootErs: return ErsOutput(test, page);
        case kUrootNgPerron: return NgPerronOutput(test, page);
        default: SetErrorWithChars(kErrorInternal, "Unknown unit root test type", ""); return nullptr;
    }
}

// The eight positions are fixed and start as NA, so a reader can rely on the index whatever the
// test. Positions 4 and 5 are filled for Ng-Perron only.
std::vector<double> UnitRootSavedValues(const UnitRootTest& test) {
    std::vector<double> v(8, NA);
    v[0] = test.observations;
    const bool lagTest = test.testType == kUrootAdf || test.testType == kUrootDfGls;
    // A fractional bandwidth is cut to its whole part, 4.7 to 4. A lag or bandwidth still at -1
    // fails the next test and stays NA.
    const double lagOrBand = lagTest ? test.lag : std::trunc(test.bandwidth);
    if (lagOrBand >= 0) v[1] = lagOrBand;
    if (test.testType == kUrootNgPerron) {
        v[2] = test.statistics[1];
        v[3] = test.mzt;
        v[4] = test.msb;
        v[5] = test.statistics[0];
    } else {
        v[2] = test.testType == kUrootErs ? test.statistics[1] : test.statistics[0];
        // Only the ADF and Phillips-Perron runs set this p-value; for KPSS, DF-GLS and ERS it is
        // still the NA that ClearResults put there.
        v[3] = test.statistics[2];
    }
    v[6] = test.longRunVariance;
    v[7] = test.maxLag >= 0 ? test.maxLag : NA;
    return v;
}
