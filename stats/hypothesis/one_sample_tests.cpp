// The one-sample tests of TESTSTAT and their table.
#include "stats/hypothesis/one_sample_tests.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/dense/dense_views.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"
#include "stats/hypothesis/hypothesis_dialog_records.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

// Starts from defaults, so a null list leaves every hypothesis unset. An option without a value,
// or whose value does not evaluate to a number, is skipped, and a repeated key keeps its last
// usable value. The text is stored rather than the number because ValueText later shows the
// expression as typed. A non-positive STD is dropped here, while a non-positive VAR is kept and
// left for Validate to reject.
void HypothesisTestOptions::Parse(const OptionList* options) {
    *this = HypothesisTestOptions();
    if (!options) return;
    for (int i = 0; i < options->count; ++i) {
        std::string key, value;
        bool hasValue = false;
        SplitOption(*options, i, &key, &value, &hasValue);
        if (!hasValue) continue;
        const double number = OptionNumber(value);
        if (IsMissing(number)) continue;
        const std::string text = value.substr(0, 256);
        if (key == "MEAN") mean = text;
        else if ((key == "STD" || key == "STDDEV") && number > 0) stdDev = text;
        else if (key == "VAR" || key == "VARIANCE") variance = text;
        else if (key == "MED" || key == "MEDIAN") median = text;
    }
}

// The number is evaluated from the stored text at each call, so clearing the text is enough to
// unset a hypothesis.
double HypothesisTestOptions::MeanValue() const { return OptionNumber(mean); }
double HypothesisTestOptions::StdDevValue() const { return OptionNumber(stdDev); }
double HypothesisTestOptions::VarianceValue() const { return OptionNumber(variance); }
double HypothesisTestOptions::MedianValue() const { return OptionNumber(median); }
bool HypothesisTestOptions::HasMean() const { return !IsMissing(MeanValue()); }
// Zero and negative values count as not given, since the value serves as the divisor of the
// z-statistic's standard error.
bool HypothesisTestOptions::HasStdDev() const {
    const double v = StdDevValue();
    return !IsMissing(v) && v > 0;
}
// Must be positive: the variance ratio divides by it.
bool HypothesisTestOptions::HasVariance() const {
    const double v = VarianceValue();
    return !IsMissing(v) && v > 0;
}
bool HypothesisTestOptions::HasMedian() const { return !IsMissing(MedianValue()); }

// Changes the record as well as checking it: a text that fails is cleared, so the dialog comes
// back with that field empty. Blank fields are accepted as hypotheses not asked for. The variance
// and median are checked even after an earlier failure, but the standard deviation only when the
// mean has passed.
bool HypothesisTestOptions::Validate() {
    bool valid = true;
    auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
    if (!HasAnyTest()) {
        ShowStatusText("Please select a statistic");
        valid = false;
    }
    if (!blank(mean) && IsMissing(MeanValue())) {
        mean.clear();
        ShowStatusText("Invalid input for mean hypothesis");
        valid = false;
    } else if (!blank(stdDev) && !HasStdDev()) {
        stdDev.clear();
        ShowStatusText("Positive value required for standard deviation");
        valid = false;
    }
    if (!blank(variance) && !HasVariance()) {
        variance.clear();
        ShowStatusText("Invalid input for variance hypothesis");
        valid = false;
    }
    if (!blank(median) && IsMissing(MedianValue())) {
        median.clear();
        ShowStatusText("Invalid input for median hypothesis");
        valid = false;
    }
    return valid;
}

namespace {

constexpr uint32_t kRight = kCellJustifyRight;

std::string Sig9(double value) {
    vstring text(FormatNumberText(value, -9, 0));
    text.Trim();
    return text.c_str();
}

// The value, and the expression that gave it when it was not a number.
std::string ValueText(const std::string& typed, double value) {
    // Typing 6 gives "6"; typing 2*3 gives "6 (2*3)".
    std::string text = Sig9(value);
    if (!IsPlainNumber(typed)) text += " (" + UpperOutsideQuotes(typed) + ")";
    return text;
}

void Text(DenseTable& table, int column, int row, const std::string& text, uint32_t flags = 0) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}

// Column 1 stays empty in the result rows; the category summary of the median block uses it for
// its counts.
void Headings(DenseTable& table, int row) {
    Text(table, 0, row, "Method", kCellUnderline);
    Text(table, 2, row, "Value", kCellUnderline | kRight);
    Text(table, 3, row, "Probability", kCellUnderline | kRight);
}

void ResultRow(DenseTable& table, int row, const char* method, double value, double probability) {
    Text(table, 0, row, method);
    table.SetNumberSpecAndFlags(2, row, value, -9, kRight);
    table.SetNumberSpecAndFlags(3, row, probability, 9.4, kRight);
}

// Both rank sums are held as positive magnitudes, while sumA adds signed scores. positive +
// negative is the number of observations that differ from the hypothesized median, which can be
// less than the sample size.
struct MedianCounts {
    int positive = 0, negative = 0;
    double positiveRanks = 0, negativeRanks = 0, sumA = 0, sumA2 = 0, ties = 0;
};

// Signed ranks of |x - m0| over the observations that differ from m0.
bool MedianRanks(const std::vector<double>& x, double m0, int n, MedianCounts& out) {
    std::vector<double> deviations;
    // Observations equal to m0 carry no sign and are left out before ranking. With x = 1, 2, 4, 7
    // and m0 = 2 the deviations are -1, 2, 5 with ranks 1, 2, 3, giving one negative with rank sum
    // 1 and two positives with rank sum 5.
    for (double v : x)
        if (v - m0 != 0) deviations.push_back(v - m0);
    // The pending error makes the view drop its table. It also guarantees the caller at least one
    // deviation, so its divisions by the number of signs never meet zero.
    if (deviations.empty()) {
        SetErrorWithChars(kErrorInsufficientObservations, nullptr, "that differ from median");
        return false;
    }
    const int size = static_cast<int>(deviations.size());
    std::vector<double> absolute(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) absolute[i] = std::fabs(deviations[i]);
    KeyIndex index;
    RealVector ranks;
    if (!index.Init(size, 0) || !index.AddNumericKey(absolute.data(), false, kTieOrderObservation)) return false;
    if (!ranks.Allocate(size)) return false;
    ranks.length = size;
    // Equal distances share the mean of their ranks: deviations -1 and 1 at the bottom both get
    // 1.5.
    if (!index.AssignRanks(ranks, kRankTieAverage, nullptr)) return false;
    out.ties = index.TieCorrection(nullptr);
    for (int i = 0; i < size; ++i) {
        const double r = deviations[i] < 0 ? -ranks[i] : ranks[i];
        // The signed rank is mapped into the open interval (0, 1) around 0.5, and cannot reach an
        // end because |r| is at most n. n counts the observations equal to m0 too. With n = 4,
        // rank 3 gives the quantile of 0.8 and rank -1 that of 0.4, a negative score.
        const double a = NormalQuantile(0.5 * r / (n + 1.0) + 0.5);
        out.sumA += a;
        out.sumA2 += a * a;
        // r is negative here, so subtracting it adds its magnitude.
        if (r < 0) {
            ++out.negative;
            out.negativeRanks -= r;
        } else {
            ++out.positive;
            out.positiveRanks += r;
        }
    }
    return true;
}

// Returns the next free row. When the ranks cannot be formed, nothing is written and the row comes
// back unchanged, so the caller must look at the pending error.
int WriteMedianBlock(DenseTable& table, int row, const HypothesisTestOptions& record, const std::vector<double>& x,
                     double sampleMedian) {
    const double m0 = record.MedianValue();
    const int n = static_cast<int>(x.size());
    MedianCounts c;
    if (!MedianRanks(x, m0, n, c)) return row;
    const int m = c.positive + c.negative;
    const double md = m;
    const int bigger = std::max(c.positive, c.negative);
    const int half = m / 2;
    // Twice the chance of a count of at least bigger among m fair signs. With m = 10 and bigger =
    // 8 that is 2 * 56 / 1024 = 0.109375. An even split would double to more than 1, so it is set
    // to 1.
    const double exact = half < bigger ? 2 * (1 - BinomialCdf(bigger - 1, m, 0.5)) : 1.0;
    double zSign = NA, zWilcoxon = NA, zScores = NA;
    // Share of positive signs against one half, less a continuity correction of half an
    // observation. For 8 positives of 10 it is 0.3 - 0.05 = 0.25 over sqrt(0.025), a z of about
    // 1.58.
    const double pSign = ZStatProbability(std::fabs(c.positive / md - 0.5) - 0.5 / md, std::sqrt(0.25 / md), &zSign,
                                          kTwoSidedProbability);
    // Either rank sum would do: together they make m(m + 1) / 2, so both lie equally far from mu.
    // For m = 3 and sums 1 and 5, mu is 3 and the distance 2, or 1.5 after the continuity
    // correction.
    const double w = std::min(c.positiveRanks, c.negativeRanks);
    const double mu = md * (md + 1) / 4;
    const double pWilcoxon = ZStatProbability(std::fabs(w - mu) - 0.5,
                                              std::sqrt(md * (md + 1) * (2 * md + 1) / 24 - c.ties / 48), &zWilcoxon,
                                              kTwoSidedProbability);
    // The signed sum goes in without an absolute value, so this z keeps the direction of the
    // departure.
    const double pScores = ZStatProbability(c.sumA, std::sqrt(c.sumA2), &zScores, kTwoSidedProbability);
    // An error from forming the statistics does not cost the block, whose z values start as NA. A
    // break stays pending, and the view then discards the table.
    if (ErrorPending()) ClearErrorExceptBreak();

    Text(table, 0, row++, "Test of Hypothesis:  Median = " + ValueText(record.median, m0));
    table.SetRowRule(row++);
    Text(table, 0, row++, "Sample Median = " + Sig9(sampleMedian));
    ++row;
    Headings(table, row++);
    Text(table, 0, row, "Sign (exact binomial)");
    // The value shown for the exact test is the larger sign count, not a z.
    table.SetNumberSpecAndFlags(2, row, bigger, 11.0, kRight);
    table.SetNumberSpecAndFlags(3, row++, exact, 9.4, kRight);
    ResultRow(table, row++, "Sign (normal approximation)", zSign, pSign);
    ResultRow(table, row++, "Wilcoxon signed rank", zWilcoxon, pWilcoxon);
    ResultRow(table, row++, "van der Waerden (normal scores)", zScores, pScores);
    ++row;
    Text(table, 0, row++, "Median Test Summary");
    table.SetRowRule(row++);
    Text(table, 0, row, "Category");
    Text(table, 1, row, "Count", kRight);
    Text(table, 2, row++, "Mean Rank", kRight);
    table.SetRowRule(row++);
    const std::string plain = Sig9(m0);
    Text(table, 0, row, "Obs > " + plain);
    table.SetNumberSpecAndFlags(1, row, c.positive, 11.0, kRight);
    // A side without observations has no mean rank; NA avoids dividing by zero.
    table.SetNumberSpecAndFlags(2, row++, c.positive ? c.positiveRanks / c.positive : NA, -11, kRight);
    Text(table, 0, row, "Obs < " + plain);
    table.SetNumberSpecAndFlags(1, row, c.negative, 11.0, kRight);
    table.SetNumberSpecAndFlags(2, row++, c.negative ? c.negativeRanks / c.negative : NA, -11, kRight);
    Text(table, 0, row, "Obs = " + plain);
    // The observations equal to the median, which entered none of the four tests.
    table.SetNumberSpecAndFlags(1, row++, n - m, 11.0, kRight);
    table.SetRowRule(row++);
    Text(table, 0, row, "Total");
    table.SetNumberSpecAndFlags(1, row++, n, 12.0, kRight);
    table.SetRowRule(row++);
    return row;
}

}  // namespace

// The caller owns the returned table. The sample moments and median are computed once, then each
// requested block writes from the shared row counter downwards.
viewObject* ViewHypothesisTests(series& shown, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    HypothesisTestOptions record;
    record.Parse(options);
    // Without options, or with options that do not validate, the dialog
    // asks until the record validates where one may be shown.
    if ((!options || !record.Validate()) && CanShowDialog() && HasDialog("STAT_TestStatistics")) {
        // The dialog record refers to this same record, so what the user enters is what the loop
        // validates.
        HypothesisTestDialogRecord dialogRecord(record);
        do {
            if (RunDialog("STAT_TestStatistics", dialogRecord) != kDialogOk) {
                // A cancelled dialog still leaves an error pending, without replacing one already
                // there.
                if (!ErrorPending()) SetError(kErrorSilent);
                return nullptr;
            }
        } while (!record.Validate());
    }
    if (!record.Validate()) {
        SetErrorWithChars(kErrorIncompleteInBatch, nullptr, "Hypothesis test options may be invalid.");
        return nullptr;
    }
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    range->ExcludeMissingForSeries(&shown, 0);
    if (ErrorPending()) return nullptr;
    std::vector<double> x;
    // The sample may reach beyond the series at either end and may have gaps, hence both the
    // clamped bounds and the test of each observation.
    for (int t = std::max(0, static_cast<int>(range->first)); t <= range->last && t < shown.Count(); ++t)
        if (range->IsIncluded(t) && !IsMissing(shown.Value(t))) x.push_back(shown.Value(t));
    if (x.empty()) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    const double n = static_cast<double>(x.size());
    double mean = 0;
    for (double v : x) mean += v;
    mean /= n;
    double squares = 0;
    for (double v : x) squares += (v - mean) * (v - mean);
    // One observation has no standard deviation; the NA carries on into the t-statistic and
    // variance rows.
    const double s = n > 1 ? std::sqrt(squares / (n - 1)) : NA;
    std::vector<double> sorted(x);
    std::sort(sorted.begin(), sorted.end());
    const size_t h = sorted.size() / 2;
    // For 1, 2, 4, 7 the two middle values give (2 + 4) / 2 = 3.
    const double median = sorted.size() % 2 ? sorted[h] : 0.5 * (sorted[h - 1] + sorted[h]);

    const bool known = record.HasStdDev();
    // Rows are reserved before anything is written. The median block uses all of its 20, so a line
    // added there needs a larger number here; the mean and variance blocks have some to spare.
    const int rows = 6 + (record.HasMean() ? (known ? 15 : 10) : 0) + (record.HasVariance() ? 10 : 0) +
                     (record.HasMedian() ? 20 : 0);
    auto table = std::make_unique<ActiveDenseTable>(4, rows, 140, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 180);
    table->SetColumnWidth(2, 120);
    table->SetColumnWidth(3, 120);
    int row = 0;
    vstring name(shown.HasName() ? shown.GetNameText() : vstring("Untitled"));
    if (shown.HasName()) name.MakeUpperAll();
    vstring title("Hypothesis Testing for ");
    title.Append(name);
    table->WriteWrappedText(row, title);
    ++row;
    WriteAdjustedSampleHeader(*table, *range, row);

    if (record.HasMean()) {
        const double mu0 = record.MeanValue();
        Text(*table, 0, row++, "Test of Hypothesis: Mean = " + ValueText(record.mean, mu0));
        if (known) Text(*table, 0, row++, "Assuming Std. Dev. = " + ValueText(record.stdDev, record.StdDevValue()));
        table->SetRowRule(row++);
        Text(*table, 0, row++, "Sample Mean = " + Sig9(mean));
        Text(*table, 0, row++, "Sample Std. Dev. = " + Sig9(s));
        ++row;
        Headings(*table, row++);
        // A given standard deviation adds the z-test; the t-test on the sample's own deviation is
        // written in either case.
        if (known) {
            double z = NA;
            const double p = ZStatProbability(mean - mu0, record.StdDevValue() / std::sqrt(n), &z, kTwoSidedProbability);
            ResultRow(*table, row++, "Z-statistic", z, p);
        }
        double t = NA;
        const double p = IsMissing(s) ? NA : TStatProbability(mean - mu0, s / std::sqrt(n), n - 1, &t, kTwoSidedProbability);
        ResultRow(*table, row++, "t-statistic", t, p);
        table->SetRowRule(row++);
    }
    if (record.HasVariance()) {
        const double v0 = record.VarianceValue();
        Text(*table, 0, row++, "Test of Hypothesis:  Variance = " + ValueText(record.variance, v0));
        table->SetRowRule(row++);
        Text(*table, 0, row++, "Sample Variance = " + Sig9(IsMissing(s) ? NA : s * s));
        ++row;
        Headings(*table, row++);
        double ratio = NA, p = NA;
        if (!IsMissing(s)) {
            // The sum of squared deviations over the hypothesized variance, chi-square with n - 1
            // df under the hypothesis: 18 against a variance of 2 gives 9. The probability shown
            // is the smaller of the two tails, not doubled.
            ratio = squares / v0;
            const double lower = ChiSquareCdf(ratio, n - 1, 0), upper = ChiSquareCdf(ratio, n - 1, 1);
            if (!IsMissing(lower) && !IsMissing(upper)) p = std::min(lower, upper);
        }
        ResultRow(*table, row++, "Variance Ratio", ratio, p);
        table->SetRowRule(row++);
    }
    if (record.HasMedian()) {
        row = WriteMedianBlock(*table, row, record, x, median);
        if (ErrorPending()) return nullptr;
    }
    if (ErrorPending()) return nullptr;
    // Hides the reserved rows that no block filled.
    table->HideRowsFrom(row);
    return table.release();
}
