// The factor object's views and procedures: the keyword table, the
// estimation output, the goodness-of-fit summary and the specification,
// and the estimation procedures ML to PCOMP.
#include <algorithm>
#include <cctype>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/class_info.h"
#include "core/objects/keyword_table.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "output/table/dense_table.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"
#include "stats/factor/factor_rotate_spec.h"
#include "stats/factor/factor_rotation.h"
#include "stats/factor/factor_spec.h"
#include "stats/view_tables.h"

namespace {

// Several words may share a code, as RESID and RESIDS both give 6. The words from ML to PCOMP run
// from 200 to 206 in the order of the method codes, which lets RunProc turn a code into a method
// by subtraction. The end marker must stay last.
const KeywordEntry kFactorWords[] = {
    {"SPEC", 0},        {"REPRESENTATIONS", 0}, {"RESULTS", 1},    {"OUTPUT", 1},       {"DEFAULT", 1},
    {"OBSERVED", 2},    {"COV", 2},             {"FITTED", 4},     {"RESID", 6},        {"RESIDS", 6},
    {"REDUCED", 9},     {"FITSTATS", 10},       {"EIGEN", 11},     {"MAXCOR", 12},      {"MAXCORR", 12},
    {"SMC", 13},        {"MSA", 14},            {"ROTATEOUT", 15}, {"LOADINGS", 16},    {"SCORES", 19},
    {"STRUCTURE", 20},  {"ANTICOV", 22},        {"PARTCOR", 23},   {"ML", 200},         {"GLS", 201},
    {"ULS", 202},       {"PF", 203},            {"IPF", 204},      {"PACE", 205},       {"PCOMP", 206},
    {"ROTATE", 250},    {"MAKESCORES", 251},    {"FACTNAMES", 252}, {"ROTATECLEAR", 253}, kEndOfKeywords,
};

constexpr double kNineDigits = -9.0;

// The column comes before the row here and in Number, the reverse of the (row, column) order in
// which the matrices are read.
void Text(Table& table, int column, int row, const std::string& text, unsigned flags = kCellLeft) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}
void Number(Table& table, int column, int row, double value, double spec = kNineDigits) {
    table.SetNumberSpecAndFlags(column, row, value, spec, kCellRight);
}

// "Maximum likelihood" as "Maximum Likelihood".
std::string TitleCase(std::string text) {
    // Only a blank starts a new word. In "Partitioned (PACE)" the bracket uses up the start, and
    // the letters after it stay as they are. The casts to unsigned char are needed because isalpha
    // and toupper are undefined for negative values.
    bool start = true;
    for (char& c : text) {
        if (start && std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return text;
}

// Writes the text broken at blanks into rows of at most width characters.
int Wrapped(Table& table, int row, const std::string& text, size_t width) {
    // Returns the next free row; an empty text uses none. With width 4, "aaa bbb" first gets end
    // 4, moves back to the blank at 3 and writes "aaa", then skips the blank and writes "bbb".
    // Width must be greater than zero, or the loop would not advance.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            // The search includes position end itself, so a word that fills the width exactly is
            // not broken. The test blank > at guarantees progress: a word longer than the width
            // has no usable blank and is cut at the width.
            const size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        Text(table, 0, row++, text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return row;
}

}  // namespace

const ObjectClassInfo* FactorAnalysis::GetClassInfo() const { return KindClassInfo(kClassFactor, kFactorWords, ".dbf"); }

viewObject* FactorAnalysis::MakeSpecificationText() {
    auto text = std::make_unique<TextObject>(2000);
    const std::string rule(25, '=');
    // Missing estimates are reported inside the view and not as an error, so this view can be
    // shown for an object that was never estimated. MakeView falls back on it for that reason.
    if (!estimated) {
        text->AppendLineChars("Factor does not have valid estimates");
        return text.release();
    }
    text->AppendLineChars("Estimation Specification:");
    text->AppendLineChars(rule.c_str());
    // A method outside the table is shown as method 0, which keeps the lookup of the keyword in
    // range.
    const int method = results.method >= 0 && results.method < 7 ? results.method : 0;
    // Principal components is the one method whose command word differs from its keyword: the
    // keyword table knows PCOMP, while MethodKeyword gives "pc".
    std::string line = method == kFactorPC ? "pcomp" : FactAnalysisTransfer::MethodKeyword(method);
    std::string list;
    // The first empty entry ends the stored options, the same convention the record's constructor
    // follows. Method 0 with the options "n=2" and "rescale" and the source "x1 x2" gives the line
    // "ML(N=2, RESCALE) X1 X2".
    for (const std::string& option : options) {
        if (option.empty()) break;
        list += (list.empty() ? "" : ", ") + option;
    }
    if (!list.empty()) line += "(" + list + ")";
    line += " " + source;
    text->AppendLineChars(vstring(line.c_str()).ToUpper().c_str());
    if (!source.empty()) {
        text->AppendLineChars("");
        text->AppendLineChars("Rotation Specification:");
        text->AppendLineChars(rule.c_str());
        const FactorRotateResults& r = results.rotation;
        // Both the flag and a history entry are needed, otherwise the text says there is no valid
        // rotation. Each entry gives its own line in stored order, and an empty one prints a plain
        // ROTATE without brackets.
        if (r.rotated && !r.history.empty()) {
            for (const std::string& entry : r.history)
                text->AppendLineChars(
                    ("ROTATE" + (entry.empty() ? std::string() : "(" + std::string(vstring(entry.c_str()).ToUpper().c_str()) + ")"))
                        .c_str());
        } else {
            text->AppendLineChars("Factor does not have a valid rotation");
        }
        if (results.hasFactorNames) {
            text->AppendLineChars("");
            text->AppendLineChars("Factor Names:");
            text->AppendLineChars(rule.c_str());
            text->AppendLineChars(results.FactorNames("F").c_str());
        }
    }
    // Ownership passes to the caller here; until then the unique_ptr frees the object on every way
    // out.
    return text.release();
}

Table* FactorAnalysis::MakeOutputTable() {
    // A nonzero result of the check ends the build, and a null table tells the caller that there
    // is nothing to show.
    if (CheckFactors(-1, true)) return nullptr;
    const int p = results.VariableCount(), m = results.FactorCount();
    // These two flags decide both how many rows are reserved and which lines are written below, so
    // they must be used alike in both places. Test statistics need a number of observations and
    // are given only for ML and GLS.
    const bool discrepancy = results.method != kFactorPACE;
    const bool test = (results.method == kFactorML || results.method == kFactorGLS) && !IsMissing(results.GetObservations());
    // The loadings block needs a label, m factors, communality and uniqueness, which is m + 3
    // columns, while the variance block always needs 6. Two factors need 5 and get 6; five factors
    // need and get 8. Without factors the label and the three model columns remain, hence 4.
    const int columns = m >= 1 ? std::max(m + 3, 6) : 4;
    // The rows are reserved before anything is written, with four for each note, enough for about
    // 320 characters at a width of 80. What stays unused is hidden at the end. Any new line in the
    // output must be added to this sum.
    const int rows = p + 14 + (m >= 1 ? m + 6 : 0) + (discrepancy ? 7 : 0) + (test ? 5 : 0) +
                     4 * static_cast<int>(results.notes.size()) + 8;
    auto table = std::make_unique<ActiveDenseTable>(columns, rows, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 170);
    int row = 0;
    const int method = results.method >= 0 && results.method < 7 ? results.method : 0;
    Text(*table, 0, row++, "Factor Method: " + TitleCase(FactAnalysisTransfer::MethodLabel(method)));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(static_cast<time_t>(results.estimationTime)), kCellLeft);
    for (const std::string& note : results.notes) row = Wrapped(*table, row, note, 80);
    table->SetRowLine(row++, 0, columns - 1);
    if (m >= 1) {
        Text(*table, 1, row++, m < 2 ? "Loadings" : "Unrotated Loadings", kCellCentred);
        // The factor names do not advance the row, since the communality and uniqueness headings
        // go on the same one. With no factors those two move to columns 1 and 2.
        for (int j = 0; j < m; ++j) Text(*table, j + 1, row, results.FactorName(j), kCellRight);
    }
    Text(*table, m + 1, row, "Communality", kCellRight);
    Text(*table, m + 2, row, "Uniqueness", kCellRight);
    ++row;
    const RealVector communality = results.Communalities();
    for (int i = 0; i < p; ++i, ++row) {
        Text(*table, 0, row, results.VariableName(i));
        for (int j = 0; j < m; ++j) Number(*table, j + 1, row, results.loadings(i, j));
        Number(*table, m + 1, row, communality[i]);
        Number(*table, m + 2, row, results.uniqueness[i]);
    }
    // The variance block is left out for a model without factors, and its rows are left out of the
    // count above on the same condition.
    if (m >= 1) {
        ++row;
        const char* headings[] = {"Factor", "Variance", "Cumulative", "Difference", "Proportion", "Cumulative"};
        for (int c = 0; c < 6; ++c) Text(*table, c, row, headings[c], c ? kCellRight : kCellLeft);
        ++row;
        const RealMatrix variance = FactorVarianceTable(results.loadings);
        double total = 0, shares = 0;
        for (int j = 0; j < m; ++j, ++row) {
            Text(*table, 0, row, results.FactorName(j));
            for (int c = 0; c < 5; ++c) {
                // The difference is taken to the next factor, so the last factor has none and gets
                // dashes. Column c of the matrix goes to table column c + 1, so c = 2 is table
                // column 3.
                if (c == 2 && j == m - 1) Text(*table, 3, row, "---", kCellRight);
                else Number(*table, c + 1, row, variance(j, c));
            }
            // Only the variance and the proportion are summed, matrix columns 0 and 3, shown in
            // table columns 1 and 4. A total of the cumulative or difference columns would mean
            // nothing.
            total += variance(j, 0);
            shares += variance(j, 3);
        }
        Text(*table, 0, row, "Total");
        Number(*table, 1, row, total);
        Number(*table, 4, row, shares);
        ++row;
    }
    ++row;
    Text(*table, 1, row, "Model", kCellRight);
    Text(*table, 2, row, "Independence", kCellRight);
    Text(*table, 3, row, "Saturated", kCellRight);
    ++row;
    // Writes one line of the model comparison and moves on a row; row is captured by reference. A
    // missing saturated value prints as dashes, so callers pass NA where the saturated model has
    // no such figure.
    auto three = [&](const char* label, double model, double independence, double saturated, double spec) {
        Text(*table, 0, row, label);
        Number(*table, 1, row, model, spec);
        Number(*table, 2, row, independence, spec);
        if (IsMissing(saturated)) Text(*table, 3, row, "---", kCellRight);
        else Number(*table, 3, row, saturated, spec);
        ++row;
    };
    // The saturated model reproduces the observed matrix exactly, so its discrepancy is zero by
    // definition and is not looked up.
    if (discrepancy) three("Discrepancy", results.objectives[0], results.objectives[1], 0, kNineDigits);
    if (test) {
        // The independence model's statistics are stored in the same order as the fitted model's,
        // 18 codes further on.
        three("Chi-square statistic", results.Statistic(kStatChiSquare), results.Statistic(kStatChiSquare + 18), NA, kNineDigits);
        three("Chi-square prob.", results.Statistic(kStatChiSquareProb), results.Statistic(kStatChiSquareProb + 18), NA, 9.4);
        three("Bartlett chi-square", results.Statistic(kStatBartlett), results.Statistic(kStatBartlett + 18), NA, kNineDigits);
        three("Bartlett probability", results.Statistic(kStatBartlettProb), results.Statistic(kStatBartlettProb + 18), NA, 9.4);
    }
    three("Parameters", results.Statistic(kStatParams), results.Statistic(kStatParams + 18),
          results.Statistic(kStatSaturatedParams), 9.0);
    three("Degrees-of-freedom", results.Statistic(kStatChiSquareDf), results.Statistic(kStatChiSquareDf + 18), NA, 9.0);
    table->SetRowLine(row++, 0, columns - 1);
    // The start value is read only when there is an element. An empty vector gives 0, which would
    // pass for a Heywood case without the test p > 0 below.
    double smallest = results.uniqueness.length ? results.uniqueness[0] : 0;
    for (int i = 0; i < p; ++i) smallest = std::min(smallest, results.uniqueness[i]);
    // Fewer than zero degrees of freedom means more free parameters than moments to fit. A
    // uniqueness of exactly zero counts as a Heywood solution, not only a negative one.
    const bool under = results.Statistic(kStatChiSquareDf) < 0, heywood = p > 0 && smallest <= 0;
    if (under) row = Wrapped(*table, row, "Warning: Factor model is underidentified.", 80);
    if (heywood) row = Wrapped(*table, row, "Warning: Heywood solution (uniqueness estimates are non-positive).", 80);
    // One caution serves both warnings, so it is written once even when both apply.
    if (under || heywood) row = Wrapped(*table, row, "Results should be interpreted with caution.", 80);
    if (results.IsUnbalanced())
        row = Wrapped(*table, row, "Note: unbalanced sample - results use minimum pairwise number of observations.", 80);
    // Must come after the last line written, since row is by then the first unused one.
    table->HideRowsFrom(row);
    // An error raised while the table was being filled discards it; the unique_ptr frees the
    // table.
    if (ErrorPending()) return nullptr;
    return table.release();
}

Table* FactorAnalysis::MakeFitStatsTable() {
    if (CheckFactors(-1, true)) return nullptr;
    // The row count is fixed because the content is bounded: with every block present the table
    // takes 36 rows. Lines added here must stay within the 40.
    auto table = std::make_unique<ActiveDenseTable>(4, 40, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 260);
    const bool discrepancy = results.method != kFactorPACE;
    const double n = results.GetObservations();
    // The same condition as in the output table, so both views agree on whether test statistics
    // exist for a method.
    const bool test = (results.method == kFactorML || results.method == kFactorGLS) && !IsMissing(n);
    int row = 0;
    Text(*table, 0, row++, "Goodness-of-fit Summary");
    Text(*table, 0, row++, "Factor: " + std::string(*GetNameChars() ? GetNameChars() : "Untitled"));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    table->SetRowLine(row++, 0, 3);
    auto heading = [&](const char* first) {
        Text(*table, 0, row, first);
        Text(*table, 1, row, "Model", kCellRight);
        Text(*table, 2, row, "Independence", kCellRight);
        Text(*table, 3, row, "Saturated", kCellRight);
        ++row;
    };
    // The model and the independence value come from one code, the second at a fixed offset. The
    // saturated value has no such offset and is passed in by the caller, with NA printed as
    // dashes.
    auto line = [&](const char* label, int code, double saturated, double spec) {
        Text(*table, 0, row, label);
        Number(*table, 1, row, results.Statistic(code), spec);
        Number(*table, 2, row, results.Statistic(code + kStatIndependenceOffset), spec);
        if (IsMissing(saturated)) Text(*table, 3, row, "---", kCellRight);
        else Number(*table, 3, row, saturated, spec);
        ++row;
    };
    heading("");
    line("Parameters", kStatParams, results.Statistic(kStatSaturatedParams), 9.0);
    line("Degrees-of-freedom", kStatChiSquareDf, NA, 9.0);
    // The independence model is the base of this ratio, so its own entry is the constant 1 and not
    // a lookup.
    if (!IsMissing(n)) {
        Text(*table, 0, row, "Parsimony ratio");
        Number(*table, 1, row, results.Statistic(kStatParsimony));
        Number(*table, 2, row, 1);
        Text(*table, 3, row++, "---", kCellRight);
    }
    table->SetRowLine(row++, 0, 3);
    heading("Absolute Fit Indices");
    if (discrepancy) {
        Text(*table, 0, row, "Discrepancy");
        Number(*table, 1, row, results.objectives[0]);
        Number(*table, 2, row, results.objectives[1]);
        Number(*table, 3, row++, 0);
    }
    if (test) {
        line("Chi-square statistic", kStatChiSquare, NA, kNineDigits);
        line("Chi-square probability", kStatChiSquareProb, NA, 9.4);
        line("Bartlett chi-square statistic", kStatBartlett, NA, kNineDigits);
        line("Bartlett probability", kStatBartlettProb, NA, 9.4);
    }
    line("Root mean sq. resid. (RMSR)", kStatRMSR, 0, kNineDigits);
    // With correlation input the variables already have unit variance, so a standardized figure
    // would only repeat the line above.
    if (!results.IsCorrelationInput()) line("Standardized RMSR", kStatSRMSR, 0, kNineDigits);
    if (test) {
        line("Akaike criterion", kStatAIC, 0, kNineDigits);
        line("Schwarz criterion", kStatSchwarz, 0, kNineDigits);
        line("Hannan-Quinn criterion", kStatHQ, 0, kNineDigits);
        line("Expected cross-validation (ECVI)", kStatECVI, results.Statistic(kStatSaturatedECVI), kNineDigits);
        line("Generalized fit index (GFI)", kStatGFI, 1, kNineDigits);
        line("Adjusted GFI", kStatAGFI, NA, kNineDigits);
        line("Non-centrality parameter", kStatNoncentrality, NA, kNineDigits);
        line("Gamma Hat", kStatGammaHat, NA, kNineDigits);
        line("McDonald Noncentralilty", kStatMcDonald, NA, kNineDigits);
        line("Root MSE approximation", kStatRMSEA, NA, kNineDigits);
    }
    table->SetRowLine(row++, 0, 3);
    // These indices measure the gain over the independence model, so without its objective value
    // there is nothing to compare with and the whole block is dropped.
    if (!IsMissing(results.objectives[1])) {
        Text(*table, 0, row, "Incremental Fit Indices");
        Text(*table, 1, row++, "Model", kCellRight);
        auto single = [&](const char* label, int code) {
            Text(*table, 0, row, label);
            Number(*table, 1, row++, results.Statistic(code));
        };
        single("Bollen Relative (RFI)", kStatRFI);
        single("Bentler-Bonnet Normed (NFI)", kStatNFI);
        // The last three need the test statistics, whereas RFI and NFI are also shown for methods
        // without them.
        if (test) {
            single("Tucker-Lewis Non-Normed (NNFI)", kStatNNFI);
            single("Bollen Incremental (IFI)", kStatIFI);
            single("Bentler Comparative (CFI)", kStatCFI);
        }
        table->SetRowLine(row++, 0, 3);
    }
    // The two notes exclude each other: one needs a known number of observations, the other a
    // missing one.
    if (!IsMissing(n) && results.IsUnbalanced())
        Text(*table, 0, row++, "Note: unbalanced sample - results use minimum pairwise number of observations.");
    if (IsMissing(n)) Text(*table, 0, row++, "Note: user-specified numbers of observations are not available.");
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

namespace {

// A titled block of a matrix with factor names over its columns and the
// given row labels; the row after it.
int PutLabelledMatrix(Table& table, int row, const RealMatrix& x, const std::vector<std::string>& columns,
                      const std::vector<std::string>& rows, const std::string& title) {
    // Uses one row for a title if there is one, one for the column names and one for each matrix
    // row. A 3 by 2 matrix with a title takes 5 rows. Names may be fewer than columns or rows; the
    // cells without one stay blank.
    if (!title.empty()) Text(table, 0, row++, title);
    for (int j = 0; j < x.columns && j < static_cast<int>(columns.size()); ++j)
        Text(table, j + 1, row, columns[static_cast<size_t>(j)], kCellRight);
    ++row;
    for (int i = 0; i < x.rows; ++i, ++row) {
        if (i < static_cast<int>(rows.size())) Text(table, 0, row, rows[static_cast<size_t>(i)]);
        for (int j = 0; j < x.columns; ++j) Number(table, j + 1, row, x(i, j));
    }
    return row;
}

}  // namespace

Table* FactorAnalysis::MakeRotationOutputTable() {
    if (CheckFactors(-1, true)) return nullptr;
    const FactorRotateResults& r = results.rotation;
    const int p = results.VariableCount(), m = results.FactorCount();
    // Rotation needs at least two factors. The test for an empty history also protects the call of
    // back() further down, which is undefined on an empty vector.
    if (!r.rotated || m < 2 || r.history.empty()) {
        SetError(kErrorNoRotationResults);
        return nullptr;
    }
    // One label column and m factor columns, but never fewer than three, so two factors give
    // exactly 3.
    const int columns = std::max(m + 1, 3);
    auto table = std::make_unique<ActiveDenseTable>(columns, p + 4 * static_cast<int>(r.notes.size()) + 5 * m + 32,
                                                    120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 190);
    // The stored options describe the rotation.
    OptionList list;
    {
        // The last history entry belongs to the rotation now stored; earlier ones are only its
        // past. It is cut at commas and stripped of leading blanks, so "a=1, b" gives the items
        // "a=1" and "b".
        std::string text = r.history.back(), item;
        size_t start = 0;
        // The test includes the end position, so a text ending in a comma makes one more pass with
        // an empty piece. Empty pieces are not added.
        while (start <= text.size()) {
            const size_t comma = text.find(',', start);
            item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            while (!item.empty() && item.front() == ' ') item.erase(0, 1);
            if (!item.empty()) list.Add(item.c_str());
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // The options are parsed again only to learn the method: its printed name and whether it is
    // one of the two-stage kind. No rotation is computed here.
    const FactRotateTran spec(m, p, true, &list);
    // For these two methods the objective values belong to the pre-rotation step, so their labels
    // get an asterisk that points to the footnote at the end.
    const bool twoStage = spec.method == kRotPromax || spec.method == kRotHarrisKaiser;
    int row = 0;
    Text(*table, 0, row++, "Rotation Method: " + spec.MethodText(true));
    const char* name = GetNameChars();
    // GetNameChars may give null or an empty text, and both are shown as "Untitled". The null test
    // has to come first.
    Text(*table, 0, row++, std::string("Factor: ") + (name && *name ? name : "Untitled"));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(static_cast<time_t>(r.rotationTime)), kCellLeft);
    for (const std::string& note : r.notes) row = Wrapped(*table, row, note, 80);
    table->SetRowLine(row++, 0, columns - 1);
    std::vector<std::string> factorNames, variableNames;
    for (int j = 0; j < m; ++j) factorNames.push_back(results.FactorName(j));
    for (int i = 0; i < p; ++i) variableNames.push_back(results.VariableName(i));
    // Computed from the unrotated loadings at each call, since results.loadings keeps the
    // unrotated solution and the rotation holds only the matrices to apply to it.
    const RealMatrix rotated = r.RotatedLoadings(results.loadings);
    row = PutLabelledMatrix(*table, row, rotated, factorNames, variableNames, "Rotated loadings: L * inv(T)'");
    table->SetRowLine(row++, 0, columns - 1);
    // The correlation is stored as a packed symmetric matrix, but the block writer takes a full
    // one, so both triangles are filled in. A failed allocation ends the view.
    const PackedSymMatrix phi = r.FactorCorrelation();
    RealMatrix phiFull;
    if (!phiFull.Allocate(m, m)) return nullptr;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) phiFull(i, j) = phi(i, j);
    row = PutLabelledMatrix(*table, row, phiFull, factorNames, factorNames, "Rotated factor correlation: T'T");
    table->SetRowLine(row++, 0, columns - 1);
    // The four square matrices are labelled with factor names on both sides, while the rotated
    // loadings above have the variables as rows.
    row = PutLabelledMatrix(*table, row, r.initial, factorNames, factorNames, "Initial factor rotation matrix: T_0");
    table->SetRowLine(row++, 0, columns - 1);
    row = PutLabelledMatrix(*table, row, r.rotation, factorNames, factorNames, "Factor rotation matrix: T");
    table->SetRowLine(row++, 0, columns - 1);
    row = PutLabelledMatrix(*table, row, r.LoadingRotationMatrix(), factorNames, factorNames,
                            "Loading rotation matrix: inv(T)'");
    table->SetRowLine(row++, 0, columns - 1);
    const std::string suffix = twoStage ? "*:" : ":";
    Text(*table, 0, row, "Initial rotation objective" + suffix);
    Number(*table, 1, row++, r.initialObjective);
    Text(*table, 0, row, "Final rotation objective" + suffix);
    // A negative bestStart means that no start was chosen; NA is then written and startObjectives
    // is not indexed.
    Number(*table, 1, row++, r.bestStart >= 0 ? r.startObjectives[r.bestStart] : NA);
    table->SetRowLine(row++, 0, columns - 1);
    if (twoStage) row = Wrapped(*table, row, "*Reported objective functions are obtained from the pre-rotation step.", 80);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Turns a view code into a new object that the caller owns, or null when the view cannot be made.
// Several codes are dialog commands: they may change the object first and then return the table to
// look at. MakeView and RunProc both come through here.
viewObject* FactorAnalysis::BuildView(int viewCode) {
    switch (viewCode) {
        case kFactorViewSpec: return MakeSpecificationText();
        case kFactorViewOutput: return MakeOutputTable();
        case kFactorViewFitStats: return MakeFitStatsTable();
        case kFactorViewRotateOut: return MakeRotationOutputTable();
        case kFactorViewEigen: return MakeEigenvalueView(nullptr);
        case kFactorViewMaxCorr:
        case kFactorViewSMC:
        case kFactorViewMSA: return MakeDiagnosticView(viewCode);
        case kFactorViewLoadings:
        case kFactorViewUnrotated: return MakeLoadingsView(nullptr, vstring(), viewCode == kFactorViewUnrotated);
        case kFactorViewLoadingsGraph: return MakeLoadingsGraph(nullptr, vstring());
        case kFactorViewScores: return MakeScoresView(nullptr, vstring());
        case kFactorViewStructure: return MakeStructureView();
        // The window's procedure commands, through their dialogs.
        case kFactorViewRotateDialog: {
            if (CheckFactors(2, true)) return nullptr;
            // The empty option list is the request for the dialog; RunProc calls the same method
            // with the command's options.
            RotateFactors(OptionList());
            // A cancelled dialog leaves the object as it was, silently.
            const bool cancelled = ErrorCode() == kErrorSilent;
            if (cancelled) ClearError();
            if (!cancelled && !ErrorPending()) {
                // The last view is set together with the table returned, since MakeView asks for
                // the current view after a dialog command and uses its code for the finished
                // window.
                if (ObjectHeader* header = Header()) header->lastViewCode = kFactorViewRotateOut;
                return MakeRotationOutputTable();
            }
            // A failed rotation is shown to the user and then falls back to the estimation output,
            // as a cancelled one does without a message.
            if (ErrorPending()) ShowError();
            if (ObjectHeader* header = Header()) header->lastViewCode = kFactorViewOutput;
            return MakeOutputTable();
        }
        case kFactorViewScoresDialog:
            MakeScores(nullptr, vstring());
            // A silent error marks a cancelled dialog. It is cleared first so that ShowError runs
            // only for a real failure.
            if (ErrorCode() == kErrorSilent) ClearError();
            if (ErrorPending()) ShowError();
            return MakeOutputTable();
        case kFactorViewNamesDialog:
            NameFactors(vstring());
            if (ErrorPending()) ShowError();
            return MakeOutputTable();
        case kFactorViewClearRotation:
            if (CheckFactors(-1, true)) return nullptr;
            // Only the rotation is reset, for the present number of factors; the estimates stay,
            // so the output table can still be built.
            results.rotation.Clear(results.FactorCount());
            return MakeOutputTable();
        default:
            // The remaining codes may be matrix views, and a negative kind means the code is not
            // one. Only then is the view reported as not available.
            if (FactorMatrixKindOfView(viewCode) >= 0) return MakeMatrixView(FactorMatrixKindOfView(viewCode));
            SetErrorWithChars(kErrorNotAvailableYet, "Factor view", "");
            return nullptr;
    }
}

viewObject* FactorAnalysis::MakeView(int viewCode, int flag) {
    (void)flag;
    // A negative code asks for the view the object showed last.
    if (viewCode < 0) viewCode = GetCurrentViewCode();
    // An error left from before is shown first, and the request is replaced by a basic view: the
    // output when there are estimates, otherwise the specification, which can be built without
    // them.
    if (ErrorPending()) {
        ShowError();
        viewCode = estimated ? kFactorViewOutput : kFactorViewSpec;
    }
    viewObject* view = BuildView(viewCode);
    // The dialog views come back to the estimation output.
    if (viewCode == kFactorViewEigen || (viewCode >= kFactorViewMaxCorr && viewCode <= kFactorViewMSA) ||
        viewCode == kFactorViewLoadingsGraph || viewCode == kFactorViewScores ||
        viewCode >= kFactorViewScoresDialog)
        if (ObjectHeader* header = Header()) header->lastViewCode = kFactorViewOutput;
    // The current view is read after BuildView, because the command itself may have changed it: a
    // successful rotation leads to the rotation output, a cancelled one to the estimation output.
    if (viewCode >= kFactorViewRotateDialog && viewCode <= kFactorViewClearRotation) {
        // Shown as the view they leave current.
        const int shown = GetCurrentViewCode();
        return FinishView(shown, view, nullptr, true);
    }
    return FinishView(viewCode, view, nullptr, true);
}

// The views listed read options or arguments in RunProc. The estimation procedures also take
// arguments and form a run of codes, so a range test covers them.
int FactorAnalysis::ViewTakesArguments(int viewCode) const {
    switch (viewCode) {
        case kFactorViewObserved:
        case kFactorViewFitted:
        case kFactorViewResid:
        case kFactorViewReduced:
        case kFactorViewEigen:
        case kFactorViewLoadings:
        case kFactorViewScores: return 1;
        default: return viewCode >= kFactorProcML && viewCode <= kFactorProcPCOMP ? 1 : 0;
    }
}

// The code goes both ways: it names the request on entry and the view that belongs to the result
// on return. It is changed to the output view only after the step has succeeded, so on a failed
// estimation the caller still has the original code.
viewObject* FactorAnalysis::RunProc(int* code, const OptionList& list, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    if (*code >= kFactorProcML && *code <= kFactorProcPCOMP) {
        // The distance from kFactorProcML is the method index: GLS, 201 in the keyword table
        // against 200 for ML, gives method 1.
        EstimateByProcedure(*code - kFactorProcML, vstring(arguments).Trimmed().c_str(), list);
        if (ErrorPending()) return nullptr;
        *code = kFactorViewOutput;
        return MakeOutputTable();
    }
    if (*code == kFactorProcRotate) {
        // The same check as for the rotation dialog in BuildView, made before anything is changed.
        if (CheckFactors(2, true)) return nullptr;
        RotateFactors(list);
        // Error 1318 leaves the new rotation stored: it is reported, and the
        // output shows what was kept.
        if (ErrorPending()) return nullptr;
        *code = kFactorViewRotateOut;
        return MakeRotationOutputTable();
    }
    // The variants of the matrix views by their options.
    switch (*code) {
        case kFactorViewObserved:
            // The options are tested in order, so "obs" wins when "scaled" is given too. Without
            // either, the plain observed view is built.
            if (list.Has("obs")) *code = kFactorViewObservations;
            else if (list.Has("scaled")) *code = kFactorViewScaled;
            return BuildView(*code);
        case kFactorViewFitted:
            // Two spellings select the same variant; the residual view below accepts only
            // "common".
            if (list.Has("common") || list.Has("reproduced")) *code = kFactorViewFittedCommon;
            return BuildView(*code);
        case kFactorViewResid:
            if (list.Has("common")) *code = kFactorViewResidCommon;
            return BuildView(*code);
        case kFactorViewReduced:
            if (list.Has("initial")) *code = kFactorViewReducedInitial;
            return BuildView(*code);
        // Eigenvalues, loadings and scores do not go through BuildView, because that route passes
        // null or empty arguments and the options of the command would be lost.
        case kFactorViewEigen: return MakeEigenvalueView(&list);
        case kFactorViewLoadings: return MakeLoadingsView(&list, arguments, false);
        case kFactorViewScores: return MakeScoresView(&list, arguments);
        case kFactorProcMakeScores:
            // Making scores yields no view, so null is the normal result here; the caller has to
            // look at the pending error to tell success from failure.
            MakeScores(&list, arguments);
            return nullptr;
        case kFactorProcFactNames:
            NameFactors(arguments);
            if (ErrorPending()) return nullptr;
            *code = kFactorViewOutput;
            return MakeOutputTable();
        default: break;
    }
    if (*code == kFactorProcRotateClear) {
        // Unlike the window's command, which returns the output table at once, this one returns
        // null and only sets the code to the output view.
        if (CheckFactors(-1, true)) return nullptr;
        results.rotation.Clear(results.FactorCount());
        *code = kFactorViewOutput;
        return nullptr;
    }
    // The codes not handled above, among them the output, fit statistics and specification views,
    // are left to the common procedure.
    return RunCommonProc(code, list, arguments);
}
