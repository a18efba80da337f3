// The views and procedures of estimated binary, count and ordered
// equations: the dependent variable's frequencies, the prediction tables,
// the goodness-of-fit tests, the regressors' statistics by category and
// MAKELIMITS, each from a model rebuilt at the estimates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/limited_dependent/choice_dialog_records.h"
#include "estimation/equation/limited_dependent/choice_estimation.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// Flag passed with the numbers and most column heads; plain text lines pass 0 instead.
constexpr uint32_t kRight = 2;

// The name is upper-cased for display only; an equation without a name appears as "Untitled", also
// in the history text of MakeLimitObject.
std::string NameOf(Equation& eq) { return eq.HasName() ? UpperAscii(eq.GetNameChars()) : std::string("Untitled"); }

// Twelve significant digits without trailing zeros, so a cutoff of 0.5 prints as "0.5" and not as
// a padded decimal.
std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Writes one text into column 0 and moves the caller's row cursor on. The views lay out their
// tables through this one cursor, so its final value is also where HideRowsFrom cuts off the rows
// that were reserved but not filled.
void Line(Table& table, int& row, const std::string& text) {
    table.SetTextCharsAndFlags(0, row, text.c_str(), 0);
    ++row;
}

// Takes three rows: the title, the equation's name and the time of estimation. A time of 0 stands
// in when there are no estimates, although the views reach this only after RebuildRun has checked
// for them.
void Heading(Table& table, int& row, const std::string& title, Equation& eq) {
    Line(table, row, title);
    Line(table, row, "Equation: " + NameOf(eq));
    Line(table, row, FormatDateTimeHeader(eq.estimates ? eq.estimates->estimationTime : 0).c_str());
}

// A ratio that is NA when its divisor is below the floor.
double Ratio(double a, double b, double floor = 1.0) { return b < floor ? NA : a / b; }

// The model of an estimated equation of the methods at its estimates.
bool RebuildRun(Equation& eq, std::initializer_list<int> methods, std::unique_ptr<EqHandler>& handler, ChoiceRun& run) {
    // An error that is already pending stops the rebuild here, so it reaches the user unchanged
    // instead of being replaced by one of the errors below.
    if (ErrorPending()) return false;
    // The method is checked before the estimates, so an equation of another method gets the method
    // error even if it was never estimated. The list also protects the callers' static_cast of
    // run.model to the binary or ordered class: it must name only methods whose model has that
    // class.
    if (std::find(methods.begin(), methods.end(), eq.coarseMethod) == methods.end()) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    // The handler is handed back through the reference and lives in the caller beside the run, so
    // it is not destroyed when this function returns. Its constructor can leave an error pending,
    // which is tested before the run is prepared.
    handler = std::make_unique<EqHandler>(eq);
    if (ErrorPending() || !handler->PrepareChoiceRun(run, true)) return false;
    // The value of the likelihood is dropped; the call is made for its side effects. It refreshes
    // the index of every row, from which the category probabilities are formed, and the binary
    // model's fitted probabilities. Without it the views would read empty or stale vectors. A
    // non-positive probability leaves an error pending, and the rebuild then reports failure.
    run.model->LogLikelihood();
    return !ErrorPending();
}

// A cutoff text that reads as a number in (0, 1), NA otherwise.
double CutoffOf(const std::string& text) {
    // The whole text must be consumed: "0.5" passes, while "0.5x", "0.5 " with a trailing blank
    // and the empty text give NA. Both bounds are excluded, so 0 and 1 give NA too, and a parsed
    // NaN fails the comparisons.
    char* end = nullptr;
    const double c = std::strtod(text.c_str(), &end);
    return end && end != text.c_str() && *end == '\0' && c > 0.0 && c < 1.0 ? c : NA;
}

// A positive whole number written in full, 0 otherwise.
int PositiveCount(const std::string& text) {
    // At most seven digits are accepted, so the conversion below cannot overflow an int. Signs,
    // blanks and decimal points are refused: "10" gives 10, while "+10", "1e3" and "0" all give 0.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(text.c_str());
}

}  // namespace

// Shared by the dialog loop and the batch path of ShowGoodnessOfFit; an empty result means the
// record is acceptable. Grouping by a series takes precedence, and then the number of groups is
// not looked at. With one cell per distinct value the number of groups is not needed, so it is not
// checked either.
std::string GoodnessOfFitProblem(const GoodnessOfFitRecord& record) {
    if (record.bySeries) {
        if (record.seriesText.find_first_not_of(' ') == std::string::npos) return "Please enter valid series name";
    } else if (record.quantiles && PositiveCount(record.groupsText) <= 0) {
        return "Invalid number of groups";
    }
    return std::string();
}

// Tabulates run.counts, which runs parallel to run.values, and keeps a running sum for the
// cumulative columns. Counts of 3, 5 and 2 over 10 rows give cumulative counts 3, 8 and 10 and
// cumulative percentages 30, 80 and 100. The caller owns the returned table; null means an error
// is pending.
Table* ShowDependentFrequencies(Equation& eq) {
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodOrdered, kMethodCount, kMethodBinary}, handler, run)) return nullptr;
    const int m = static_cast<int>(run.values.size()), n = run.data.n;
    // The row count is an upper bound: the layout below fills m + 8 rows and HideRowsFrom takes
    // care of the rest. A line added to the layout has to stay within this reserve.
    auto table = std::make_unique<DenseTable>(6, m + 12, 110, 0);
    table->SetTitle(vstring("Dependent Variable Frequencies"));
    table->SetColumnWidth(0, 100);
    table->SetColumnWidth(5, 10);
    int row = 0;
    Heading(*table, row, "Dependent Variable Frequencies", eq);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(3, row++, "                     Cumulative", 0);
    const char* heads[5] = {"Dep. Value", "Count", "Percent", "Count", "Percent"};
    for (int c = 0; c < 5; ++c) table->SetTextCharsAndFlags(c, row, heads[c], kRight);
    ++row;
    table->SetRowRule(row++);
    int cumulative = 0;
    for (int j = 0; j < m; ++j) {
        const int c = run.counts[static_cast<size_t>(j)];
        cumulative += c;
        table->SetNumberSpecAndFlags(0, row, run.values[static_cast<size_t>(j)], 9, kRight);
        table->SetNumberSpecAndFlags(1, row, c, 9, kRight);
        table->SetNumberSpecAndFlags(2, row, 100.0 * c / n, 7.2, kRight);
        table->SetNumberSpecAndFlags(3, row, cumulative, 9, kRight);
        table->SetNumberSpecAndFlags(4, row, 100.0 * cumulative / n, 7.2, kRight);
        ++row;
    }
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return table.release();
}

// Settles the cutoff first, then rebuilds the model, then fills two blocks from one set of
// tallies: classification by the cutoff and expected counts from the probabilities. Ordered
// equations are passed on to ShowOrderedPrediction, where the cutoff has no part. The caller owns
// the returned table; null means an error is pending.
Table* ShowExpectationPrediction(Equation& eq, const std::string& cutoffText) {
    if (ErrorPending()) return nullptr;
    if (eq.coarseMethod == kMethodOrdered) return ShowOrderedPrediction(eq);
    if (eq.coarseMethod != kMethodBinary) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    // A typed cutoff in (0, 1) holds; otherwise the dialog asks until it
    // gets one, or without it the default holds and a typed value outside
    // (0, 1) is refused.
    double c = CutoffOf(cutoffText);
    // A usable typed cutoff skips the dialog altogether. An unusable one is not carried into the
    // dialog, which opens with 0.5.
    if (IsMissing(c)) {
        if (HasDialog("EQ_BINARYPREDICT") && CanShowDialog()) {
            CutoffRecord cutoff;
            cutoff.text = "0.5";
            for (;;) {
                // Leaving the dialog sets the silent error, so callers still see a pending error
                // and a null table, and no table is built.
                if (RunDialog("EQ_BINARYPREDICT", cutoff) != kDialogOk) {
                    SetError(kErrorSilent);
                    return nullptr;
                }
                c = CutoffOf(cutoff.text);
                if (!IsMissing(c)) break;
                ShowStatusText("Threshold must be between 0 and 1");
            }
        } else if (cutoffText.empty()) {
            c = 0.5;
        } else {
            SetError(kErrorProbabilityRange);
            return nullptr;
        }
    }
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodBinary}, handler, run)) return nullptr;
    // A reference into the model, not a copy: it is valid only while run lives, and it holds
    // values because RebuildRun has evaluated the likelihood.
    const auto& p = static_cast<BinaryChoiceModel&>(*run.model).probability;
    const int n = run.data.n;
    // a[g][0] counts the rows with observed outcome g whose probability exceeds the cutoff, and
    // a[g][1] sums their probabilities, the expected number of ones among them. The comparison is
    // strict, so a probability equal to the cutoff is classed as Dep=0, in line with the label
    // "P(Dep=1)<=C".
    double n0 = 0, n1 = 0, a[2][2] = {{0, 0}, {0, 0}};
    for (int t = 0; t < n; ++t) {
        const int g = run.data.y[static_cast<size_t>(t)] == 1.0 ? 1 : 0;
        (g ? n1 : n0) += 1;
        if (p[static_cast<size_t>(t)] > c) a[g][0] += 1;
        a[g][1] += p[static_cast<size_t>(t)];
    }
    auto table = std::make_unique<DenseTable>(7, 35, 110, 0);
    table->SetTitle(vstring("Expectation-Prediction Evaluation for Binary Specification"));
    table->SetColumnWidth(0, 140);
    int row = 0;
    Heading(*table, row, "Expectation-Prediction Evaluation for Binary Specification", eq);
    Line(*table, row, "Success cutoff: C = " + G12(c));
    table->SetRowRule(row++);
    const char* labels[2][2] = {{"P(Dep=1)<=C", "P(Dep=1)>C"}, {"E(# of Dep=0)", "E(# of Dep=1)"}};
    for (int s = 0; s < 2; ++s) {
        const double format = s == 0 ? 9.0 : 9.2;
        // The constant-only model gives every row the share of ones. In the classification block
        // this share is turned into 0 or 1 by the same strict cutoff, so all rows fall on one
        // side. With n0 = 40, n1 = 60 and C = 0.5, pi is 1 in the first block, which gets all 60
        // ones and no zeros right. It stays 0.6 in the second, where the expected correct counts
        // are 16 zeros and 36 ones.
        double pi = n1 / n;
        if (s == 0) pi = pi > c ? 1.0 : 0.0;
        table->SetTextCharsAndFlags(1, row, "           Estimated Equation", 0);
        table->SetTextCharsAndFlags(4, row, "           Constant Probability", 0);
        ++row;
        const char* heads[3] = {"Dep=0", "Dep=1", "Total"};
        for (int h = 0; h < 3; ++h) {
            table->SetTextCharsAndFlags(1 + h, row, heads[h], kRight);
            table->SetTextCharsAndFlags(4 + h, row, heads[h], kRight);
        }
        ++row;
        table->SetRowRule(row++);
        // Writes one row: the equation's three figures in columns 1 to 3 and the constant model's
        // in 4 to 6. With constant false the last three columns stay blank and the k arguments are
        // ignored; the two gain rows use this, as they already compare both models.
        auto put = [&](const char* label, double e0, double e1, double e2, double k0, double k1, double k2, double fmt,
                       bool constant) {
            table->SetTextCharsAndFlags(0, row, label, 0);
            table->SetNumberSpecAndFlags(1, row, e0, fmt, kRight);
            table->SetNumberSpecAndFlags(2, row, e1, fmt, kRight);
            table->SetNumberSpecAndFlags(3, row, e2, fmt, kRight);
            if (constant) {
                table->SetNumberSpecAndFlags(4, row, k0, fmt, kRight);
                table->SetNumberSpecAndFlags(5, row, k1, fmt, kRight);
                table->SetNumberSpecAndFlags(6, row, k2, fmt, kRight);
            }
            ++row;
        };
        // a holds only the side predicted as one, so the side predicted as zero is found by
        // subtraction from the observed totals. The same expressions serve both blocks, with s
        // choosing counts or sums of probabilities.
        const double first0 = n0 - a[0][s], first1 = n1 - a[1][s];
        put(labels[s][0], first0, first1, first0 + first1, n0 - pi * n0, n1 - pi * n1, n - pi * n, format, true);
        put(labels[s][1], a[0][s], a[1][s], a[0][s] + a[1][s], pi * n0, pi * n1, pi * n, format, true);
        put("Total", n0, n1, n, n0, n1, n, format, true);
        // Correct means predicted zero among the observed zeros and predicted one among the
        // observed ones: the complement of a[0][s], but a[1][s] itself.
        const double c0 = n0 - a[0][s], c1 = a[1][s], k0 = n0 - pi * n0, k1 = pi * n1;
        put("Correct", c0, c1, c0 + c1, k0, k1, k0 + k1, format, true);
        const double pc0 = 100 * Ratio(c0, n0), pc1 = 100 * Ratio(c1, n1), pc = 100 * Ratio(c0 + c1, n);
        const double pk0 = 100 * Ratio(k0, n0), pk1 = 100 * Ratio(k1, n1), pk = 100 * Ratio(k0 + k1, n);
        put("% Correct", pc0, pc1, pc, pk0, pk1, pk, 9.2, true);
        put("% Incorrect", 100 - pc0, 100 - pc1, 100 - pc, 100 - pk0, 100 - pk1, 100 - pk, 9.2, true);
        put("Total Gain*", 100 * Ratio(c0 - k0, n0), 100 * Ratio(c1 - k1, n1), 100 * Ratio(c0 + c1 - k0 - k1, n), 0, 0, 0,
            9.2, false);
        // The divisor is the number the constant model gets wrong: pi * n0 among the zeros and n1
        // - pi * n1 among the ones. With n0 = 40 and pi = 0.6 it gets 24 zeros wrong and 16 right;
        // an equation with 25 right has a total gain of 22.5 points and a percent gain of 100 * 9
        // / 24 = 37.5. Where the constant model makes no error there is nothing to correct, and
        // the result is NA.
        auto gain = [](double a1, double d) { return d > 0 ? 100 * a1 / d : NA; };
        put("Percent Gain**", gain(c0 - k0, pi * n0), gain(c1 - k1, n1 - pi * n1),
            gain(c0 + c1 - k0 - k1, pi * n0 + n1 - pi * n1), 0, 0, 0, 9.2, false);
        table->SetRowRule(row++);
    }
    Line(*table, row, "*Change in \"% Correct\" from default (constant probability) specification");
    Line(*table, row, "**Percent of incorrect (default) prediction corrected by equation");
    table->HideRowsFrom(row);
    return table.release();
}

// Predicts for each row the category with the highest probability and compares the hits with those
// of always predicting the most frequent category. The two hit vectors then feed two prediction
// blocks and one block of gains. The caller owns the returned table; null means an error is
// pending.
Table* ShowOrderedPrediction(Equation& eq) {
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodOrdered}, handler, run)) return nullptr;
    auto& model = static_cast<OrderedChoiceModel&>(*run.model);
    const int m = model.Categories(), n = run.data.n;
    std::vector<int> correct(static_cast<size_t>(m), 0), constantCorrect(static_cast<size_t>(m), 0);
    // The constant model's prediction as a 1-based category. max_element returns the first
    // maximum, so equal counts resolve to the lower category. With counts 20, 50 and 30 the mode
    // is 2, and the constant model's hits become 0, 50 and 0.
    const int mode = static_cast<int>(std::max_element(run.counts.begin(), run.counts.end()) - run.counts.begin()) + 1;
    for (int t = 0; t < n; ++t) {
        // The search starts below any probability, so category 1 is taken first, and the strict
        // comparison leaves ties with the lowest category. Categories count from 1 while the
        // vectors count from 0, hence the - 1 when a hit is recorded.
        int best = 1;
        double bestP = -1.0;
        for (int j = 1; j <= m; ++j) {
            const double p = model.CategoryProbability(t, j);
            if (p > bestP) best = j, bestP = p;
        }
        const int observed = run.category[static_cast<size_t>(t)];
        if (best == observed) ++correct[static_cast<size_t>(observed - 1)];
        if (mode == observed) ++constantCorrect[static_cast<size_t>(observed - 1)];
    }
    auto table = std::make_unique<DenseTable>(6, 3 * m + 30, 110, 0);
    table->SetTitle(vstring("Prediction Evaluation for Ordered Specification"));
    int row = 0;
    Heading(*table, row, "Prediction Evaluation for Ordered Specification", eq);
    table->SetRowRule(row++);
    const int totalCorrect = std::accumulate(correct.begin(), correct.end(), 0);
    const int totalConstant = std::accumulate(constantCorrect.begin(), constantCorrect.end(), 0);
    for (int block = 0; block < 2; ++block) {
        const std::vector<int>& hits = block == 0 ? correct : constantCorrect;
        Line(*table, row, block == 0 ? "          Estimated Equation" : "    Constant Probability Spec.");
        const char* heads[6] = {"Dep. Value", "Obs.  ", "Correct ", "Incorrect", "% Correct", "% Incorrect"};
        for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, heads[c], kRight);
        ++row;
        table->SetRowRule(row++);
        // With total set, the first column reads "Total" and value is ignored, so the totals row
        // below passes 0 for it.
        auto put = [&](double value, bool total, int count, int hit) {
            if (total) table->SetTextCharsAndFlags(0, row, "Total", kRight);
            else table->SetNumberSpecAndFlags(0, row, value, 7.0, kRight);
            table->SetNumberSpecAndFlags(1, row, count, 7.0, kRight);
            table->SetNumberSpecAndFlags(2, row, hit, 7.0, kRight);
            table->SetNumberSpecAndFlags(3, row, count - hit, 7.0, kRight);
            const double pc = 100.0 * hit / count;
            table->SetNumberSpecAndFlags(4, row, pc, 7.3, kRight);
            table->SetNumberSpecAndFlags(5, row, 100 - pc, 7.3, kRight);
            ++row;
        };
        for (int j = 0; j < m; ++j)
            put(run.values[static_cast<size_t>(j)], false, run.counts[static_cast<size_t>(j)], hits[static_cast<size_t>(j)]);
        put(0, true, n, block == 0 ? totalCorrect : totalConstant);
        table->SetRowRule(row++);
    }
    Line(*table, row, "  Gain over Constant Prob. Spec.");
    table->SetTextCharsAndFlags(2, row, "Equation ", kRight);
    table->SetTextCharsAndFlags(3, row, "Constant ", kRight);
    ++row;
    const char* heads[6] = {"Dep. Value", "Obs.  ", "% Incorrect", "% Incorrect", "Total Gain*", "Pct. Gain**"};
    for (int c = 0; c < 6; ++c) table->SetTextCharsAndFlags(c, row, heads[c], kRight);
    ++row;
    table->SetRowRule(row++);
    // The gain is the fall in the percentage of wrong predictions. For 50 rows with 30 hits by the
    // equation and none by the constant model, e is 40 and c is 100, so both gains are 60. In the
    // mode's own category the constant model is never wrong: c is 0, the total gain is zero or
    // negative and the percentage gain is NA.
    auto gainRow = [&](double value, bool total, int count, int hit, int constantHit) {
        if (total) table->SetTextCharsAndFlags(0, row, "Total", kRight);
        else table->SetNumberSpecAndFlags(0, row, value, 7.0, kRight);
        const double e = 100.0 * (count - hit) / count, c = 100.0 * (count - constantHit) / count;
        table->SetNumberSpecAndFlags(1, row, count, 7.0, kRight);
        table->SetNumberSpecAndFlags(2, row, e, 7.3, kRight);
        table->SetNumberSpecAndFlags(3, row, c, 7.3, kRight);
        table->SetNumberSpecAndFlags(4, row, c - e, 7.3, kRight);
        table->SetNumberSpecAndFlags(5, row, c > 0 ? 100.0 * (c - e) / c : NA, 7.3, kRight);
        ++row;
    };
    for (int j = 0; j < m; ++j)
        gainRow(run.values[static_cast<size_t>(j)], false, run.counts[static_cast<size_t>(j)], correct[static_cast<size_t>(j)],
                constantCorrect[static_cast<size_t>(j)]);
    gainRow(0, true, n, totalCorrect, totalConstant);
    table->SetRowRule(row++);
    Line(*table, row, "*Change in \"% Correct\" from default (constant probability) specification");
    Line(*table, row, "**Percent of incorrect (default) prediction corrected by equation");
    table->HideRowsFrom(row);
    return table.release();
}

// Reads the options into a record, lets the dialog change it, and then works in stages: a grouping
// value per row, a cell per row, sums per cell, the two statistics and the table. Per-row vectors
// are indexed by estimation row throughout, even when NAs in the grouping leave rows out; only
// order is indexed by rank. The caller owns the returned table; null means an error is pending.
Table* ShowGoodnessOfFit(Equation& eq, const std::vector<std::string>& options) {
    if (ErrorPending()) return nullptr;
    if (eq.coarseMethod != kMethodBinary) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    GoodnessOfFitRecord record;
    bool noDialog = false;
    for (const std::string& item : options) {
        // Options are matched in upper case, but the series text is cut from the item as typed. An
        // L= without a positive count matches no branch and ends in the error at the bottom, as
        // does any unknown word. A bare number sets the number of groups and, unlike S=, does not
        // suppress the dialog.
        const std::string word = UpperAscii(item);
        if (word.empty()) continue;
        if (word == "H") noDialog = true;
        else if (word == "U") record.randomize = 0;
        else if (word == "V") record.distinct = 1, record.quantiles = 0;
        else if (word.rfind("L=", 0) == 0 && PositiveCount(word.substr(2)) > 0) record.maxCellsText = word.substr(2);
        else if (word.rfind("S=", 0) == 0) {
            noDialog = true;
            record.bySeries = 1, record.byRisk = 0;
            // A quoted expression is the text inside its quotes: the
            // quotes only keep its commas and blanks in one option.
            vstring text(item.substr(2).c_str());
            text.Trim();
            record.seriesText = text.Dequote().c_str();
        } else if (PositiveCount(word) > 0) {
            record.groupsText = word;
        } else {
            SetError(kErrorIncompleteInBatch);
            return nullptr;
        }
    }
    if (!noDialog && HasDialog("EQ_BINARYCHISQUARE") && CanShowDialog()) {
        // The same record goes back into the dialog after a problem, so the other entries survive
        // the retry. Only the number of groups is reset, to 10, and only when the grouping is by
        // risk.
        for (;;) {
            if (RunDialog("EQ_BINARYCHISQUARE", record) != kDialogOk) {
                SetError(kErrorSilent);
                return nullptr;
            }
            const std::string problem = GoodnessOfFitProblem(record);
            if (problem.empty()) break;
            ShowStatusText(problem.c_str());
            if (!record.bySeries) record.groupsText = "10";
        }
    } else if (!GoodnessOfFitProblem(record).empty()) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    const bool bySeries = record.bySeries != 0, randomize = record.randomize != 0;
    const bool distinct = record.distinct != 0 && !record.quantiles;
    // Text that is not a positive count becomes 1 here, which keeps the arithmetic below valid; in
    // quantile mode the test for fewer than two cells then refuses it. That can arise when
    // grouping by a series, as the number of groups was not checked for it.
    const int groups = std::max(1, PositiveCount(record.groupsText));
    const int maximumCells = PositiveCount(record.maxCellsText) > 0 ? PositiveCount(record.maxCellsText) : 100;
    std::string seriesText = record.seriesText;
    {
        const size_t first = seriesText.find_first_not_of(' ');
        seriesText = first == std::string::npos ? std::string()
                                                : seriesText.substr(first, seriesText.find_last_not_of(' ') - first + 1);
    }
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodBinary}, handler, run)) return nullptr;
    auto& model = static_cast<BinaryChoiceModel&>(*run.model);
    const std::vector<double> p = model.probability;
    // The generalized residual times regressor j is a row's score for coefficient j; these
    // products form the last k columns of the Andrews test.
    const std::vector<double> g = model.Residuals(2);
    const int k = run.data.K();

    // The grouping values: the predicted risk, or the series or expression
    // at each estimation row; the rows where it is NA are left out.
    std::vector<double> grouping = p;
    bool adjusted = false;
    std::vector<int> used;
    if (bySeries) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        RPNequation formula;
        if (!seriesText.empty() && page) {
            formula.Compile(seriesText.c_str(), 0);
            if (!ErrorPending()) formula.PrepareEvaluation(true);
        }
        if (seriesText.empty() || !page || ErrorPending()) {
            // The error raised by the formula is replaced with one that names the text the user
            // gave. Errors that arise later, while rows are evaluated, are passed on as they are.
            if (ErrorPending()) ClearError();
            SetErrorWithChars(kErrorNotASeriesArgument, seriesText.c_str(), "");
            return nullptr;
        }
        // Workfile rows and estimation rows differ: run.rows maps r to the row at which the
        // expression is evaluated, and the value is stored under r, beside p, g and y. The loop
        // stops at the first error.
        formula.SelectEvaluator(true);
        for (int r = 0; r < run.data.n && !ErrorPending(); ++r)
            grouping[static_cast<size_t>(r)] = formula.Evaluate(run.rows[static_cast<size_t>(r)]);
        if (ErrorPending()) return nullptr;
    }
    for (int r = 0; r < run.data.n; ++r) {
        if (IsMissing(grouping[static_cast<size_t>(r)])) adjusted = true;
        else used.push_back(r);
    }
    if (used.empty()) {
        SetError(kErrorInsufficientObservationsForProcedure);
        return nullptr;
    }
    // From here on n counts the rows that have a grouping value, which can be fewer than
    // run.data.n.
    const int n = static_cast<int>(used.size());

    // Cells of the grouping values: balanced quantile groups in their
    // order (tied values in row order), ties kept in one cell with "U";
    // or one cell per distinct value. cell[r] is indexed by estimation row.
    std::vector<int> order = used;
    // The sort is stable, so tied values stay in row order. Splitting ties between quantile groups
    // therefore involves no random draw, and the same data give the same cells each time.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return grouping[static_cast<size_t>(a)] < grouping[static_cast<size_t>(b)]; });
    std::vector<int> cell(static_cast<size_t>(run.data.n), -1);
    int cells = 0;
    auto valueAt = [&](int i) { return grouping[static_cast<size_t>(order[static_cast<size_t>(i)])]; };
    if (distinct) {
        for (int i = 0; i < n; ++i) {
            // Equal values are adjacent after the sort, so a comparison with the predecessor finds
            // each new value. The sorted values 1, 1, 2, 5 give cells 0, 0, 1, 2 and a count of 3.
            if (i == 0 || valueAt(i) != valueAt(i - 1)) ++cells;
            cell[static_cast<size_t>(order[static_cast<size_t>(i)])] = cells - 1;
        }
        if (cells > maximumCells) {
            SetErrorWithChars(kErrorTooManyCells, std::to_string(cells).c_str(), std::to_string(maximumCells).c_str());
            return nullptr;
        }
    } else {
        cells = groups;
        for (int i = 0; i < n; ++i) {
            // The product is formed in long long because rank times groups can exceed an int. Ten
            // rows in four groups get 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, so the sizes differ by at most
            // one.
            int group = static_cast<int>(static_cast<long long>(i) * groups / n);
            // A tied row takes the cell its predecessor ended up in, which carries a whole run of
            // ties into the cell of its first row. If ranks 2 to 4 tie in the example of ten rows
            // and four groups, all three go to cell 0 and cell 1 stays empty. Later code therefore
            // has to allow for cells without rows.
            if (!randomize && i > 0 && valueAt(i) == valueAt(i - 1)) group = cell[static_cast<size_t>(order[static_cast<size_t>(i - 1)])];
            cell[static_cast<size_t>(order[static_cast<size_t>(i)])] = group;
        }
    }
    if (cells < 2) {
        SetErrorWithChars(kErrorTooFewCategories, std::to_string(cells).c_str(), "");
        return nullptr;
    }
    struct Cell {
        // The infinities make the first value of a cell both its minimum and its maximum. A cell
        // that keeps them has a count of 0 and is skipped by the statistic and the table.
        double low = INFINITY, high = -INFINITY, o0 = 0, o1 = 0, e0 = 0, e1 = 0, count = 0;
    };
    std::vector<Cell> stats(static_cast<size_t>(cells));
    for (int t : used) {
        Cell& c = stats[static_cast<size_t>(cell[static_cast<size_t>(t)])];
        const double pt = p[static_cast<size_t>(t)], gt = grouping[static_cast<size_t>(t)];
        c.low = std::min(c.low, gt), c.high = std::max(c.high, gt);
        (run.data.y[static_cast<size_t>(t)] == 1.0 ? c.o1 : c.o0) += 1;
        c.e0 += 1 - pt, c.e1 += pt, c.count += 1;
    }
    double hl = 0.0;
    int filled = 0;
    for (const Cell& c : stats)
        if (c.count > 0) {
            // The squared gap between actual and expected ones over count * pbar * (1 - pbar),
            // where pbar is the cell's mean probability. For 10 rows with 6 actual and 4 expected
            // ones, e0 is 6 and the term is 4 / (0.6 * 4) = 1.667. The test on count avoids a
            // division by zero for empty cells.
            hl += (c.o1 - c.e1) * (c.o1 - c.e1) / ((c.e0 / c.count) * c.e1);
            ++filled;
        }
    if (bySeries) hl = NA;
    // Andrews: 1'Z (Z'Z)^- Z'1 over the cell columns (y - p in the cell)
    // and the score columns g x_j, collinear columns dropped.
    const int q = cells + k;
    // Element (i, j) of Z'Z is kept at (i + 1, j + 1), since row and column 0 belong to the
    // border, which is not used here. Only the lower triangle is summed. The cell columns come
    // first, then the k score columns, and sums holds Z'1 in the same order.
    BorderedMatrix zz;
    zz.Resize(q + 1);
    std::vector<double> sums(static_cast<size_t>(q), 0.0), z(static_cast<size_t>(q));
    for (int t : used) {
        std::fill(z.begin(), z.end(), 0.0);
        // A row is nonzero in just one cell column, its own, because the cells do not overlap.
        z[static_cast<size_t>(cell[static_cast<size_t>(t)])] = run.data.y[static_cast<size_t>(t)] - p[static_cast<size_t>(t)];
        for (int j = 0; j < k; ++j) z[static_cast<size_t>(cells + j)] = g[static_cast<size_t>(t)] * run.data.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
        for (int i = 0; i < q; ++i) {
            sums[static_cast<size_t>(i)] += z[static_cast<size_t>(i)];
            for (int j = 0; j <= i; ++j) zz(i + 1, j + 1) += z[static_cast<size_t>(i)] * z[static_cast<size_t>(j)];
        }
    }
    // Columns are accepted greedily: each candidate joins those already kept, and stays only if
    // the enlarged block still factors at the tolerance. Cell columns are tried first, so a score
    // column that they explain is the one to go. In a logit, for example, the generalized residual
    // equals y - p, and the score column of a constant is the sum of the cell columns. The column
    // of an empty cell is all zeros and drops out too.
    std::vector<int> kept;
    for (int i = 0; i < q; ++i) {
        // The block is copied afresh from zz for each candidate, so zz itself is never factored
        // and stays intact for the next trial and for the final solve.
        BorderedMatrix trial;
        trial.Resize(static_cast<int>(kept.size()) + 2);
        std::vector<int> with = kept;
        with.push_back(i);
        for (size_t a = 0; a < with.size(); ++a)
            for (size_t b = 0; b <= a; ++b) trial(static_cast<int>(a) + 1, static_cast<int>(b) + 1) = zz(with[a] + 1, with[b] + 1);
        if (FactorCholesky(trial, 1, static_cast<int>(with.size()), 1e-9)) kept = with;
    }
    double andrews = NA;
    if (!kept.empty()) {
        BorderedMatrix sub;
        const int r = static_cast<int>(kept.size());
        sub.Resize(r + 1);
        std::vector<double> s(static_cast<size_t>(r));
        for (int a = 0; a < r; ++a) {
            s[static_cast<size_t>(a)] = sums[static_cast<size_t>(kept[static_cast<size_t>(a)])];
            for (int b = 0; b <= a; ++b) sub(a + 1, b + 1) = zz(kept[static_cast<size_t>(a)] + 1, kept[static_cast<size_t>(b)] + 1);
        }
        // The solve overwrites x, while s must survive for the product s'x that gives the
        // statistic. If nothing was kept or the factorisation fails, andrews stays NA and its line
        // is left out of the table.
        std::vector<double> x = s;
        if (FactorCholesky(sub, 1, r, 1e-9)) {
            SolveWithCholeskyFactor(sub, 1, r, x.data());
            andrews = 0.0;
            for (int a = 0; a < r; ++a) andrews += s[static_cast<size_t>(a)] * x[static_cast<size_t>(a)];
        }
    }

    // The H-L column and statistic belong to the grouping by risk only.
    const int columns = bySeries ? 8 : 9;
    auto table = std::make_unique<DenseTable>(columns, filled + 21, 100, 0);
    table->SetTitle(vstring("Goodness-of-Fit Evaluation for Binary Specification"));
    int row = 0;
    Line(*table, row, "Goodness-of-Fit Evaluation for Binary Specification");
    Line(*table, row, bySeries ? "Andrews Test" : "Andrews and Hosmer-Lemeshow Tests");
    Line(*table, row, "Equation: " + NameOf(eq));
    Line(*table, row, FormatDateTimeHeader(eq.estimates->estimationTime).c_str());
    // The note on ties appears only for quantile groups; with one cell per distinct value ties
    // always share a cell.
    Line(*table, row, "Grouping based upon " + (bySeries ? seriesText : std::string("predicted risk")) +
                          (randomize && !distinct ? " (randomize ties)" : ""));
    if (adjusted) Line(*table, row, "Sample adjusted for NAs in grouping series");
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(1, row, distinct ? " Value" : bySeries ? "         Quantile" : "    Quantile of Risk", 0);
    table->SetTextCharsAndFlags(3, row, "Dep=0", kRight);
    table->SetTextCharsAndFlags(5, row, "Dep=1", kRight);
    table->SetTextCharsAndFlags(7, row, "Total", kRight);
    if (!bySeries) table->SetTextCharsAndFlags(8, row, "H-L", kRight);
    ++row;
    const char* heads[8] = {"Low", "High", "Actual", "Expect", "Actual", "Expect", "Obs", "Value"};
    for (int c = 0; c < columns - 1; ++c) table->SetTextCharsAndFlags(c + 1, row, heads[c], kRight);
    ++row;
    table->SetRowRule(row++);
    int number = 0;
    Cell total;
    for (const Cell& c : stats) {
        // Empty cells are skipped without using up a number, so the printed groups run 1, 2, 3
        // without gaps and match the filled rows reserved in the table.
        if (c.count == 0) continue;
        table->SetNumberSpecAndFlags(0, row, ++number, 4, kRight);
        table->SetNumberSpecAndFlags(1, row, c.low, 6.4, kRight);
        table->SetNumberSpecAndFlags(2, row, c.high, 6.4, kRight);
        table->SetNumberSpecAndFlags(3, row, c.o0, 9, kRight);
        table->SetNumberSpecAndFlags(4, row, c.e0, 9.5, kRight);
        table->SetNumberSpecAndFlags(5, row, c.o1, 9, kRight);
        table->SetNumberSpecAndFlags(6, row, c.e1, 9.5, kRight);
        table->SetNumberSpecAndFlags(7, row, c.count, 9, kRight);
        if (!bySeries)
            table->SetNumberSpecAndFlags(8, row, (c.o1 - c.e1) * (c.o1 - c.e1) / ((c.e0 / c.count) * c.e1), 9.5, kRight);
        total.o0 += c.o0, total.o1 += c.o1, total.e0 += c.e0, total.e1 += c.e1, total.count += c.count;
        ++row;
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Total", 0);
    table->SetNumberSpecAndFlags(3, row, total.o0, 9, kRight);
    table->SetNumberSpecAndFlags(4, row, total.e0, 9.5, kRight);
    table->SetNumberSpecAndFlags(5, row, total.o1, 9, kRight);
    table->SetNumberSpecAndFlags(6, row, total.e1, 9.5, kRight);
    table->SetNumberSpecAndFlags(7, row, total.count, 9, kRight);
    if (!bySeries) table->SetNumberSpecAndFlags(8, row, hl, 9.5, kRight);
    ++row;
    table->SetRowRule(row++);
    // A statistic that is NA leaves no line at all, which is how the H-L result disappears when
    // the grouping is by a series.
    auto statistic = [&](const char* label, double value, int df) {
        if (IsMissing(value)) return;
        table->SetTextCharsAndFlags(0, row, label, 0);
        table->SetNumberSpecAndFlags(2, row, value, 9.4, kRight);
        table->SetTextCharsAndFlags(4, row, ("Prob. Chi-Sq(" + std::to_string(df) + ")").c_str(), 0);
        table->SetNumberSpecAndFlags(6, row, ChiSquareProb(value, df), 6.4, kRight);
        ++row;
    };
    // The degrees of freedom are the filled cells less two, so cells emptied by ties do not count:
    // ten filled cells give 8.
    statistic("H-L Statistic", hl, filled - 2);
    statistic("Andrews Statistic", andrews, cells);
    table->HideRowsFrom(row);
    return table.release();
}

// Computes the moments in two passes per regressor, the means first and then the squared
// deviations from them. Both vectors are flat with three slots per regressor, at 3 * j + c, where
// c is 0 for Dep=0, 1 for Dep=1 and 2 for all rows; Dep=1 of the second regressor is slot 4. The
// caller owns the returned table; null means an error is pending.
Table* ShowCategoricalStatistics(Equation& eq) {
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodBinary}, handler, run)) return nullptr;
    const int n = run.data.n, k = run.data.K();
    // Per regressor and group (Dep=0, Dep=1, all): the mean and the
    // standard deviation with divisor count - 1 (NA below two rows).
    double counts[3] = {0, 0, 0};
    for (double y : run.data.y) counts[y == 1.0 ? 1 : 0] += 1;
    counts[2] = n;
    std::vector<double> mean(static_cast<size_t>(3 * k), 0.0), deviation(static_cast<size_t>(3 * k), 0.0);
    for (int j = 0; j < k; ++j) {
        const std::vector<double>& x = run.data.x[static_cast<size_t>(j)];
        for (int t = 0; t < n; ++t) {
            const int group = run.data.y[static_cast<size_t>(t)] == 1.0 ? 1 : 0;
            mean[static_cast<size_t>(3 * j + group)] += x[static_cast<size_t>(t)];
            mean[static_cast<size_t>(3 * j + 2)] += x[static_cast<size_t>(t)];
        }
        // Until this line the slots hold sums; here they become means in place, and the second
        // pass depends on that. A group without rows gets NA, and no row reads it below because
        // none belongs to it.
        for (int c = 0; c < 3; ++c) mean[static_cast<size_t>(3 * j + c)] = counts[c] > 0 ? mean[static_cast<size_t>(3 * j + c)] / counts[c] : NA;
        for (int t = 0; t < n; ++t) {
            const int group = run.data.y[static_cast<size_t>(t)] == 1.0 ? 1 : 0;
            // Each row counts twice, against the mean of its own group and against the overall
            // mean.
            for (int c : {group, 2}) {
                const double d = x[static_cast<size_t>(t)] - mean[static_cast<size_t>(3 * j + c)];
                deviation[static_cast<size_t>(3 * j + c)] += d * d;
            }
        }
        for (int c = 0; c < 3; ++c) {
            // The reference turns the sum of squares into the standard deviation in its own slot.
            // The values 4 and 6 have mean 5 and sum of squares 2, which gives sqrt(2 / 1) =
            // 1.414.
            double& s = deviation[static_cast<size_t>(3 * j + c)];
            s = counts[c] > 1 ? std::sqrt(s / (counts[c] - 1)) : NA;
        }
    }
    auto table = std::make_unique<DenseTable>(4, 2 * k + 20, 110, 0);
    table->SetTitle(vstring("Categorical Descriptive Statistics for Explanatory Variables"));
    table->SetColumnWidth(0, 140);
    int row = 0;
    Heading(*table, row, "Categorical Descriptive Statistics for Explanatory Variables", eq);
    table->SetRowRule(row++);
    const char* heads[4] = {"Variable", "Dep=0", "Dep=1", "All"};
    for (int block = 0; block < 2; ++block) {
        table->SetTextCharsAndFlags(1, row++, block == 0 ? "Mean" : "Standard Deviation", 0);
        table->SetRowRule(row++);
        for (int c = 0; c < 4; ++c) table->SetTextCharsAndFlags(c, row, heads[c], c == 0 ? 0 : kRight);
        ++row;
        table->SetRowRule(row++);
        const std::vector<double>& values = block == 0 ? mean : deviation;
        for (int j = 0; j < k; ++j) {
            table->SetTextCharsAndFlags(0, row, run.names[static_cast<size_t>(j)].c_str(), 0);
            for (int c = 0; c < 3; ++c) table->SetNumberSpecAndFlags(c + 1, row, values[static_cast<size_t>(3 * j + c)], -9, kRight);
            ++row;
        }
        table->SetRowRule(row++);
        if (block == 0) ++row;
    }
    table->SetTextCharsAndFlags(0, row, "Observations", 0);
    for (int c = 0; c < 3; ++c) table->SetNumberSpecAndFlags(c + 1, row, counts[c], 9, kRight);
    ++row;
    table->SetRowRule(row++);
    table->HideRowsFrom(row);
    return table.release();
}

// Stores the estimated limits as a vector (mode 0) or their covariance block as a square matrix
// (any other mode). An existing matrix object of that name is overwritten in place; otherwise a
// new one is built and handed to the page. The result is false when an error is pending.
bool MakeLimitObject(Equation& eq, const std::string& typedName, int mode) {
    if (ErrorPending()) return false;
    if (eq.coarseMethod != kMethodOrdered) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return false;
    }
    std::unique_ptr<EqHandler> handler;
    ChoiceRun run;
    if (!RebuildRun(eq, {kMethodOrdered}, handler, run)) return false;
    // There is one limit fewer than there are categories. The parameters hold the k slopes first,
    // so limit j is at position k + j in both the coefficients and the covariance.
    const int k = run.data.K(), limits = static_cast<int>(run.values.size()) - 1;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // The name is upper-cased and stripped of blanks at both ends; one that is empty or all blanks
    // is replaced by a free name starting from LIMITS or VLIMITS.
    std::string name = UpperAscii(typedName);
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty()) {
        int counter = 1;
        name = page->MakeFreeName(mode == 0 ? "LIMITS" : "VLIMITS", &counter).c_str();
    }
    const PackedSymMatrix& v = eq.estimates->covariance;
    std::vector<double> values;
    if (mode == 0) {
        for (int j = 0; j < limits; ++j) values.push_back(eq.estimates->coefficients[static_cast<size_t>(k + j)]);
    } else {
        // A covariance too small to contain the limits ends the call with true, before any object
        // is looked up or created.
        if (v.order < k + limits) return true;
        for (int j = 0; j < limits; ++j)
            for (int i = 0; i < limits; ++i) values.push_back(v(k + i, k + j));
    }
    // The cast yields null both for an unknown name and for an object that is not a matrix. Any
    // error left by the lookup is cleared, since a name not yet in use is the normal case and
    // would otherwise make the final ErrorPending test fail.
    auto* existing = dynamic_cast<nvMatrix*>(page->FindObject(name.c_str(), 0, false));
    if (ErrorPending()) ClearError();
    nvMatrix* target = existing;
    std::unique_ptr<nvMatrix> made;
    if (!target) {
        if (mode == 0) made = std::make_unique<Vector>(limits, 0, 1);
        else made = std::make_unique<Matrix>(limits, limits);
        target = made.get();
    } else if (target->GetRowCount() * target->GetColumnCount() != static_cast<int>(values.size())) {
        SetErrorWithChars(kErrorInvalidObjectType, name.c_str(), "");
        return false;
    }
    std::copy(values.begin(), values.end(), target->Data());
    target->MarkModified();
    // Only a new object is named and given a history line here. release passes on its ownership,
    // so made must not be used after the call; an existing target already belongs to the page and
    // was only marked as modified.
    if (made) {
        const std::string history = NameOf(eq) + "." + (mode == 0 ? "makelimits" : "makelimits(v)");
        FinishNewObject(made.release(), name.c_str(), false, false, history.c_str(), nullptr, false);
    }
    return !ErrorPending();
}
