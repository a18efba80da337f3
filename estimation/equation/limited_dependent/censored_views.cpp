// The view of an estimated censored equation that describes its data by
// category of censoring: "Categorical Descriptive Statistics for
// Variables", rebuilt from the equation's rows.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/limited_dependent/censored_estimation.h"
#include "output/table/dense_table.h"

namespace {

// Builds a table of the means and standard deviations of an estimated censored equation's
// variables, split by censoring category. The equation's rows are set up again through the handler
// into a run, CensoredCategoryStats reduces that run to one matrix, and the rest of the code picks
// columns and names from the matrix and writes them from top to bottom with a running row counter.
// Each failed check returns null before a table exists.
constexpr uint32_t kRight = 2;

}  // namespace

// On success the caller owns the returned table.
Table* Equation::ShowCensoredCategoryStats() {
    if (ErrorPending()) return nullptr;
    if (coarseMethod != kMethodCensored) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    // The estimates pointer is needed further down for the time in the header, so a null one has
    // to stop here.
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    EqHandler handler(*this);
    CensoredRun run;
    if (ErrorPending() || !handler.SetupCensored(run, true)) return nullptr;
    const std::vector<double> m = CensoredCategoryStats(run, false);
    const int width = static_cast<int>(m.size()) / 8;
    // The matrix is row-major with 8 rows, so its width is the size over 8: 24 values give 3
    // columns, and row 5, column 1 is element 16.
    auto at = [&](int row, int column) { return m[static_cast<size_t>(row * width + column)]; };

    // The columns: the categories that hold observations (the censored
    // ones only in a censored sample), then all observations.
    const bool anyLeft = at(0, 0) > 0, anyRight = at(2, 0) > 0;
    // Holds matrix row numbers, kept parallel to the headings: entry c of both describes table
    // column c + 1.
    std::vector<int> categories;
    std::vector<std::string> heads;
    if (anyLeft && !run.truncated) categories.push_back(0), heads.push_back("Dep=L");
    if (at(1, 0) > 0) {
        categories.push_back(1);
        // Limits on both sides give "L<Dep<R", only a left one "L<Dep", none "Dep".
        heads.push_back(std::string(anyLeft ? "L<" : "") + "Dep" + (anyRight ? "<R" : ""));
    }
    if (anyRight && !run.truncated) categories.push_back(2), heads.push_back("Dep=R");
    categories.push_back(3);
    heads.push_back("All");

    std::vector<std::string> names;
    // Without a dependent text this first name is empty, the count below stops at 0 and only the
    // observation counts are printed.
    names.push_back(dependentText ? UpperAscii(*dependentText) : std::string());
    // The constant has no matrix column, so skipping it keeps names[v] in line with column v + 1.
    for (int j = 0; j < static_cast<int>(run.names.size()); ++j)
        if (j != run.interceptIndex) names.push_back(run.names[static_cast<size_t>(j)]);
    // A name list ends at its first empty name or at "*".
    size_t variables = 0;
    while (variables < names.size() && !names[variables].empty() && names[variables] != "*") ++variables;

    const int columns = 1 + static_cast<int>(categories.size());
    auto table = std::make_unique<DenseTable>(columns, static_cast<int>(2 * variables) + 14, 110, 0);
    table->SetTitle(vstring("Categorical Descriptive Statistics for Variables"));
    const int censoredCategories = (anyLeft ? 1 : 0) + (anyRight ? 1 : 0);
    table->SetColumnWidth(0, censoredCategories < 2 ? 200 : 170);
    int row = 0;
    auto line = [&](const std::string& text) { table->SetTextCharsAndFlags(0, row++, text.c_str(), 0); };
    line("Categorical Descriptive Statistics for Variables");
    line("Equation: " + (HasName() ? UpperAscii(GetNameChars()) : std::string("Untitled")));
    line(FormatDateTimeHeader(estimates->estimationTime).c_str());
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, "Variable", 0);
    for (size_t c = 0; c < heads.size(); ++c) table->SetTextCharsAndFlags(static_cast<int>(c) + 1, row, heads[c].c_str(), kRight);
    ++row;
    table->SetRowRule(row++);
    for (int block = 0; block < 2; ++block) {
        line(block == 0 ? "Mean" : "Standard Deviation");
        for (size_t v = 0; v < variables; ++v) {
            table->SetTextCharsAndFlags(0, row, names[v].c_str(), 0);
            // Block 1 starts four rows down: the uncensored standard deviation (category 1) of the
            // first variable is at row 5, column 1.
            for (size_t c = 0; c < categories.size(); ++c)
                table->SetNumberSpecAndFlags(static_cast<int>(c) + 1, row, at(4 * block + categories[c], static_cast<int>(v) + 1),
                                             -9, kRight);
            ++row;
        }
        ++row;
    }
    table->SetTextCharsAndFlags(0, row, "Observations", 0);
    for (size_t c = 0; c < categories.size(); ++c)
        table->SetNumberSpecAndFlags(static_cast<int>(c) + 1, row, at(categories[c], 0), 9, kRight);
    ++row;
    table->SetRowRule(row++);
    // The rows written come to 2 * variables + 12, two fewer than were asked for; with 3
    // variables, 18 of 20.
    table->HideRowsFrom(row);
    return table.release();
}
