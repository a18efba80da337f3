// The Chow and factor breakpoint tests: reading the breakpoints (through the
// dialog when the text is missing or invalid), the linear route from one
// unrestricted fit in which the varying regressors get a coefficient per
// regime, its White-covariance variant, the route that re-estimates the
// whole equation on each regime, and the test's table.

#include "estimation/equation/diagnostics/breakpoint_tests.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/breakpoint_dialog_records.h"
#include "estimation/equation/diagnostics/breakpoint_regimes.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr uint32_t kFlagNumber = 2;
// Fifty dates make at most 51 regimes.
constexpr int kMaxBreakpoints = 50;
// log(2 pi), about 1.8379, the constant of the Gaussian log likelihood.
const double kLog2Pi = std::log(2.0) + std::log(3.14159265358979323846);

// The Chow dialog shows the varying regressors' edit where they may vary.
bool CanAskChow(const BreakpointSpec& spec) {
    // Tested before AskChow, so that a dialog that does not exist is passed over and not run.
    return spec.varyingAllowed ? HasDialog("EQ_TEST_CHOW_VARY") : HasDialog("EQ_TEST_CHOW_CONST");
}

int AskChow(BreakpointSpec& spec) {
    ChowDialogRecord record(spec);
    return spec.varyingAllowed ? RunDialog("EQ_TEST_CHOW_VARY", record) : RunDialog("EQ_TEST_CHOW_CONST", record);
}

// The three statistics, the regimes and the texts the table shows.
struct ChowResult {
    // NA means not computed, and ChowTable leaves such a row out. Each route fills in only the
    // statistics it can form.
    double f = NA, lr = NA, w = NA;
    // k and n describe the restricted equation and are set by TestChowBreakpoint before a route
    // runs, since the routes use them. The route sets m and unrestricted, from which the table
    // derives its degrees of freedom.
    int m = 0, k = 0, n = 0, unrestricted = 0;
    std::string breakpointText;   // normalised dates
    std::string factorNames;
    std::vector<std::string> factorLabels;
    std::string varyingText;
    bool linear = false;
};

// The groups of the estimation rows by their factor values, in key order
// (numbers by value, texts of alpha series by their bytes, missing values
// last): each row's group, a label ("SEX = 1, RACE = 2") and a sample
// condition ("SEX =1 AND RACE =2", a text in double quotes) per group.
bool GroupByFactors(const std::vector<std::string>& factors, const std::vector<int>& rows,
                    std::vector<int>& groupOfRow, std::vector<std::string>& labels,
                    std::vector<std::string>& conditions) {
    // Runs in three passes: collect one key per row, number the distinct keys in map order, then
    // look each row up again. SEX values 2, 1, NA, 1 give the groups 1, 0, 2, 0.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::vector<series*> columns;
    for (const std::string& name : factors) {
        nobject* object = page ? page->FindObject(name.c_str(), 0, false) : nullptr;
        series* s = dynamic_cast<series*>(object);
        if (!s || (s->GetTypeCode() != kTypeSeries && s->GetTypeCode() != kTypeAlpha)) {
            // An unknown name and an object that is no series get different errors. Without a page
            // every name counts as unknown.
            if (!object) SetErrorWithChars(kErrorNotDefined, name.c_str(), "");
            else SetErrorWithChars(kErrorNotAvailableYet, "A factor that is not a series", "");
            return false;
        }
        columns.push_back(s);
    }
    // One key part per factor: a number, or (0, text) for an alpha series;
    // a missing value or an empty text is (HUGE_VAL, "").
    using Key = std::vector<std::pair<double, std::string>>;
    std::map<Key, int> keys;
    std::vector<Key> rowKeys(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (series* s : columns) {
            if (s->IsTextValued()) {
                const std::string text = s->GetText(rows[r]).c_str();
                rowKeys[r].emplace_back(text.empty() ? HUGE_VAL : 0.0, text);
                continue;
            }
            const double x = s->Value(rows[r]);
            // Only whole numbers are accepted, because the label and the condition print the value
            // as an integer: 1.5 would be written as 1 and select other rows.
            if (!IsMissing(x) && x != std::floor(x)) {
                SetError(kErrorExpandNonInteger);
                return false;
            }
            // NA sorts last, as its own value.
            rowKeys[r].emplace_back(IsMissing(x) ? HUGE_VAL : x, std::string());
        }
        // Repeated keys leave the first entry in place. Only combinations that occur in the rows
        // become groups, so two factors with 2 and 3 values may give fewer than 6.
        keys.emplace(rowKeys[r], 0);
    }
    int index = 0;
    labels.clear();
    conditions.clear();
    // The map iterates in ascending key order, which fixes the regime numbers, the order of the
    // labels and that of the conditions together.
    for (auto& [key, group] : keys) {
        group = index++;
        std::string label, condition;
        for (size_t j = 0; j < factors.size(); ++j) {
            const bool text = columns[j]->IsTextValued();
            const bool missing = key[j].first == HUGE_VAL;
            const std::string value = text ? key[j].second
                                           : missing ? std::string("NA")
                                                     : std::to_string(static_cast<long long>(key[j].first));
            label += (j ? ", " : "") + factors[j] + " = " + (text && missing ? std::string("NA") : value);
            condition += (j ? " AND " : "") + factors[j] + " =" + (text ? "\"" + value + "\"" : value);
        }
        labels.push_back(label);
        conditions.push_back(condition);
    }
    groupOfRow.assign(rows.size(), 0);
    // Each row's key was inserted above, so the lookup finds it and adds nothing.
    for (size_t r = 0; r < rows.size(); ++r) groupOfRow[r] = keys[rowKeys[r]];
    return true;
}

// The included observations of the estimation sample (factor groups of an
// equation that is re-estimated by regime).
std::vector<int> EstimationSampleRows(const Equation& eq) {
    // Takes each included observation, even one the estimation dropped for a missing value,
    // whereas the linear route groups only rows with a residual. The loop stops at the first
    // error, and the caller checks for it.
    std::vector<int> rows;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return rows;
    sample range(page, eq.estimates->sampleText.c_str());
    for (int t = 0; t < static_cast<int>(range.count) && !ErrorPending(); ++t)
        if (range.IsIncluded(t)) rows.push_back(t);
    return rows;
}

// Also the guard for later code that reads eq.estimates without testing it. Two-stage least
// squares passes here, though TestChowBreakpoint turns it away earlier, because
// ReadChowBreakpoints serves other callers too.
bool CheckChowMethod(const Equation& eq) {
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    if (eq.coarseMethod != kMethodLS && eq.coarseMethod != kMethodTSLS && eq.coarseMethod != kMethodStepwise) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    return true;
}

}  // namespace

// The estimation sample's first and last included observations.
bool EquationSampleBounds(const Equation& eq, int& first, int& last) {
    // Requires eq.estimates to exist, which CheckChowMethod establishes.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    sample range(page, eq.estimates->sampleText.c_str());
    if (ErrorPending()) return false;
    // -1 marks that nothing has been found yet. last is overwritten at each included observation
    // and so ends on the final one, even when the sample has gaps.
    first = -1;
    for (int t = 0; t < static_cast<int>(range.count); ++t)
        if (range.IsIncluded(t)) {
            if (first < 0) first = t;
            last = t;
        }
    if (first < 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

// Completes and checks the breakpoint text, through the dialog where one
// may open, and parses dates into ascending observations. A cancelled
// dialog leaves the text empty.
bool ReadChowBreakpoints(Equation& eq, BreakpointSpec& spec, std::vector<int>& breakpoints, bool mayAsk) {
    // Returns true in two cases the caller must tell apart: with a breakpoint text to work on, and
    // with an empty text after a cancelled dialog.
    if (ErrorPending()) return false;
    if (!CheckChowMethod(eq)) return false;
    // Asks again until the text is valid or the user cancels. When no dialog may open the loop is
    // skipped even for an invalid text: a missing date is refused below, and an unknown varying
    // regressor by MarkVaryingRegressors.
    while (!BreakpointSpecIsValid(spec) && (mayAsk || CanShowDialog()) && CanAskChow(spec)) {
        // Checked in each round, before the texts go into the dialog, whose fields have a limited
        // length.
        if (static_cast<int>(spec.breakpoints.size()) >= BreakpointSpec::kBreakpointChars ||
            static_cast<int>(spec.varying.size()) >= BreakpointSpec::kVaryingChars) {
            SetError(kErrorSpecificationTooLongForDialog);
            return false;
        }
        const int answer = AskChow(spec);
        if (answer < 0 || ErrorPending()) return false;
        if (answer == kDialogCancel) {
            // The emptied text is the signal for cancelling. It is no error, so the result is true
            // and nothing is reported.
            spec.breakpoints.clear();
            return true;
        }
        if (!BreakpointSpecIsValid(spec)) ShowBreakpointMessage("Invalid Specification");
    }
    spec.breakpoints = TrimmedBlanks(spec.breakpoints);
    breakpoints.clear();
    // Without a date and with nobody to ask (a program), the test has
    // nothing to run: said, not left as an empty view.
    if (spec.breakpoints.empty() && spec.parseDates && !((mayAsk || CanShowDialog()) && CanAskChow(spec))) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    // Factor tests leave here: their text holds series names, which GroupByFactors resolves later.
    if (spec.breakpoints.empty() || !spec.parseDates) return true;
    int first = 0, last = 0;
    if (!EquationSampleBounds(eq, first, last)) return false;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    sample range(page, -1, nullptr);
    std::vector<std::string> words = SplitLabelWords(spec.breakpoints);
    // Words past the fiftieth are not read.
    if (words.size() > kMaxBreakpoints) words.resize(kMaxBreakpoints);
    for (const std::string& word : words) {
        vstring token(word.c_str());
        const long long obs = range.ParseObsToken(token, 0, false);
        if (ErrorPending()) return false;
        // A breakpoint is the first observation of a new regime. One at the sample's first
        // observation would leave nothing before it and is refused, while one at the last is
        // accepted and starts a regime of a single observation.
        if (obs <= first || obs > last) {
            SetErrorWithChars(kErrorOutsideEquationSample, word.c_str(), "");
            return false;
        }
        // An equal observation goes before the one in the list, so that a
        // repeated date stays in the list (and leaves an empty regime).
        breakpoints.insert(std::lower_bound(breakpoints.begin(), breakpoints.end(), static_cast<int>(obs)),
                           static_cast<int>(obs));
    }
    // The text is rebuilt from the sorted observations, so the title lists the dates in ascending
    // order and in the page's own format, however they were typed.
    spec.breakpoints.clear();
    for (int obs : breakpoints) spec.breakpoints += PageObsLabel(obs) + " ";
    return true;
}

namespace {

// The Gaussian log likelihood at its maximum. With n = 100 and ssr = 100 it is -50 * (1 + 1.8379 +
// 0), about -141.9. Both callers make sure that ssr is positive, as the logarithm needs.
double UnrestrictedLogLikelihood(int n, double ssr) { return -n / 2.0 * (1 + kLog2Pi + std::log(ssr / n)); }

// The linear routes: one fit of the unrestricted model.
bool ChowTestLinear(Equation& eq, bool chow, bool white, bool mayAsk, BreakpointSpec& spec, ChowResult& result) {
    // The order matters: the breakpoints come first because the dialog may change the varying
    // list, then the data with its labels, and only then the marks on those labels.
    std::vector<int> breakpoints;
    if (!ReadChowBreakpoints(eq, spec, breakpoints, mayAsk)) return false;
    // After a cancelled dialog the result stays unfilled; TestChowBreakpoint sees the empty text
    // and shows no table.
    if (spec.breakpoints.empty()) return true;
    BreakData data;
    if (!ReadBreakData(eq, data)) return false;
    if (!MarkVaryingRegressors(spec.varying, data)) return false;
    std::vector<int> regimeOfRow(data.rows.size(), 0);
    int m = 0;
    if (chow) {
        m = static_cast<int>(breakpoints.size()) + 1;
        // Counts the breakpoints at or before the row, so a breakpoint belongs to the regime it
        // opens. With breakpoints 10 and 20, row 9 is in regime 0, row 10 in regime 1 and row 20
        // in regime 2.
        for (size_t r = 0; r < data.rows.size(); ++r)
            regimeOfRow[r] = static_cast<int>(std::upper_bound(breakpoints.begin(), breakpoints.end(), data.rows[r]) -
                                              breakpoints.begin());
    } else {
        result.factorNames = UpperAscii(spec.breakpoints);
        std::vector<std::string> conditions;
        if (!GroupByFactors(SplitLabelWords(result.factorNames), data.rows, regimeOfRow, result.factorLabels,
                            conditions))
            return false;
        // As many regimes as distinct factor combinations among the rows. A factor that is
        // constant over the sample gives 1 and is refused below.
        m = static_cast<int>(result.factorLabels.size());
    }
    if (m < 2) {
        SetError(kErrorInvalidBreakpoints);
        return false;
    }
    // A date given twice, or breakpoints around rows that all fell out for
    // missing values, leave a regime without observations: its
    // coefficients would count among the restrictions without being
    // estimable, so the breakpoints are refused as invalid.
    std::vector<int> regimeRows(static_cast<size_t>(m), 0);
    for (int regime : regimeOfRow) ++regimeRows[static_cast<size_t>(regime)];
    if (std::find(regimeRows.begin(), regimeRows.end(), 0) != regimeRows.end()) {
        SetError(kErrorInvalidBreakpoints);
        return false;
    }
    UnrestrictedFit fit;
    if (!FitUnrestricted(data, regimeOfRow, m, fit)) return false;
    const SummaryStatList& stats = eq.estimates->statistics;
    // Sum of squares and log likelihood of the equation as estimated, the restricted model. Either
    // can be missing, and then the statistics built on it stay NA.
    const double ssrR = stats.GetStat(6), logLR = stats.GetStat(8);
    const int z = data.VaryingCount();
    result.m = m;
    result.unrestricted = fit.coefficientCount;
    // Only the varying coefficients are restricted, once for each regime after the first. This
    // equals the m z + p unrestricted coefficients less the z + p restricted ones, which is how
    // ChowTable arrives at the same number.
    const int q = z * (m - 1);
    if (!IsMissing(ssrR)) {
        // With n = 100, 6 unrestricted coefficients, q = 3 and sums of squares of 120 and 100, F
        // is 94 * 20 / 300, about 6.27, and the ordinary Wald statistic q F is 18.8.
        result.f = (result.n - fit.coefficientCount) * (ssrR - fit.ssr) / (q * fit.ssr);
        // White's covariance changes only the Wald statistic; F and the likelihood ratio still
        // come from the sums of squares. Without it, option N on the equation leaves the Wald row
        // out.
        if (white) result.w = WhiteRegimeWald(data, regimeOfRow, m, fit);
        else result.w = EquationHasOption(eq, "N") ? NA : q * result.f;
        if (ErrorPending()) return false;
    }
    // A perfect unrestricted fit has no finite log likelihood, so the ratio stays NA.
    if (!IsMissing(logLR) && fit.ssr > 0) result.lr = 2 * (UnrestrictedLogLikelihood(result.n, fit.ssr) - logLR);
    result.breakpointText = spec.breakpoints;
    result.varyingText = UpperAscii(TrimmedBlanks(spec.varying));
    return true;
}

// The regime route: the whole equation re-estimated on each regime.
bool ChowTestByRegimes(Equation& eq, bool chow, bool mayAsk, BreakpointSpec& spec, ChowResult& result) {
    // Every coefficient may differ between regimes here, so there is no varying list. The regimes
    // exist only as sample texts, and each is estimated in turn below.
    std::vector<int> breakpoints;
    if (!ReadChowBreakpoints(eq, spec, breakpoints, mayAsk)) return false;
    if (spec.breakpoints.empty()) return true;
    SampleRuns runs;
    if (!ReadSampleRuns(eq.sampleText, runs)) return false;
    if (runs.runs.empty()) {
        SetError(kErrorInvalidBreakpoints);
        return false;
    }
    std::vector<std::string> regimeSamples;
    if (chow) {
        // A date given twice leaves a regime without observations.
        if (std::adjacent_find(breakpoints.begin(), breakpoints.end()) != breakpoints.end()) {
            SetError(kErrorInvalidBreakpoints);
            return false;
        }
        // Each breakpoint must lie inside one of the sample's date pairs, because a regime's
        // sample text starts there. The condition plays no part, as the runs do not reflect it.
        for (int obs : breakpoints)
            if (!BreakpointInRuns(runs, obs)) {
                SetError(kErrorBreakpointOutsideSample);
                return false;
            }
        // Each regime ends one observation before the next begins. A sample of 0 to 99 with
        // breakpoints 40 and 70 gives 0 to 39, 40 to 69 and 70 to 99; the last regime has no
        // breakpoint after it and is added behind the loop.
        int start = runs.runs.front().first;
        for (int obs : breakpoints) {
            regimeSamples.push_back(RegimeSampleText(runs, start, obs - 1, ""));
            start = obs;
        }
        regimeSamples.push_back(RegimeSampleText(runs, start, runs.runs.back().second, ""));
    } else {
        result.factorNames = UpperAscii(spec.breakpoints);
        std::vector<int> groupOfRow;
        std::vector<std::string> conditions;
        const std::vector<int> rows = EstimationSampleRows(eq);
        if (ErrorPending()) return false;
        if (!GroupByFactors(SplitLabelWords(result.factorNames), rows, groupOfRow, result.factorLabels, conditions))
            return false;
        // Factor regimes span the whole sample and differ only in their condition, which is ANDed
        // to the sample's own.
        for (const std::string& condition : conditions)
            regimeSamples.push_back(RegimeSampleText(runs, runs.runs.front().first, runs.runs.back().second, condition));
    }
    const int m = static_cast<int>(regimeSamples.size());
    if (m < 2) {
        SetError(kErrorInvalidBreakpoints);
        return false;
    }
    const int k = result.k, n = result.n;
    const bool robust = EquationHasOption(eq, "H");
    const EquationOptions options = RegimeOptions(eq);
    // All k coefficients are compared between neighbouring regimes: 3 regimes with 4 coefficients
    // give 8 restrictions.
    const int order = k * (m - 1);
    std::vector<double> d(static_cast<size_t>(order), 0), o(static_cast<size_t>(order) * order, 0);
    double ssrU = 0, observations = 0;
    {
        ResidSeriesGuard resid;
        SavedCoefficients saved;
        // Each regime starts from the equation's coefficients. The values found before are put
        // back on both ways out, on failure inside the loop and after the last regime.
        eq.UpdateCoefs(2, &saved);
        for (int j = 0; j < m; ++j) {
            RegimeFit fit;
            if (!EstimateRegime(eq, options, regimeSamples[static_cast<size_t>(j)], fit)) {
                Equation::RestoreCoefs(saved);
                return false;
            }
            // Divides the regime's own error variance out of its covariance. The Wald statistic
            // below applies one variance pooled over all regimes instead, ssrU / (n - k m).
            double a = 1 / (fit.s * fit.s);
            if (robust) a = static_cast<double>(n) / (n - m * k) * (fit.n - fit.k) / fit.n;
            // Column d of D is b_d - b_(d+1); block (d, d) of O gains the
            // covariances of both regimes of the difference and block
            // (d, d - 1) minus that of the regime they share.
            auto addBlock = [&](int row, int column, double sign) {
                for (int p = 0; p < k; ++p)
                    for (int r = 0; r < k; ++r)
                        o[static_cast<size_t>(row * k + p) * order + column * k + r] +=
                            sign * a * fit.covariance[static_cast<size_t>(p) * k + r];
            };
            for (int p = 0; p < k && p < static_cast<int>(fit.b.size()); ++p) {
                // A middle regime takes part in two differences. With m = 3, regime 1 is
                // subtracted in the first and added in the second, and its covariance likewise
                // enters both diagonal blocks and, with a minus sign, the two blocks between them.
                if (j < m - 1) d[static_cast<size_t>(j * k + p)] += fit.b[static_cast<size_t>(p)];
                if (j > 0) d[static_cast<size_t>((j - 1) * k + p)] -= fit.b[static_cast<size_t>(p)];
            }
            if (j < m - 1) addBlock(j, j, 1);
            if (j > 0) addBlock(j - 1, j - 1, 1);
            if (j > 0 && j < m - 1) {
                addBlock(j, j - 1, -1);
                addBlock(j - 1, j, -1);
            }
            // The regimes together form the unrestricted model, so their sums of squares add up to
            // its own. For a weighted equation this needs the common scale RegimeOptions supplies.
            ssrU += fit.ssr;
            observations += fit.n;
        }
        Equation::RestoreCoefs(saved);
    }
    // The restricted and unrestricted sums of squares are comparable only over the same
    // observations. A row lost or counted twice in the split would distort every statistic, so a
    // differing total is an error.
    if (observations != n) {
        SetError(kErrorRegimeObservationsDiffer);
        return false;
    }
    result.m = m;
    result.unrestricted = m * k;
    const SummaryStatList& stats = eq.estimates->statistics;
    const double ssrR = stats.GetStat(6), logLR = stats.GetStat(8);
    if (!EquationHasOption(eq, "N")) {
        const double form = QuadraticFormOfInverse(o, d, order);
        const double g = robust ? static_cast<double>(n - k * m) / n : (n - k * m) / ssrU;
        // A singular covariance of the differences loses only the Wald row; F and the likelihood
        // ratio do not need it.
        result.w = IsMissing(form) ? NA : form * g;
    }
    // The same formula as in the linear route, with k (m - 1) restrictions, since here all
    // coefficients vary.
    if (!IsMissing(ssrR)) result.f = (n - m * k) * (ssrR - ssrU) / ((m * k - k) * ssrU);
    if (!IsMissing(logLR) && ssrU > 0) result.lr = 2 * (UnrestrictedLogLikelihood(n, ssrU) - logLR);
    result.breakpointText = spec.breakpoints;
    return true;
}

// Returns a table the caller owns, or null when an error is pending.
DenseTable* ChowTable(const Equation& eq, bool chow, const ChowResult& result, const std::string& allRegressors) {
    auto table = std::make_unique<DenseTable>(5, 100, 110, 0);
    const int widths[] = {150, 72, 32, 150, 72};
    for (int c = 0; c < 5; ++c) table->SetColumnWidth(c, widths[c]);
    int row = 0;
    const std::string title = chow ? "Chow Breakpoint Test: " + result.breakpointText
                                   : "Factor Breakpoint Test: " + result.factorNames;
    table->SetTextCharsAndFlags(0, row++, title.c_str(), 0);
    table->SetTextCharsAndFlags(0, row++, "Null Hypothesis: No breaks at specified breakpoints", 0);
    if (result.linear) {
        // Compares whole texts, not sets of names: the same regressors listed in another order are
        // printed by name.
        const bool all = UpperAscii(TrimmedBlanks(result.varyingText)) == UpperAscii(TrimmedBlanks(allRegressors));
        table->WriteWrappedText(row, vstring(("Varying regressors: " +
                                              (all ? std::string("All equation variables") : result.varyingText))
                                                 .c_str()));
        ++row;
    }
    ++row;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::string sampleText = eq.sampleText;
    if (page) {
        // Built only to print the sample in the page's format. If the text cannot be read, the
        // stored wording is shown instead.
        sample range(page, eq.sampleText.empty() ? "@ALL" : eq.sampleText.c_str());
        if (!ErrorPending()) sampleText = range.FormatText(true, nullptr, true).c_str();
        // Keeps a failure to format the sample from discarding the finished table at the end.
        ClearError();
    }
    table->SetTextCharsAndFlags(0, row++, ("Equation Sample: " + sampleText).c_str(), 0);
    table->SetRowRule(row++);
    // With 100 observations, 3 restricted and 6 unrestricted coefficients, the rows read F(3,94)
    // and Chi-Square(3).
    const int q = result.unrestricted - result.k, df2 = result.n - result.unrestricted;
    auto statisticRow = [&](const char* label, double value, const std::string& probabilityLabel, double probability) {
        // Returns before row moves on, so a missing statistic leaves no gap in the table.
        if (IsMissing(value)) return;
        table->SetTextCharsAndFlags(0, row, label, 0);
        table->SetNumberSpecAndFlags(1, row, value, -9, kFlagNumber);
        table->SetTextCharsAndFlags(3, row, probabilityLabel.c_str(), 0);
        table->SetNumberSpecAndFlags(4, row, probability, 6.4, kFlagNumber);
        ++row;
    };
    // A second degrees-of-freedom value of 0 selects the chi-square distribution.
    auto chi = [&](double s) { return BreakStatisticProbability(s, q, 0); };
    statisticRow("F-statistic", result.f, "Prob. F(" + std::to_string(q) + "," + std::to_string(df2) + ")",
                 BreakStatisticProbability(result.f, q, df2));
    const std::string chiLabel = "Prob. Chi-Square(" + std::to_string(q) + ")";
    statisticRow("Log likelihood ratio", result.lr, chiLabel, chi(result.lr));
    statisticRow("Wald Statistic ", result.w, chiLabel, chi(result.w));
    table->SetRowRule(row++);
    if (BreakHasMaNote(eq)) {
        table->WriteWrappedText(row, vstring("WARNING: the MA backcasts differ for the original and test equation. "
                                             "Under the null hypothesis, the impact of this difference vanishes "
                                             "asymptotically."));
        ++row;
    }
    if (!chow) {
        // row is not advanced, so the heading shares its line with the first factor label in the
        // next column.
        table->SetTextCharsAndFlags(0, row, "Factor values:", 0);
        for (const std::string& label : result.factorLabels) table->SetTextCharsAndFlags(1, row++, label.c_str(), 0);
        table->SetRowRule(row++);
    }
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    // The unique pointer frees the table on the error return above; only here does ownership pass
    // to the caller.
    return table.release();
}

}  // namespace

double BreakStatisticProbability(double statistic, int df1, int df2) {
    // A statistic of exactly 0 says there is no break at all: its row is
    // shown with probability 1 rather than left out.
    if (IsMissing(statistic) || statistic < 0) return NA;
    if (statistic == 0) return 1.0;
    // The larger the statistic, the smaller the result. A df2 that is not positive falls through
    // to the chi-square, so ChowTable can use one function for all its rows.
    return df2 > 0 ? FDistProb(statistic, df1, df2) : ChiSquareProb(statistic, df1);
}

const int kQuandtTrimmings[kQuandtTrimmingCount] = {50, 49, 48, 47, 45, 40, 35, 30, 25, 20, 15, 10, 5};

// Checks names only; the dates are judged later, when they are parsed. An empty varying list
// passes here and is refused by MarkVaryingRegressors.
bool BreakpointSpecIsValid(const BreakpointSpec& spec) {
    if (TrimmedBlanks(spec.breakpoints).empty()) return false;
    // The blanks at both ends make the search match whole words, so that X is not found inside X1
    // or LX.
    const std::string all = " " + UpperAscii(spec.allRegressors) + " ";
    for (const std::string& word : SplitLabelWords(UpperAscii(spec.varying)))
        if (all.find(" " + word + " ") == std::string::npos) return false;
    return true;
}

// Null stands for both a pending error and a cancelled dialog; the caller tells them apart by the
// pending error.
DenseTable* TestChowBreakpoint(Equation& eq, const std::string& specification, const OptionList& options, bool chow,
                               bool fromMenu) {
    if (ErrorPending()) return nullptr;
    // Option F turns the command into the forecast test, before any of the checks below, which
    // concern the breakpoint test alone. For a factor test the option is not looked at.
    if (chow && options.Has("F")) return TestChowForecast(eq, specification, fromMenu);
    if (eq.IsPanel()) {
        SetError(kErrorNotForPanelEquations);
        return nullptr;
    }
    const int method = eq.coarseMethod;
    if (method == kMethodTSLS || method == kMethodCensored || method == kMethodOrdered || method == kMethodCount ||
        method == kMethodBinary || method == kMethodQuantile) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    // From here on eq.estimates is known to exist, so its statistics can be read.
    if (!CheckChowMethod(eq)) return nullptr;
    ChowResult result;
    const SummaryStatList& stats = eq.estimates->statistics;
    result.k = static_cast<int>(stats.GetStat(15));
    result.n = static_cast<int>(stats.GetStat(16));
    result.linear = IsLinearListEquation(eq);
    const std::string allRegressors = AllRegressorText(eq);
    BreakpointSpec spec;
    spec.parseDates = chow ? 1 : 0;
    spec.allRegressors = allRegressors;
    // Without an "@" every regressor varies, the classic Chow test.
    spec.varying = allRegressors;
    // In "1980 1990 @ C X" the dates are "1980 1990" and the varying regressors "C X". An "@" with
    // nothing after it leaves an empty list, which is not replaced by the default.
    const size_t at = specification.find('@');
    spec.breakpoints = TrimmedBlanks(at == std::string::npos ? specification : specification.substr(0, at));
    if (at != std::string::npos) {
        // The regime route re-estimates the whole equation and cannot hold single coefficients
        // constant, so any list after "@" is refused.
        if (!result.linear) {
            SetError(kErrorNonVaryingNotAllowed);
            return nullptr;
        }
        spec.varying = TrimmedBlanks(specification.substr(at + 1));
    }
    bool ok = false;
    if (result.linear) {
        // Selects the dialog that has the field for varying regressors.
        spec.varyingAllowed = true;
        // White's covariance is asked for by the command (CHOW(H)) or was
        // the equation's own.
        ok = ChowTestLinear(eq, chow, options.Has("H") || EquationHasOption(eq, "H"), fromMenu, spec, result);
    } else {
        ok = ChowTestByRegimes(eq, chow, fromMenu, spec, result);
    }
    if (!ok || ErrorPending()) return nullptr;
    if (spec.breakpoints.empty()) return nullptr;  // cancelled
    return ChowTable(eq, chow, result, allRegressors);
}

// One entry point for menu and command. Null means an error, a cancelled dialog or a view code not
// handled here.
viewObject* RunBreakpointTest(Equation& eq, int viewCode, const OptionList& options, const std::string& arguments,
                              bool fromMenu) {
    switch (viewCode) {
        case kEquationViewChowForecast:
            // The menu's forecast test is that test; the typed words choose
            // by their option "F".
            if (fromMenu) return TestChowForecast(eq, arguments, true);
            return TestChowBreakpoint(eq, arguments, options, true, fromMenu);
        case kEquationViewChowBreakpoint:
            return TestChowBreakpoint(eq, arguments, options, true, fromMenu);
        // The same function with chow false: the words are read as factor names and not as dates.
        case kEquationViewFactorBreakpoint: return TestChowBreakpoint(eq, arguments, options, false, fromMenu);
        case kEquationViewQuandtAndrews: return TestQuandtAndrews(eq, arguments, options, fromMenu);
        default: return nullptr;
    }
}
