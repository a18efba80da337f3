// The estimation output of a system: the notes, the coefficients with their
// standard errors and tests, the system statistics and one block of
// statistics per equation.
#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dense.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"

namespace {

// An observation count read back from a record as a whole number; NA for a
// stored value that is no count (missing, fractional beyond rounding, or
// past what an integer holds), which only a damaged record gives.
std::string CountText(double value) {
    // Written as a negated range test because comparisons with a NaN are false, so a NaN also ends
    // up as "NA" and never reaches the cast.
    if (!(value >= 0 && value < 9.0e15)) return "NA";
    return std::to_string(static_cast<long long>(value));
}

constexpr unsigned kLeft = 0, kRight = 2, kUnderline = 16;

// Runs of blanks give no empty words, and the order is kept: MakeOutputTable pairs word h with
// coefficient h.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) words.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return words;
}

// Returns the lines that state equations, in their order. MakeOutputTable takes line i as the text
// of equation i, so any other kind of line let through here would shift the labels of the blocks
// after it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = TrimmedBlanks(text.substr(from, end - from), kSpacesTabsAndReturns);
        // Blank lines and comment lines, which start with an apostrophe, are dropped.
        if (!line.empty() && line[0] != '\'') {
            const std::string upper = UpperAsciiOutsideQuotes(line);
            // The whole first word is compared, not a prefix: "param c(1) 0.5" is dropped, but a
            // line starting with "PARAMS" is kept.
            const std::string first = upper.substr(0, upper.find(' '));
            if (first != "PARAM" && first != "@PARAM" && first != "INST" && first != "@INST" && first != "@STACKINST")
                lines.push_back(line);
        }
        from = end + 1;
    }
    return lines;
}

struct StatRow {
    int column;
    const char* label;
    double format;
};

// The order is the layout: entries are placed in turn in the left and right half of a row. An NA
// entry is skipped and the later ones move up, so the pairs seen here hold only when every value
// is present.
constexpr StatRow kStatRows[] = {
    {kStatR2, "R-squared", 9.6},          {kStatMeanDependent, "Mean dependent var", -9},
    {kStatAdjustedR2, "Adjusted R-squared", 9.6}, {kStatSdDependent, "S.D. dependent var", -9},
    {kStatSe, "S.E. of regression", -9},  {kStatAic, "Akaike info criterion", -9},
    {kStatSsr, "Sum squared resid", -9},  {kStatSchwarz, "Schwarz criterion", -9},
    {kStatLogL, "Log likelihood", -9},    {kStatF, "F-statistic", -9},
    {kStatDurbinWatson, "Durbin-Watson stat", -9}, {kStatFProbability, "Prob(F-statistic)", -9},
    {kStatJ, "J-statistic", -9},
};

}  // namespace

// Works in two passes: it first reckons how many rows are needed, since the table gets its size
// when constructed, then fills the rows in order through the running row number. The caller owns
// the table; null means that an error stopped it.
Table* System::MakeOutputTable() {
    if (ErrorPending()) return nullptr;
    const SystemResults& r = results;
    if (!r.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    const int k = r.coefCount, m = r.equationCount;
    const bool instruments = methodCode == kSystemTSLS || methodCode == kSystemWTSLS || methodCode == kSystem3SLS ||
                             methodCode == kSystemGMM;
    const bool likelihood = methodCode == kSystemFIML || methodCode == kSystemARCH;
    // The copy of the specification kept with the results comes first, so the equations shown are
    // those estimated even if the text was edited since. The current text serves only when there
    // is no copy.
    const std::vector<std::string> lines = Lines(r.hasSpecTextCopy ? r.specTextCopy : std::string(Text() ? Text() : ""));
    // Any block of rows added further down needs its allowance in this reckoning. Rows left over
    // do no harm, because they are hidden at the end.
    int rows = 10 + 7 * m + k + (methodCode == kSystemGMM ? 3 : 0) + (methodCode == kSystemFIML ? 1 : 0);
    // Rounds up to rows of 50 characters: 50 take one row, 51 take two, and an empty note takes
    // none, matching the skip when the notes are written.
    for (const std::string& note : r.notes) rows += static_cast<int>((note.size() + 49) / 50);
    for (const std::string& line : lines) {
        const size_t at = line.find("@ ");
        // Methods without instruments print only the part before "@ ", so only that part is
        // counted for them.
        const size_t length = instruments || at == std::string::npos ? line.size() : at;
        rows += 1 + static_cast<int>(length / 48) + (instruments ? 1 : 0);
    }
    ArchOutputText archText;
    if (!ArchOutputTexts(archText)) return nullptr;
    if (methodCode == kSystemARCH)
        rows += 12 + static_cast<int>(archText.varianceLines.size() + archText.matrixLines.size() + archText.coefficients.size());
    // The unique_ptr frees the table on the error returns below; release at the end passes it to
    // the caller.
    auto table = std::make_unique<DenseTable>(5, rows + 4, 110, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 180);
    table->SetColumnWidth(4, 90);
    table->SetTitle(vstring("System"));
    int row = 0;
    std::string name = GetNameChars();
    table->SetTextCharsAndFlags(0, row++, ("System: " + UpperAsciiOutsideQuotes(name.empty() ? std::string("Untitled") : name)).c_str(), kLeft);
    for (size_t n = 0; n < r.notes.size(); ++n) {
        if (r.notes[n].empty()) continue;
        vstring text(r.notes[n].c_str());
        table->WriteWrappedText(row, text);
        ++row;
        // The date goes directly under the first note. An empty first note was skipped above, and
        // the date with it.
        if (n == 0) {
            vstring date(FormatDateTimeHeader(static_cast<time_t>(r.estimationTime)));
            table->SetTextAndFlags(0, row++, date, kLeft);
        }
    }
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(1, row, "Coefficient", kRight);
    table->SetTextCharsAndFlags(2, row, "Std. Error", kRight);
    table->SetTextCharsAndFlags(3, row, likelihood ? "z-Statistic" : "t-Statistic", kRight);
    table->SetTextCharsAndFlags(4, row++, "Prob.  ", kRight);
    table->SetRowRule(row++);
    const std::vector<std::string> names = Words(r.coefNames);
    // Bounded by the names as well as by k, so a shorter name list ends the rows early.
    for (int h = 0; h < k && h < static_cast<int>(names.size()); ++h) {
        // A lone "@" among the names ends the printed coefficients; whatever follows it gets no
        // row here.
        if (names[static_cast<size_t>(h)] == "@") break;
        const double b = r.coefValues[static_cast<size_t>(h)];
        const double se = std::sqrt(r.coefCovariance[static_cast<size_t>(h) * k + static_cast<size_t>(h)]);
        double statistic = NA;
        // Both calls also store the statistic through the pointer. The t version has totalObs - k
        // degrees of freedom: 200 observations and 4 coefficients give 196.
        const double probability = likelihood ? ZStatProbability(b, se, &statistic, kTwoSidedProbability)
                                              : TStatProbability(b, se, r.totalObs - k, &statistic, kTwoSidedProbability);
        if (ErrorPending()) return nullptr;
        table->SetTextCharsAndFlags(0, row, UpperAsciiOutsideQuotes(names[static_cast<size_t>(h)]).c_str(), kLeft);
        table->SetNumberSpecAndFlags(1, row, b, -9, kRight);
        table->SetNumberSpecAndFlags(2, row, se, -9, kRight);
        table->SetNumberSpecAndFlags(3, row, statistic, -9, kRight);
        table->SetNumberSpecAndFlags(4, row++, probability, 6.4, kRight);
    }
    table->SetRowRule(row++);
    if (likelihood) {
        // The criteria below are scaled by the observations per equation, but the average log
        // likelihood by the total: with 200 observations, 2 equations and l = -150, n is 100 and
        // the average is -0.75.
        const double n = m > 0 ? static_cast<double>(r.totalObs / m) : NA;
        const double l = r.logLikelihood;
        table->SetTextCharsAndFlags(0, row, "Log likelihood", kLeft);
        table->SetNumberSpecAndFlags(1, row, l, -9, kRight);
        table->SetTextCharsAndFlags(2, row, "Schwarz criterion", kLeft);
        table->SetNumberSpecAndFlags(4, row++, (k * std::log(n) - 2 * l) / n, -9, kRight);
        table->SetTextCharsAndFlags(0, row, "Avg. log likelihood", kLeft);
        table->SetNumberSpecAndFlags(1, row, l / r.totalObs, -9, kRight);
        table->SetTextCharsAndFlags(2, row, "Hannan-Quinn criter.", kLeft);
        table->SetNumberSpecAndFlags(4, row++, (2 * k * std::log(std::log(n)) - 2 * l) / n, -9, kRight);
        table->SetTextCharsAndFlags(0, row, "Akaike info criterion", kLeft);
        table->SetNumberSpecAndFlags(1, row++, (2 * k - 2 * l) / n, -9, kRight);
    }
    if (!r.residCovariance.empty() && methodCode != kSystemARCH) {
        table->SetTextCharsAndFlags(0, row, "Determinant residual covariance", kLeft);
        table->SetNumberSpecAndFlags(2, row++, SystemDeterminant(r.residCovariance, m), -9, kRight);
    }
    if (methodCode == kSystemGMM) {
        table->SetTextCharsAndFlags(0, row, "J-statistic", kLeft);
        table->SetNumberSpecAndFlags(2, row++, r.jStatistic, -9, kRight);
    }
    table->SetRowRule(row++);
    // The header's "Stacked instruments:" line is kept with the notes, so a
    // system read back from a file labels its lists as it did when
    // estimated.
    bool stacked = false;
    // Searching backwards from position 0 can only match at the start, so a note that merely
    // contains the words doesn't count.
    for (const std::string& note : r.notes) stacked = stacked || note.rfind("Stacked instruments:", 0) == 0;
    for (int i = 0; i < m; ++i) {
        // With fewer lines than equations, the remaining blocks go without their text but still
        // show their statistics.
        if (i < static_cast<int>(lines.size())) {
            std::string line = lines[static_cast<size_t>(i)];
            std::string equation = line, instrumentText;
            // The blank after the sign is part of the separator, so a function such as @TREND
            // inside the equation doesn't split it. "Y = C(1)*X @ Z1 Z2" gives the equation "Y =
            // C(1)*X" and the instruments "Z1 Z2".
            const size_t at = line.find("@ ");
            if (at != std::string::npos) {
                equation = TrimmedBlanks(line.substr(0, at), kSpacesTabsAndReturns);
                instrumentText = TrimmedBlanks(line.substr(at + 1), kSpacesTabsAndReturns);
            }
            vstring text(("Equation: " + UpperAsciiOutsideQuotes(equation)).c_str());
            table->WriteWrappedText(row, text);
            ++row;
            // For other methods the list is still cut from the equation but not printed.
            if (instruments && !instrumentText.empty()) {
                vstring list(((stacked ? "Eqn specific instruments: " : "Instruments: ") + UpperAsciiOutsideQuotes(instrumentText)).c_str());
                table->WriteWrappedText(row, list);
                ++row;
            }
        }
        if (r.HasStats()) {
            table->SetTextCharsAndFlags(0, row,
                                        ("Observations: " + CountText(r.Stat(i, kStatObservations))).c_str(),
                                        kUnderline);
            // Empty texts carry the underline across the other four columns, so it spans the whole
            // table.
            for (int c = 1; c <= 4; ++c) table->SetTextCharsAndFlags(c, row, "", kUnderline);
            ++row;
            bool left = true;
            for (const StatRow& stat : kStatRows) {
                const double value = r.Stat(i, stat.column);
                if (IsNA(value)) continue;
                // The row number advances only after the right half is filled, so both halves land
                // on one row.
                if (left) {
                    table->SetTextCharsAndFlags(0, row, stat.label, kLeft);
                    table->SetNumberSpecAndFlags(1, row, value, stat.format, kRight);
                } else {
                    table->SetTextCharsAndFlags(2, row, (std::string("    ") + stat.label).c_str(), kLeft);
                    table->SetNumberSpecAndFlags(4, row++, value, stat.format, kRight);
                }
                left = !left;
            }
            // An odd number of values leaves the last row half filled and the row number still on
            // it. Without this step the next block would start too high.
            if (!left) ++row;
        }
        ++row;
    }
    // The row number is already past the blank row that closed the last block, so the rule goes on
    // that row.
    table->SetRowRule(row - 1);
    // The tail reports the row it ended on, which must replace the old number, or the hiding below
    // would cover what it wrote.
    if (methodCode == kSystemARCH) row = WriteArchOutputTail(*table, row - 1, archText);
    table->HideRowsFrom(row);
    return table.release();
}
