// Filling the estimation output table of an equation.
#include "estimation/equation/views/output_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/least_squares/stepwise.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// Turns an estimated equation into a finished results table, written top to bottom with one shared
// row counter that each writer advances past what it wrote. The entry point fills the table, hides
// the unused rows and widens columns until neighbouring texts no longer touch. Filling goes from
// header lines to coefficients, effects, summary statistics, censoring counts, roots and lag
// distributions. A table with six columns signals lag distributions, and the writers then shift
// their columns to suit. Coefficient labels are split once and read twice: the regressors up to
// the first "@", the lag terms after it.
constexpr uint32_t kFlagNumber = 2;
constexpr uint32_t kFlagLabel = 4;


void Text(Table& table, int column, int row, const std::string& text, uint32_t flags) {
    table.SetTextCharsAndFlags(column, row, text.c_str(), flags);
}

void Wrapped(Table& table, int& row, const std::string& text) {
    table.WriteWrappedText(row, vstring(text.c_str()));
    ++row;
}

// The rule takes a row of its own, so the counter moves on and the next text lands below it.
void Rule(Table& table, int& row) {
    table.SetRowRule(row);
    ++row;
}

// A section title in column 1 merged over columns 1-2, a rule after it.
void Title(Table& table, int& row, const char* title) {
    Text(table, 1, row, title, kFlagLabel);
    table.MergeCells(1, 2, 1, row);
    ++row;
    Rule(table, row);
}

// The range test relies on the numeric order of the method constants: one inserted between
// censored and binary would switch to z-statistics and normal probabilities too.
bool IsTwoSidedNormal(int coarse) {
    return coarse == kMethodArch || (coarse >= kMethodCensored && coarse <= kMethodBinary);
}

// A label without one enclosing pair of parentheses, upper-cased.
std::string RowLabel(const std::string& label) {
    std::string text = UpperAscii(label);
    // The size test comes first so that front() and back() are not called on an empty label.
    // "(x+1)" is shown as "X+1".
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    return text;
}

// A stepwise equation whose search chose among regressors: its
// probabilities do not account for the selection.
bool StepwiseSelected(const Equation& eq) {
    if (eq.fineMethod != kMethodStepwise || !eq.stepwiseSearchText) return false;
    std::string spec = eq.specification;
    const size_t first = spec.find_first_not_of(' ');
    // Surrounding blanks are cut so that padding alone does not count as a difference below. For "
    // y c x " the first kept index is 2 and the last 6, giving the five characters "y c x"; a
    // specification of blanks becomes empty.
    spec = first == std::string::npos ? std::string() : spec.substr(first, spec.find_last_not_of(' ') - first + 1);
    // When the search text and the specification agree apart from case, this returns false and the
    // probabilities get no asterisk or note.
    return UpperAscii(*eq.stepwiseSearchText) != UpperAscii(spec);
}

// The number of regressors a stepwise equation always includes (its
// search text before the search list, without the dependent variable).
int AlwaysIncludedCount(const Equation& eq) {
    if (eq.fineMethod != kMethodStepwise || !eq.stepwiseSearchText) return 0;
    std::string first, second;
    SplitStepwiseSpec(*eq.stepwiseSearchText, first, second);
    const size_t words = SplitLabelWords(first).size();
    // One word is taken off for the dependent variable: "y c x" before the search list has three
    // words and gives 2. A lone dependent variable, or no words, gives 0.
    return words > 1 ? static_cast<int>(words) - 1 : 0;
}

// Writes the heading and one row per label, pairing labels with estimates by position. It returns
// the number of labelled rows, including those left without numbers, which the caller hands to its
// insert callback.
int WriteCoefficientBlock(const Equation& eq, Table& table, int& row, const std::vector<std::string>& labels,
                          const std::string& header, bool lagColumns) {
    const int n = table.GetColumnCount();
    const int seColumn = lagColumns ? 3 : 2;
    Text(table, 0, row, header, 0);
    Text(table, 1, row, "Coefficient", kFlagNumber);
    Text(table, seColumn, row, "Std. Error", kFlagNumber);
    Text(table, n - 2, row, IsTwoSidedNormal(eq.coarseMethod) ? "z-Statistic" : "t-Statistic", kFlagNumber);
    Text(table, n - 1, row, StepwiseSelected(eq) ? "Prob.*  " : "Prob.  ", kFlagNumber);
    ++row;
    Rule(table, row);
    const EqEstimates& e = *eq.estimates;
    // The last always-included regressor of a stepwise equation is set
    // apart from the chosen ones below it.
    const int always = AlwaysIncludedCount(eq);
    // Observations less k are the degrees of freedom of the t probabilities below: 100
    // observations and k = 3 give 97. The normal branch does not use them.
    const double k = e.statistics.GetStat(15), observations = e.statistics.GetStat(16);
    const int estimateCount = static_cast<int>(e.coefficients.size());
    // Rows of restricted coefficients take their numbers from the first
    // coefficient element; the estimates below them move up by one.
    const CoefElem* restricted = e.coefficientElements.empty() ? nullptr : &e.coefficientElements.front();
    const bool targeting = eq.coarseMethod == kMethodArch && eq.options.Has("VT");
    // i counts labelled rows, while offset counts those so far whose numbers came from the
    // restricted element. Their difference is the index into the coefficients and the covariance.
    int i = 0, offset = 0;
    for (size_t w = 0; w < labels.size(); ++w) {
        const std::string& label = labels[w];
        // "@" starts the lag distribution labels, which WriteLagDistributions writes later from
        // the same list.
        if (label.empty() || label == "@") break;
        if (label == "*") {
            // The coefficients of an ARCH variance equation, the limits of
            // an ordered model and the dispersion of a negative binomial
            // follow the regressors under their own heading.
            const char* title = eq.coarseMethod == kMethodArch ? "Variance Equation"
                                : eq.coarseMethod == kMethodOrdered ? "Limit Points"
                                : eq.coarseMethod == kMethodCount ? "Mixture Parameter"
                                : eq.coarseMethod == kMethodCensored ? "Error Distribution" : nullptr;
            // A heading needs at least one estimate still to come. An ARCH model without mean
            // regressors gets none, because i is still 0 there; the other methods may open with
            // their heading, and then no rule is drawn above it.
            if (title && i < estimateCount && (i > 0 || eq.coarseMethod != kMethodArch)) {
                if (i > 0) Rule(table, row);
                Title(table, row, title);
            }
            if (targeting && restricted) {
                // The variance target's constant, implied by the others.
                Text(table, 0, row, "C", kFlagLabel);
                // This row has no label in the list, so i stays as it is and the following labels
                // keep their estimates.
                table.SetNumberSpecAndFlags(1, row, restricted->value, -9, kFlagNumber);
                for (int column : {seColumn, n - 2, n - 1}) Text(table, column, row, "    --", kFlagLabel);
                ++row;
            }
            continue;
        }
        // i is zero-based, so with two always-included regressors the row at i = 1 is marked. The
        // last test drops the mark when no estimate follows that row.
        const bool apart = always >= 1 && i == always - 1 && i + 1 < estimateCount;
        // 18 and 20 are the ordinary number and label flags, 2 and 4, with bit 16 added. Both are
        // needed so that the whole row is marked, label included.
        const uint32_t numberFlags = apart ? 18 : kFlagNumber;
        // The prefix compared is exactly seven characters long, parenthesis included. Without a
        // coefficient element to read from, such a label is handled as an ordinary one.
        const bool integrated = restricted && UpperAscii(label.substr(0, 7)) == "IGARCH(";
        Text(table, 0, row, integrated ? UpperAscii(label.substr(1)) : RowLabel(label), apart ? 20 : kFlagLabel);
        // This row uses up a label but no entry of the coefficient vector. If it stands at i = 5,
        // the next label at i = 6 reads coefficient 5.
        if (integrated) ++offset;
        const int at = i - offset;
        // The index must fit both the coefficients and the covariance matrix. A label beyond
        // either still gets its row, with the number cells left unset.
        if (integrated || (at < estimateCount && at < e.covariance.order)) {
            const double value = integrated ? restricted->value : e.coefficients[static_cast<size_t>(at)];
            // The restricted element stores a standard error, so it is squared here and the shared
            // square root below restores it: 0.05 becomes 0.0025 and then 0.05 again.
            const double variance = integrated ? restricted->standardError * restricted->standardError : e.covariance(at, at);
            // A missing or negative variance gives NA, which keeps the square root from producing
            // NaN.
            const double se = IsMissing(variance) || variance < 0 ? NA : std::sqrt(variance);
            double statistic = NA;
            // The probability functions also fill in the statistic through the pointer, so this
            // call has to come before the statistic's cell is written.
            const double probability = IsTwoSidedNormal(eq.coarseMethod)
                                           ? ZStatProbability(value, se, &statistic, kTwoSidedProbability)
                                           : TStatProbability(value, se, observations - k, &statistic, kTwoSidedProbability);
            table.SetNumberSpecAndFlags(1, row, value, -9, numberFlags);
            table.SetNumberSpecAndFlags(seColumn, row, se, -9, numberFlags);
            table.SetNumberSpecAndFlags(n - 2, row, statistic, -9, numberFlags);
            table.SetNumberSpecAndFlags(n - 1, row, probability, 6.4, numberFlags);
        }
        ++row;
        ++i;
    }
    return i;
}

// Lays the statistics out in pairs, left half then right half of a row. The row advances after a
// right-hand entry, so five displayed entries take three rows.
void WriteStatisticsSet(const SummaryStatList& set, Table& table, int& row, bool lagColumns, bool firstSet,
                        int coarse) {
    const int n = table.GetColumnCount();
    bool left = true;
    for (int index = 0; index < set.Count(); ++index) {
        const SummaryStat& entry = set.At(index);
        // Code 17 is shown just in the first set of a TSLS equation. Skipped entries leave the
        // side unchanged, so they make no gap in the pairs.
        if (entry.code == 17 && !(coarse == kMethodTSLS && firstSet)) continue;
        double value = 0.0, format = 0.0;
        const char* label = nullptr;
        if (!entry.GetDisplay(&value, &format, &label, 9)) continue;
        if (left) {
            Text(table, 0, row, label, 0);
            table.SetNumberSpecAndFlags(1, row, value, format, kFlagNumber);
        } else {
            // With lag columns the right-hand label moves to column 3, past the narrow column 2,
            // and needs no indent. Otherwise it sits in column 2, with four blanks separating it
            // from the number on its left.
            Text(table, lagColumns ? 3 : 2, row, lagColumns ? std::string(label) : std::string("    ") + label, 0);
            table.SetNumberSpecAndFlags(n - 1, row, value, format, kFlagNumber);
            ++row;
        }
        left = !left;
    }
    // An odd number of entries leaves the last row half filled; it is closed here so that the next
    // writer does not overwrite it.
    if (!left) ++row;
}

void WriteSummaryStats(const Equation& eq, Table& table, int& row, bool lagColumns) {
    const EqEstimates& e = *eq.estimates;
    // A second, unweighted set is what makes headings necessary; a single set is written without
    // one.
    if (e.unweighted) Title(table, row, "Weighted Statistics");
    WriteStatisticsSet(e.statistics, table, row, lagColumns, true, eq.coarseMethod);
    if (e.unweighted) {
        Rule(table, row);
        Title(table, row, "Unweighted Statistics");
        WriteStatisticsSet(*e.unweighted, table, row, lagColumns, false, eq.coarseMethod);
    }
    Rule(table, row);
    if (eq.fineMethod != kMethodStepwise || !eq.stepwiseSettings) return;
    const StepwiseSearchSpec& spec = *eq.stepwiseSettings;
    Title(table, row, "Selection Summary");
    if (spec.direction.empty()) {
        Text(table, 0, row, "No regressors were chosen by the stepwise routine", 0);
        ++row;
    } else if (spec.method == kStepwiseComb) {
        Text(table, 0, row, "Number of combinations compared: ", 0);
        // For the combination method the first element of variable is printed as the count of
        // combinations, whereas the step methods below treat the elements as references to search
        // regressors.
        table.SetNumberSpecAndFlags(2, row, spec.variable.empty() ? NA : spec.variable[0], 9.0, kFlagNumber);
        ++row;
    } else if (spec.method >= kStepwiseUni && spec.method <= kStepwiseSwap) {
        // Direction and variable are read in parallel, so the shorter one ends the list. A nonzero
        // direction means the regressor entered, zero that it left.
        for (size_t step = 0; step < spec.direction.size() && step < spec.variable.size(); ++step) {
            Text(table, 0, row, (spec.direction[step] ? "Added " : "Removed ") + spec.SearchName(spec.variable[step]), 0);
            ++row;
        }
    }
    Rule(table, row);
    if (StepwiseSelected(eq))
        table.WriteWrappedText(row, vstring("*Note: p-values and subsequent tests do not account for stepwise selection."));
    ++row;
}

// The observation counts of a censored model by category below the
// statistics: left-censored and right-censored, uncensored and the total.
void WriteCensoringCounts(const EqEstimates& e, Table& table, int& row, bool lagColumns) {
    const int n = table.GetColumnCount();
    const int labelColumn = lagColumns ? 3 : 2;
    // The counts are held in the order left-censored, uncensored, right-censored. All three are
    // read without a size check here; the caller makes sure there are exactly three.
    const double total = e.censoringCounts[0] + e.censoringCounts[1] + e.censoringCounts[2];
    Text(table, 0, row, "Left censored obs", 0);
    table.SetNumberSpecAndFlags(1, row, e.censoringCounts[0], 9.0, kFlagNumber);
    Text(table, labelColumn, row, "     Right censored obs", 0);
    table.SetNumberSpecAndFlags(n - 1, row, e.censoringCounts[2], 9.0, kFlagNumber);
    ++row;
    Text(table, 0, row, "Uncensored obs", 0);
    table.SetNumberSpecAndFlags(1, row, e.censoringCounts[1], 9.0, kFlagNumber);
    Text(table, labelColumn, row, "     Total obs", 0);
    table.SetNumberSpecAndFlags(n - 1, row, total, 9.0, kFlagNumber);
    ++row;
    Rule(table, row);
}

// Every stored root is listed: the count of the stored rows says how many
// there are, so a root whose real part is exactly 0 (a purely imaginary
// pair) neither ends the list nor hides it.
void WriteRoots(const EqEstimates& e, Table& table, int& row, bool lagColumns) {
    // Up to four roots share a row. With lag columns the slots are 1, 3, 4 and 5, stepping over
    // the narrow column 2; otherwise they are 1 to 4.
    const int columns[4] = {1, lagColumns ? 3 : 2, lagColumns ? 4 : 3, lagColumns ? 5 : 4};
    bool any = false;
    for (int kind = 0; kind < 2; ++kind) {
        // The four root rows are pairs: 0 and 1 hold the real and imaginary parts of the AR roots,
        // 2 and 3 those of the MA roots.
        const std::vector<double>& re = e.rootRows[2 * kind];
        const std::vector<double>& im = e.rootRows[2 * kind + 1];
        if (re.empty()) continue;
        any = true;
        Text(table, 0, row, kind == 0 ? "Inverted AR Roots" : "Inverted MA Roots", 0);
        double largest = 0.0;
        for (size_t r = 0; r < re.size(); ++r) {
            const int slot = static_cast<int>(r % 4);
            // The row advances just before a fifth, ninth or later such root. Exactly four roots
            // therefore leave no empty row behind.
            if (slot == 0 && r > 0) ++row;
            const double imaginary = r < im.size() ? im[r] : 0.0;
            std::string text = FormatComplexRoot(re[r], imaginary);
            if (slot == 1 && !lagColumns) text = "    " + text;
            if (slot == 2) text = "  " + text;
            Text(table, columns[slot], row, text, 0);
            // The squared modulus is kept, which can be compared with 1 without a square root. A
            // root of 0.8 and 0.7 gives 0.64 + 0.49 = 1.13 and brings the message; a modulus of
            // exactly 1 does not.
            largest = std::max(largest, re[r] * re[r] + imaginary * imaginary);
        }
        ++row;
        if (largest > 1) {
            Text(table, 1, row,
                 kind == 0 ? "Estimated AR process is nonstationary" : "Estimated MA process is noninvertible", 0);
            ++row;
        }
    }
    if (any) Rule(table, row);
}

// Writes one block per "@" group of labels. Two cursors run side by side: coefficient walks the
// tail of the coefficient vector, and data walks lagDistribution, where each group stores its
// standard errors followed by the sum and the standard error of that sum.
void WriteLagDistributions(const Equation& eq, Table& table, int& row, const std::vector<std::string>& labels) {
    const EqEstimates& e = *eq.estimates;
    size_t w = 0;
    while (w < labels.size() && labels[w] != "@") ++w;
    // The lag coefficients are the last ones, one per label after the
    // first "@" (panel estimates count their effects among the statistics'
    // coefficients, so that count cannot place them).
    size_t lagLabels = 0;
    for (size_t l = w; l < labels.size(); ++l) lagLabels += labels[l] != "@" ? 1 : 0;
    // For the labels C, @, X, X(-1), X(-2) and four coefficients, three labels are lags, so the
    // lag coefficients start at index 1. With fewer coefficients than lag labels the start falls
    // back to 0, since the unsigned subtraction would wrap.
    const size_t regular = e.coefficients.size() >= lagLabels ? e.coefficients.size() - lagLabels : 0;
    size_t coefficient = regular, data = 0;
    while (w < labels.size() && labels[w] == "@") {
        ++w;
        std::vector<std::string> names;
        while (w < labels.size() && labels[w] != "@") names.push_back(labels[w++]);
        // An "@" with no label after it ends the writing, and it also protects names[0] below.
        if (names.empty()) break;
        Text(table, 0, row, "      Lag Distribution of " + UpperAscii(names[0]), 0);
        Text(table, 2, row, "i", kFlagNumber);
        Text(table, 3, row, "Coefficient", kFlagNumber);
        Text(table, 4, row, "Std. Error", kFlagNumber);
        Text(table, 5, row, "t-Statistic", kFlagNumber);
        ++row;
        Rule(table, row);
        // The first name serves both as the heading and as lag 0. The loop may stop early when the
        // coefficients run out.
        for (size_t h = 0; h < names.size() && coefficient < e.coefficients.size(); ++h, ++coefficient, ++data) {
            const double value = e.coefficients[coefficient];
            const double se = data < e.lagDistribution.size() ? e.lagDistribution[data] : NA;
            table.SetNumberSpecAndFlags(2, row, static_cast<double>(h), 9.0, kFlagNumber);
            table.SetNumberSpecAndFlags(3, row, value, -8, kFlagNumber);
            table.SetNumberSpecAndFlags(4, row, se, -8, kFlagNumber);
            // The ratio is formed only for a positive standard error, which avoids dividing by
            // zero or by a missing value.
            table.SetNumberSpecAndFlags(5, row, IsMissing(se) || se <= 0 ? NA : value / se, -8, kFlagNumber);
            ++row;
        }
        Rule(table, row);
        const double sum = data < e.lagDistribution.size() ? e.lagDistribution[data] : NA;
        const double sumSe = data + 1 < e.lagDistribution.size() ? e.lagDistribution[data + 1] : NA;
        // Steps over the sum and its standard error. After a group of three lags, data goes from 3
        // to 5, where the next group's standard errors begin.
        data += 2;
        Text(table, 1, row, "Sum of Lags", kFlagNumber);
        table.SetNumberSpecAndFlags(3, row, sum, -8, kFlagNumber);
        table.SetNumberSpecAndFlags(4, row, sumSe, -8, kFlagNumber);
        table.SetNumberSpecAndFlags(5, row, IsMissing(sumSe) || sumSe <= 0 ? NA : sum / sumSe, -8, kFlagNumber);
        ++row;
        Rule(table, row);
    }
}

}  // namespace

// Formats a root with two decimals and no leading zero, so 0.5 and -0.25 become " .50-.25i". Signs
// are added separately because the helper formats absolute values.
std::string FormatComplexRoot(double real, double imaginary) {
    auto part = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", std::fabs(x));
        std::string s = text;
        // Only a leading "0." is shortened, so 0.50 becomes .50 while 1.05 keeps its digit.
        if (s.rfind("0.", 0) == 0) s = s.substr(1);
        return s;
    };
    std::string text = (real >= 0 ? " " : "-") + part(real);
    // An imaginary part of at most 0.0095 in size is left out. The five blanks written instead are
    // as wide as a part such as "+.25i", so real and complex roots line up.
    if (std::fabs(imaginary) > 0.0095) text += (imaginary >= 0 ? "+" : "-") + part(imaginary) + "i";
    else text += "     ";
    return text;
}

// Estimates the rows to allocate before anything is written, adding an allowance for each optional
// section. Ten coefficients and an 80-character specification give 10 + 2 + 30 = 42, and an ARCH
// equation 48. A new section in the table needs its allowance here. Missing estimates are
// accepted.
int ExtendedRegTable::CountRows(const Equation& eq) {
    const EqEstimates* e = eq.estimates.get();
    int rows = (e ? static_cast<int>(e->coefficients.size()) : 0) + static_cast<int>(eq.specification.size()) / 40 + 30;
    if (e && !e->rootRows[0].empty()) rows += 4;
    if (e && !e->censoringCounts.empty()) rows += 3;
    // Twenty stored lag values add 12 + 24 = 36 rows, covering the headings, rules and sums around
    // the lags.
    if (e && !e->lagDistribution.empty()) rows += 12 + static_cast<int>(1.2 * e->lagDistribution.size());
    if (eq.coarseMethod == kMethodArch) rows += 6;
    if (e && e->unweighted) rows += 8;
    if (e && !e->panelMethodTitle.empty()) rows += 6;
    if (eq.fineMethod == kMethodStepwise && eq.stepwiseSettings)
        rows += 4 + static_cast<int>(eq.stepwiseSettings->direction.size());
    return rows;
}

// Stored lag distributions decide between six columns and five. The filling code later reads that
// choice back from the column count, so the two must stay in step.
ExtendedRegTable::ExtendedRegTable(const Equation& eq, int extraRows)
    : DenseTable(eq.estimates && !eq.estimates->lagDistribution.empty() ? 6 : 5, CountRows(eq) + extraRows, 110, 0) {
    SetColumnWidth(0, 190);
    SetColumnWidth(1, 100);
    SetColumnWidth(GetColumnCount() - 1, 90);
    if (GetColumnCount() == 6) {
        SetColumnWidth(2, 20);
        SetColumnWidth(3, 90);
    }
}

// The effects specification of a panel equation: which effects its
// estimation removed or modelled, with the standard deviation and share of
// each random component.
void WriteEffectsSpec(const std::vector<EffectsSpecRow>& rows, Table& table, int& row) {
    // Without rows not even the heading is written, so callers can pass an empty list.
    if (rows.empty()) return;
    // The two extra column headings appear as soon as one row is random; rows that are not random
    // leave those cells unset.
    const bool random = std::any_of(rows.begin(), rows.end(), [](const EffectsSpecRow& r) { return r.random; });
    const int last = table.GetColumnCount() - 1;
    Rule(table, row);
    Text(table, 1, row, "Effects Specification", 0);
    table.MergeCells(1, 2, 1, row);
    if (random) {
        Text(table, last - 1, row, "S.D.  ", kFlagNumber);
        Text(table, last, row, "Rho  ", kFlagNumber);
    }
    ++row;
    Rule(table, row);
    for (const EffectsSpecRow& effect : rows) {
        Text(table, 0, row, effect.text, 0);
        if (effect.random) {
            table.SetNumberSpecAndFlags(last - 1, row, effect.sd, -9, kFlagNumber);
            table.SetNumberSpecAndFlags(last, row, effect.rho, 6.4, kFlagNumber);
        }
        ++row;
    }
}

// The fixed effects a panel equation without estimated effects of its own
// was estimated with (the test equation of a pool's effects test), read
// off its options; random components need estimates, and are left out.
std::vector<EffectsSpecRow> FixedEffectsOfOptions(const Equation& eq) {
    // Option values are upper-cased, so their case does not matter in the comparisons below. A
    // value matching none of them adds no row.
    auto effect = [&](const char* key) { return UpperAscii(eq.options.Value(key)); };
    std::vector<EffectsSpecRow> rows;
    const std::string cross = effect("CX"), period = effect("PER");
    if (cross == "F") rows.push_back({"Cross-section fixed (dummy variables)"});
    else if (cross == "FD") rows.push_back({"Cross-section fixed (first differences)"});
    else if (cross == "OD") rows.push_back({"Cross-section fixed (orthogonal deviations)"});
    if (period == "F") rows.push_back({"Period fixed (dummy variables)"});
    return rows;
}

// Writes every section in order and returns the table, or null on an error. A given table is
// filled from the caller's row onward; without one a new table is made, row restarts at 0 and the
// caller receives ownership. After a late error a given table may already be partly filled.
Table* FillOutputTable(const Equation& eq, int& row, Table* table, const OutputTableInsert* insert, int extraRows) {
    if (ErrorPending()) return nullptr;
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // Holds a newly made table until the end, so that an early return or an exception deletes it.
    // It stays empty when the caller supplied the table.
    std::unique_ptr<Table> made;
    if (!table) {
        made = std::make_unique<ExtendedRegTable>(eq, extraRows);
        table = made.get();
        row = 0;
    }
    const EqEstimates& e = *eq.estimates;
    const bool lagColumns = table->GetColumnCount() == 6;

    // Header lines.
    const std::string dependent = eq.dependentText ? UpperAscii(*eq.dependentText) : std::string();
    Wrapped(*table, row,
            "Dependent Variable: " +
                (dependent.empty() ? std::string("Implicit Equation") + (eq.coarseMethod == kMethodGMM ? "" : " Estimated by GMM")
                                   : dependent));
    // A panel title, when there is one, takes the place of the equation's own method title.
    Text(*table, 0, row, "Method: " + (e.panelMethodTitle.empty() ? eq.MethodTitleText(true) : e.panelMethodTitle), 0);
    ++row;
    Text(*table, 0, row, FormatDateTimeHeader(e.estimationTime).c_str(), 0);
    ++row;
    for (int line = 0; line < EqEstimates::kFirstNote; ++line)
        if (!e.Note(line).empty()) Wrapped(*table, row, e.Note(line));
    for (int line = EqEstimates::kFirstNote; line < e.NoteCount(); ++line)
        if (!e.Note(line).empty()) Wrapped(*table, row, e.Note(line));
    // ARCH puts a formula mean among its notes, before the variance equation.
    if (!eq.labelText && eq.coarseMethod != kMethodArch) Wrapped(*table, row, UpperAscii(eq.EstimationEquationText()));
    if ((eq.coarseMethod == kMethodTSLS || eq.coarseMethod == kMethodGMM) && eq.instruments) {
        Wrapped(*table, row, "Instrument list: " + UpperAscii(*eq.instruments));
        // ARMA terms bring their own lagged instruments unless NOEXINST;
        // a panel formula brings them only when it is linear in its
        // coefficients, which its estimates do not record, so the line is
        // left out rather than risk a false one.
        const bool panelFormula = !e.panelMethodTitle.empty() && !eq.labelText;
        // Root rows 0 and 2 hold the real parts of the AR and MA roots, so either being filled
        // shows that the equation has ARMA terms.
        if ((!e.rootRows[0].empty() || !e.rootRows[2].empty()) && !panelFormula)
            Wrapped(*table, row,
                    std::string("Lagged dependent variable & regressors ") + (eq.options.Has("NOEXINST") ? "not " : "") +
                        "added to instrument list");
    }
    Rule(*table, row);

    // The separator becomes a word of its own, "*", which the coefficient block takes as the place
    // for its second heading.
    const std::vector<std::string> labels = SplitLabelWords(eq.CoefficientLabelText(" * ", false));
    const int written =
        WriteCoefficientBlock(eq, *table, row, labels, eq.labelText || eq.trailingLabelText ? "Variable" : "", lagColumns);
    // A pool writes its own effects; a panel equation's follow its
    // coefficients.
    if (insert) (*insert)(*table, row, written);
    else if (e.effectsEstimates) WriteEffectsSpec(e.effectsEstimates->EffectsSpecRows(eq), *table, row);
    else if (!e.panelMethodTitle.empty()) WriteEffectsSpec(FixedEffectsOfOptions(eq), *table, row);
    Rule(*table, row);
    WriteSummaryStats(eq, *table, row, lagColumns);
    if (eq.coarseMethod == kMethodCensored && e.censoringCounts.size() == 3)
        WriteCensoringCounts(e, *table, row, lagColumns);
    WriteRoots(e, *table, row, lagColumns);
    if (lagColumns) WriteLagDistributions(eq, *table, row, labels);
    if (ErrorPending()) return nullptr;
    // Past the last error check the new table passes to the caller. For a supplied table this does
    // nothing.
    made.release();
    return table;
}

// Widens columns until each text starts at least one blank after the one before it. It simulates
// the layout of every visible row in characters, ten width units to a character, so a width of 190
// holds 19.
void FitColumnsToText(Table& table, int rowCount) {
    const int columns = table.GetColumnCount();
    // Columns only grow, so a few passes settle every row; a row fitted
    // before a later widening stays fitted.
    for (int pass = 0; pass < 4; ++pass) {
        bool widened = false;
        for (int row = 0; row < rowCount && row < table.GetRowCount(); ++row) {
            const int style = table.GetRowStyle(row);
            // Hidden rows, rules and spanning rows do not follow the column layout, so they must
            // not influence the widths.
            if (Table::IsRowStyleHidden(style, kVisibleInText) || (style & (kRowSpanning | kRowRule))) continue;
            // The end of the last text drawn and of the column it belongs to.
            int position = 0, textEnd = -1, ownEnd = -1;
            // position is where the current column starts. textEnd can run past ownEnd when a text
            // overflows its column; empty columns advance position but not ownEnd, so they absorb
            // the overflow.
            for (int column = 0; column < columns; ++column) {
                const int width = table.GetColumnWidth(column) / 10;
                cell* view = table.GetCell(column, row);
                std::string text;
                if (view && !view->IsEmpty() && view->GetKind() != kCellGraph) text = view->GetText(0, "NA").c_str();
                while (!text.empty() && text.back() == ' ') text.pop_back();
                if (text.empty()) {
                    position += width;
                    continue;
                }
                const int length = static_cast<int>(text.size());
                int offset = 0;
                if (length < width) {
                    const int justify = view->GetJustification();
                    if (justify & kCellJustifyRight) offset = width - length;
                    else if (justify & kCellJustifyCentre) offset = (width - length) / 2;
                }
                const int leading = static_cast<int>(text.find_first_not_of(' '));
                // The text before must end one blank before this one starts.
                // When it ran past its own column, the column just left of
                // this one takes the missing characters; when this text is
                // right-justified and fills its column, its column does.
                const int deficit = textEnd + 1 - (position + offset + leading);
                // textEnd exceeds ownEnd only after an earlier text in the row, so column is at
                // least 1 here and column - 1 is valid.
                if (deficit > 0 && textEnd > ownEnd) {
                    table.SetColumnWidth(column - 1, table.GetColumnWidth(column - 1) + 10 * deficit);
                    // The column to the left has just grown, so this one starts further right for
                    // the rest of the row.
                    position += deficit;
                    widened = true;
                } else if (deficit > 0 && length >= width && (view->GetJustification() & kCellJustifyRight)) {
                    table.SetColumnWidth(column, table.GetColumnWidth(column) + 10 * deficit);
                    // The added width goes in front of the right-justified text. A 10-character
                    // number in a column of 10 with a deficit of 1 starts one character later.
                    offset = width + deficit - length;
                    widened = true;
                }
                textEnd = position + offset + length;
                // The width is read again because the branch above may have changed it since the
                // start of this column.
                position += table.GetColumnWidth(column) / 10;
                ownEnd = position;
            }
        }
        // A pass that changes nothing has found every row fitted, so the remaining passes are
        // skipped.
        if (!widened) return;
    }
}

// Fills the table and then finishes it. The order matters: row marks the end of the content only
// after filling, and both hiding and fitting depend on it. Ownership of a new table passes through
// to the caller, and null is returned when filling failed.
Table* MakeOutputTable(const Equation& eq, Table* table, int& row, const OutputTableInsert* insert, int extraRows) {
    Table* result = FillOutputTable(eq, row, table, insert, extraRows);
    if (result && !ErrorPending()) {
        result->HideRowsFrom(row);
        FitColumnsToText(*result, row);
    }
    return result;
}
