// The structural VAR estimates table (view SVAROUT, and what the SVAR
// procedure leaves in the VAR's window).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"

namespace {

// Lays out a finished structural VAR as one table, read from the stored results and the VAR's own
// names, sample lines and restriction text. MakeSVAROutput writes from top to bottom through a
// single running row index, which each block leaves at the next free row, so blocks can be moved
// or added without renumbering. The two text helpers cut stored strings into matrix cells and into
// lines. The table is allotted with spare rows and its unused tail is hidden at the end. Nothing
// is estimated here apart from the standard errors, z-statistics and probabilities derived from
// stored values.
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4;

// Splits at commas outside parentheses, so a formula with its own commas stays one cell: "C(1),
// F(1,2), 0" gives three items. Blanks before an item are dropped and blanks inside it stay. Empty
// text gives one empty item, not an empty list.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            items.push_back(item);
            item.clear();
            continue;
        }
        if (c == ' ' && item.empty()) continue;
        item += c;
    }
    items.push_back(item);
    return items;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without a line end still counts, while a text ending in "\n" adds no empty line
    // after it. Empty lines in the middle are kept.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Returns null when an error is pending or there are no estimates to show. Otherwise the caller
// owns the returned table.
Table* VAR::MakeSVAROutput() {
    if (ErrorPending() || !structuralResults || !structuralResults->HasEstimates()) return nullptr;
    const SVARresults& r = *structuralResults;
    const int k = neq;
    const std::vector<std::string> names = SplitVarWords(r.coefficientNames);
    const int n = static_cast<int>(names.size());
    const std::vector<std::string> lines =
        structuralRestrictions ? TextLines(*structuralRestrictions) : std::vector<std::string>();
    // The coefficient block needs columns 0 to 4 whatever the size of the VAR, hence at least 5;
    // the matrices need k columns. So k = 2 gives 5 columns and k = 6 gives 7.
    const int columns = k < 4 ? 5 : k + 1;
    const std::vector<std::string> trace = TextLines(r.traceText);
    // An upper bound fixed before anything is written. The restriction and estimate matrices take
    // up to 4k rows, and the constant covers captions, rules and the sample lines, which have no
    // term of their own. A new block must fit in this slack or add its own term.
    const int rows = n + 5 * k + 30 + static_cast<int>(lines.size()) + (trace.empty() ? 0 : static_cast<int>(trace.size()) + 2);
    auto table = std::make_unique<DenseTable>(columns, rows, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 160);
    const char* title = " Structural VAR Estimates";
    table->SetTitle(vstring(title));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title, kLeft);
    vstring date(" ");
    date.Append(FormatDateTimeHeader(static_cast<time_t>(stamp)));
    table->SetTextAndFlags(0, row++, date, kLeft);
    for (const std::string& line : sampleLines) {
        if (line.empty()) continue;
        vstring text((" " + line).c_str());
        table->WriteWrappedText(row, text);
        ++row;
    }
    table->SetTextCharsAndFlags(0, row++, " Estimation method: method of scoring (analytic derivatives)", kLeft);
    // A status other than the first two is reported as the iteration limit, so a new status code
    // needs its own branch here.
    const char* outcome = r.status == kSvarConverged       ? " Convergence achieved after "
                          : r.status == kSvarNoImprovement ? " Failure to improve after "
                                                           : " Maximum iterations reached at ";
    table->SetTextCharsAndFlags(0, row++, (outcome + std::to_string(r.iterations) + " iterations").c_str(), kLeft);
    const std::string identified = r.overidDF == 0 ? std::string("just-identified")
                                                   : "over-identified (" + std::to_string(r.overidDF) + " degrees of freedom)";
    table->SetTextCharsAndFlags(0, row++, (" Structural VAR is " + identified).c_str(), kLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row++, "Model: Ae = Bu where E[uu']=I", kLeft);
    static const char* const kTypes[] = {"short-run pattern matrix", "long-run pattern matrix", "short-run text form",
                                         "long-run text form"};
    // Must precede the lookup below, which indexes the captions by type minus one: type 3 reads
    // the third caption. The captions therefore have to stay in the order of the type codes.
    if (r.restrictionType < 1 || r.restrictionType > 4) {
        SetErrorWithChars(kErrorInternal, "", "in the structural VAR output: restriction type");
        return nullptr;
    }
    table->SetTextCharsAndFlags(0, row++, (std::string("Restriction Type: ") + kTypes[r.restrictionType - 1]).c_str(),
                                kLeft);
    // The cell texts run row by row, so with k = 3 the cell in row 1, column 2 (from zero) is item
    // 5. Missing items leave blank cells, but the row still advances because it is captured by
    // reference.
    auto matrixRows = [&](const std::string& cells) {
        const std::vector<std::string> items = SplitItems(cells);
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j < k; ++j) {
                const size_t at = static_cast<size_t>(i * k + j);
                if (at < items.size()) table->SetTextCharsAndFlags(j, row, items[at].c_str(), kLeft);
            }
            ++row;
        }
    };
    switch (r.restrictionType) {
        case kSvarShortRunPattern:
            if (r.aPatternName.empty()) {
                table->SetTextCharsAndFlags(0, row++, "A: unrestricted", kLeft);
            } else {
                table->SetTextCharsAndFlags(0, row++, "A = ", kLeft);
                matrixRows(r.aCellTexts);
            }
            if (r.bPatternName.empty()) {
                table->SetTextCharsAndFlags(0, row++, "B: unrestricted", kLeft);
            } else {
                table->SetTextCharsAndFlags(0, row++, "B = ", kLeft);
                matrixRows(r.bCellTexts);
            }
            break;
        // Both long-run forms print the long-run matrix itself, so a restriction typed as text
        // appears here as a matrix cell and not as its source line.
        case kSvarLongRunPattern: case kSvarLongRunText:
            table->SetTextCharsAndFlags(0, row++, "Long-run response pattern:", kLeft);
            matrixRows(r.lrCellTexts);
            break;
        // The range check above leaves the short-run text form for this branch. The lines are
        // repeated as typed, comment lines included, followed by a legend tying each @e number to
        // its variable.
        default: {
            for (const std::string& line : lines) table->SetTextCharsAndFlags(0, row++, line.c_str(), kLeft);
            table->SetTextCharsAndFlags(0, row++, "where", kLeft);
            const std::vector<std::string> variables = SplitVarWords(endogenousNames);
            for (int i = 0; i < k; ++i) {
                const std::string name = i < static_cast<int>(variables.size()) ? UpperVarText(variables[static_cast<size_t>(i)]) : "";
                table->SetTextCharsAndFlags(0, row++,
                                            ("@e" + std::to_string(i + 1) + " represents " + name + " residuals").c_str(),
                                            kLeft);
            }
            break;
        }
    }
    if (r.bIsFixed)
        table->SetTextCharsAndFlags(0, row++,
                                    "WARNING: B matrix is fixed (structural innovation variances not estimated)!!!", kLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(1, row, "Coefficient", kCentred);
    table->SetTextCharsAndFlags(2, row, "Std. Error", kCentred);
    table->SetTextCharsAndFlags(3, row, "z-Statistic", kCentred);
    table->SetTextCharsAndFlags(4, row++, "Prob.  ", kCentred);
    table->SetRowRule(row++);
    for (int i = 0; i < n; ++i) {
        const double b = i < static_cast<int>(r.estimates.size()) ? r.estimates[static_cast<size_t>(i)] : NA;
        const double variance = r.coefCovariance.rows > i ? r.coefCovariance(i, i) : NA;
        // A missing or negative variance gives no standard error, and NA then carries into the
        // z-statistic and probability while the coefficient is still shown. A variance of 0.04
        // gives 0.2.
        const double se = !IsNA(variance) && variance >= 0 ? std::sqrt(variance) : NA;
        double z = NA;
        const double p = IsNA(se) ? NA : ZStatProbability(b, se, &z, 0);
        table->SetTextCharsAndFlags(0, row, names[static_cast<size_t>(i)].c_str(), kCentred);
        table->SetNumberSpecAndFlags(1, row, b, -9, kRight);
        table->SetNumberSpecAndFlags(2, row, se, -9, kRight);
        table->SetNumberSpecAndFlags(3, row, IsNA(se) ? NA : z, -9, kRight);
        table->SetNumberSpecAndFlags(4, row++, p, 6.4, kRight);
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Log likelihood ", kLeft);
    table->SetNumberSpecAndFlags(1, row++, r.logLikelihood, -9, kRight);
    // A just-identified model has no surplus restrictions to test, so the block needs at least one
    // degree of freedom. With two, the label reads "Chi-square(2)".
    if (r.overidDF >= 1) {
        table->SetTextCharsAndFlags(0, row++, "LR test for over-identification: ", kLeft);
        table->SetTextCharsAndFlags(0, row, ("Chi-square(" + std::to_string(r.overidDF) + ") ").c_str(), kLeft);
        table->SetNumberSpecAndFlags(1, row, r.lrStatistic, -9, kRight);
        table->SetTextCharsAndFlags(3, row, "Probability", kLeft);
        table->SetNumberSpecAndFlags(4, row++, IsNA(r.lrStatistic) ? NA : ChiSquareProb(r.lrStatistic, r.overidDF), 6.4,
                                     kRight);
    }
    table->SetRowRule(row++);
    for (int which = 0; which < 2; ++which) {
        // Cells are read without a size check, unlike the estimates above, so both stored matrices
        // must be k by k.
        const VarMatrix& m = which == 0 ? r.aMatrix : r.bMatrix;
        table->SetTextCharsAndFlags(0, row++, which == 0 ? "Estimated A matrix:" : "Estimated B matrix:", kLeft);
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j < k; ++j) table->SetNumberSpecAndFlags(j, row, m(i, j), -9, kRight);
            ++row;
        }
    }
    table->SetRowRule(row++);
    if (!trace.empty()) {
        table->SetTextCharsAndFlags(0, row++, "Iteration history:", kLeft);
        for (const std::string& line : trace) table->SetTextCharsAndFlags(0, row++, line.c_str(), kLeft);
        table->SetRowRule(row++);
    }
    // Hides the allotted rows that this model did not use.
    table->HideRowsFrom(row + 1);
    // An error raised while writing discards the whole table, which the unique_ptr frees;
    // ownership passes to the caller just below.
    if (ErrorPending()) return nullptr;
    return table.release();
}
