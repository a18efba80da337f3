// The EDF test view of series: the options, the fit of the hypothesised
// distribution over the series' non-missing observations of the current
// sample, and the output table with the statistics block, the report lines
// of the fit and the parameters.
#include "stats/edf_test_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <strings.h>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/one_shot_evaluation.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/classes/basic_dist.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "stats/view_tables.h"

namespace {

// One entry of the dialog list. The entry's position is what EDFOptions stores as its choice,
// while kind is what the distribution code takes, and they differ: CHISQUARE is at position 1 with
// kind 6. The second keyword is null where there is just one.
struct Choice {
    const char* keywords[2];
    int kind;
};

// The dialog's list in order, with the TYPE keywords and the kind codes.
constexpr Choice kChoices[10] = {
    {{"NORMAL", "NORM"}, 0},     {{"CHISQUARE", "CHISQ"}, 6}, {{"EXPONENTIAL", "EXP"}, 1}, {{"EXTRMAX", "XMAX"}, 4},
    {{"EXTRMIN", "XMIN"}, 5},    {{"GAMMA", nullptr}, 9},     {{"LOGISTIC", "LOGIT"}, 2},  {{"PARETO", nullptr}, 7},
    {{"UNIFORM", "UNIF"}, 3},    {{"WEIBULL", "WEIB"}, 8},
};

// A parameter text as a number at the current observation; blank is NA
// (to be estimated).
double ParameterValue(const std::string& text) {
    // An empty text counts as blank too. Other text is evaluated, and a failure is left as the
    // pending error for the caller to check.
    if (text.find_first_not_of(' ') == std::string::npos) return NA;
    return EvaluateTextAsNumber(UpperAsciiOutsideQuotes(text).c_str());
}

constexpr unsigned kRight = kCellRight;
constexpr unsigned kLeft = kCellLeft;

// The statistics block from row `row`; returns the row after its rule.
int WriteStatistics(Table& table, const EDFResults& results, int row) {
    table.SetTextCharsAndFlags(0, row, "Method", kLeft);
    table.SetTextCharsAndFlags(1, row, "Value  ", kRight);
    table.SetTextCharsAndFlags(2, row, "Adj. Value", kRight);
    table.SetTextCharsAndFlags(3, row, "Probability", kRight);
    table.SetRowRule(++row);
    ++row;
    for (int i = 0; i < EDFResults::kRowCount; ++i) {
        // A flag of 1 marks a statistic whose probability is known only as bounds, printed as
        // text. A statistic with neither bounds nor a probability is left out, and as row advances
        // only for written lines it leaves no gap.
        const bool ranged = results.flags[i] == 1;
        const double probability = results.At(i, EDFResults::kProbability);
        if (!ranged && IsMissing(probability)) continue;
        table.SetTextCharsAndFlags(0, row, EDFResults::GetStatisticName(i), kLeft);
        table.SetNumberSpecAndFlags(1, row, results.At(i, EDFResults::kValue), -9, kRight);
        table.SetNumberSpecAndFlags(2, row, results.At(i, EDFResults::kAdjusted), -9, kRight);
        if (ranged) table.SetTextCharsAndFlags(3, row, results.FormatProbabilityBounds(i).c_str(), kRight);
        else table.SetNumberSpecAndFlags(3, row, probability, 6.4, kRight);
        ++row;
    }
    table.SetRowRule(row++);
    return row;
}

// The user's starting values C(1) .. C(k) of the page's coefficient vector,
// read and never written.
std::vector<double> CoefficientStart(int k) {
    // Returns k values in every case: entries beyond the end of C, or all of them when C is absent
    // or not a matrix, are NA. With k = 3 and two rows in C, the third is NA.
    std::vector<double> start;
    auto* c = dynamic_cast<nvMatrix*>(FindPageObject("C", 0));
    for (int i = 0; i < k; ++i) start.push_back(c && i < c->GetRowCount() ? *c->ElementAt(0, i) : NA);
    return start;
}

}  // namespace

// Options are applied in order, so a later duplicate wins. "type=weib" is split at the first
// equals sign, its key and keyword are upper-cased, and it selects position 9, whose kind is 8.
void EDFOptions::Parse(const OptionList& options) {
    for (int i = 0; i < options.count; ++i) {
        const std::string option = options.items[i].c_str();
        const size_t equals = option.find('=');
        // Without an equals sign, find returns npos and the whole option becomes the key.
        const std::string key = UpperAsciiOutsideQuotes(option.substr(0, equals));
        if (equals == std::string::npos) {
            if (key == "S") userStart = 1;
            else if (key == "B") bhhh = 1;
            else if (key == "SHOWOPTS" || key == "+SHOWOPTS") showSettings = 1;
            else if (key == "-SHOWOPTS") showSettings = 0;
            // Unknown words are ignored without an error, as is a key such as P1 given without a
            // value.
            continue;
        }
        // Kept as typed; parameter texts are evaluated later, and the limits are passed on to the
        // fit as text.
        const std::string value = option.substr(equals + 1);
        if (key == "P1") param[0] = value;
        else if (key == "P2") param[1] = value;
        else if (key == "P3") param[2] = value;
        else if (key == "C" || key == "CONVERGENCE" || key == "CONVERGE" || key == "CONV") convergence = value;
        else if (key == "M" || key == "MAXIT" || key == "MAXITER" || key == "MAXITERS") iterations = value;
        else if (key == "TYPE") {
            // A keyword not in the list leaves the choice as it was.
            const std::string word = UpperAsciiOutsideQuotes(value);
            for (int c = 0; c < 10; ++c)
                for (const char* keyword : kChoices[c].keywords)
                    if (keyword && word == keyword) choice = c;
        }
    }
}

int EDFOptions::GetDistributionKind() const {
    if (choice < 0 || choice > 9) {
        SetError(kErrorInternal);
        // 0 is also the kind of NORMAL, so a caller has to test the pending error to tell a
        // failure from a valid result.
        return 0;
    }
    return kChoices[choice].kind;
}

// Runs in a fixed order: options, dialog, distribution, data, fit, table. A null result usually
// comes with an error pending, but not when the series is null or the dialog is cancelled. The
// caller owns the returned view.
viewObject* MakeEdfTestView(series* shown, const OptionList& optionList) {
    if (ErrorPending() || !shown) return nullptr;
    EDFOptions options;
    options.Parse(optionList);
    if (ErrorPending()) return nullptr;
    if (HasDialog("EDF_Test") && !IsProgramRunning()) {
        EdfDialogRecord record(options);
        if (RunDialog("EDF_Test", record) != kDialogOk) return nullptr;
    }
    // Read after the dialog, which may have changed the choice.
    const int kind = options.GetDistributionKind();
    if (ErrorPending()) return nullptr;
    // Weibull and gamma keep their location at 0.
    const bool zeroLocation = kind == 8 || kind == 9;
    // P1 is not even evaluated for Weibull and gamma, whose location is fixed at 0. They take P2
    // and P3, chi-square takes P1 alone, and the others take P1 and P2; unused places are NA.
    const double p1 = zeroLocation ? 0 : ParameterValue(options.param[0]);
    const double p2 = kind == 6 ? NA : ParameterValue(options.param[1]);
    const double p3 = zeroLocation ? ParameterValue(options.param[2]) : NA;
    // One check covers all three evaluations above.
    if (ErrorPending()) return nullptr;
    std::unique_ptr<basic_dist> dist(CreateDistribution(kind, p1, p2, p3, 1));
    if (!dist || ErrorPending()) return nullptr;

    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    // Counts every observation in the sample, even those where the series is missing; it is
    // compared later with the number the tests used.
    const int sampleIncluded = range->included;
    // data is indexed by observation and NA outside the sample, while index lists the usable
    // positions. With values 5, NA, 7 all in the sample, index is 0 and 2. Later sums go through
    // index so that no NA enters them.
    std::vector<double> data(static_cast<size_t>(std::max(shown->Count(), 0)), NA);
    std::vector<int> index;
    // The sample and the series may differ in length, so the loop stops at the shorter.
    for (int t = 0; t < range->count && t < shown->Count(); ++t) {
        if (!range->IsIncluded(t)) continue;
        data[static_cast<size_t>(t)] = shown->Value(t);
        if (!IsMissing(data[static_cast<size_t>(t)])) index.push_back(t);
    }
    // The number of estimated parameters sets how many starting values are read from C, the
    // table's height and the reported number of coefficients.
    const int k = dist->GetEstimatedCount();
    std::vector<std::string> fitOptions;
    if (!options.convergence.empty()) fitOptions.push_back("C=" + options.convergence);
    if (!options.iterations.empty()) fitOptions.push_back("M=" + options.iterations);
    if (options.bhhh) fitOptions.push_back("B");
    if (options.userStart) fitOptions.push_back("S");
    if (options.showSettings) fitOptions.push_back("SHOWOPTS");
    // Options and starting values must be in place before ComputeEDFTests; the parameters,
    // messages and fit status printed below are read from dist after it.
    dist->SetOptions(fitOptions);
    if (options.userStart) dist->SetUserStart(CoefficientStart(k));

    EDFResults results;
    dist->ComputeEDFTests(results, data.data(), index);
    // Parameters that fail their check end the view before any table is built.
    if (ErrorPending() || !dist->CheckParams()) return nullptr;

    double mean = 0;
    for (int t : index) mean += data[static_cast<size_t>(t)];
    const double n = static_cast<double>(index.size());
    mean /= n;
    double squares = 0;
    for (int t : index) squares += (data[static_cast<size_t>(t)] - mean) * (data[static_cast<size_t>(t)] - mean);
    // The sample standard deviation with divisor n - 1, NA for a single observation. Values 5 and
    // 7 have mean 6 and squares 2, giving about 1.414.
    const double sd = n > 1 ? std::sqrt(squares / (n - 1)) : NA;

    // The number of report and statistics lines varies, so the row count is an allowance that
    // grows with k, and the unused rows are hidden at the end. Adding lines above may require
    // raising it.
    auto table = std::make_unique<ActiveDenseTable>(5, k + 33, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 200);
    table->SetColumnWidth(2, 110);
    table->SetColumnWidth(3, 120);
    table->SetColumnWidth(4, 100);
    int row = 0;
    vstring title("Empirical Distribution Test for ");
    title.Append(shown->GetNameText());
    table->SetTextAndFlags(0, row++, title, kLeft);
    table->SetTextCharsAndFlags(0, row++, ("Hypothesis: " + dist->GetName()).c_str(), kLeft);
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kLeft);
    vstring sampleLine("Sample: ");
    sampleLine.Append(SampleTextOf(*range));
    table->WriteWrappedText(row, sampleLine);
    ++row;
    table->SetTextCharsAndFlags(0, row++, ("Included observations: " + std::to_string(sampleIncluded)).c_str(), kLeft);
    // Printed only when the count differs from the sample: 100 included observations with 3
    // missing values add a line saying 97 were used, if the fit drops no others.
    if (results.n != sampleIncluded) {
        std::string used = std::to_string(results.n) + " observations used in EDF tests";
        if (dist->HasEstimatedParams()) used += " after adjusting for estimated parameter(s)";
        table->WriteWrappedText(row, vstring(used.c_str()));
        ++row;
    }
    // Nothing is warned about when all parameters were given, as no estimates exist then. Status 1
    // means estimates that are not unique; any other nonzero status is reported as no convergence.
    if (dist->HasEstimatedParams() && dist->FitStatus() != 0) {
        std::string warning = "WARNING: test results may not be valid. ";
        warning += dist->FitStatus() == 1 ? "Coefficient estimates are not unique."
                                          : "Coefficient estimator convergence not achieved.";
        table->WriteWrappedText(row, vstring(warning.c_str()));
        ++row;
    }
    table->SetRowRule(row++);
    // Returns the row after the block's closing rule; the increment that follows leaves a blank
    // line before the fit's messages.
    row = WriteStatistics(*table, results, row);
    ++row;
    for (int i = 0; i < dist->GetMessageCount(); ++i)
        table->SetTextCharsAndFlags(0, row++, dist->GetMessageLine(i).c_str(), kLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Parameter", kCellCentred);
    table->SetTextCharsAndFlags(1, row, "Value   ", kRight);
    table->SetTextCharsAndFlags(2, row, "Std. Error", kRight);
    table->SetTextCharsAndFlags(3, row, "z-Statistic", kRight);
    table->SetTextCharsAndFlags(4, row, "Prob. ", kRight);
    table->SetRowRule(++row);
    ++row;
    bool anyFixed = false;
    for (int i = 0; i < dist->GetParamCount(); ++i) {
        std::string name = dist->GetParamName(i, 1);
        // A trailing '*' in the name is the only sign that a parameter was fixed. It is removed
        // before printing, and anyFixed remembers it for the footnote.
        const bool fixed = !name.empty() && name.back() == '*';
        if (fixed) name.pop_back();
        anyFixed = anyFixed || fixed;
        table->SetTextCharsAndFlags(0, row, UpperAsciiOutsideQuotes(name).c_str(), kCellCentred);
        table->SetNumberSpecAndFlags(1, row, dist->GetParam(i), -9, kRight);
        // A fixed parameter has no sampling error, so it shows a star for the standard error, an
        // empty z-statistic and NA for the probability.
        if (fixed) {
            table->SetTextCharsAndFlags(2, row, "*     ", kRight);
            table->SetTextCharsAndFlags(4, row, "NA", kRight);
        } else {
            const double se = dist->GetStdError(i);
            double z = NA;
            // The call returns the probability and writes the z-statistic through the pointer, so
            // it has to run before z is printed.
            const double probability = ZStatProbability(dist->GetParam(i), se, &z, 0);
            table->SetNumberSpecAndFlags(2, row, se, -9, kRight);
            table->SetNumberSpecAndFlags(3, row, z, -9, kRight);
            table->SetNumberSpecAndFlags(4, row, probability, 6.4, kRight);
        }
        ++row;
    }
    // Stops on an error from the parameter block. It also ensures that an error seen after the
    // next call arose there.
    if (ErrorPending()) return nullptr;
    table->SetRowRule(row++);
    double logLikelihood = dist->LogLikelihoodAt(data.data(), index);
    // A likelihood that is not positive has no logarithm. Since the test results still hold, that
    // one error is cleared and the value shown as NA instead of losing the whole table.
    if (ErrorCode() == kErrorNonPositiveLikelihood) {
        ClearError();
        logLikelihood = NA;
    }
    table->SetTextCharsAndFlags(0, row, "Log likelihood", kLeft);
    table->SetNumberSpecAndFlags(1, row, logLikelihood, -9, kRight);
    table->SetTextCharsAndFlags(2, row, "      Mean dependent var.", kLeft);
    table->SetNumberSpecAndFlags(4, row, mean, -9, kRight);
    ++row;
    table->SetTextCharsAndFlags(0, row, "No. of Coefficients", kLeft);
    table->SetNumberSpecAndFlags(1, row, k, 9.0, kRight);
    table->SetTextCharsAndFlags(2, row, "      S.D. dependent var.", kLeft);
    table->SetNumberSpecAndFlags(4, row, sd, -9, kRight);
    ++row;
    table->SetRowRule(row++);
    // The footnote takes a row only when some parameter was starred, so hiding starts from
    // whatever row comes next.
    if (anyFixed) table->SetTextCharsAndFlags(0, row++, "* Fixed parameter value", kLeft);
    table->HideRowsFrom(row);
    return table.release();
}
