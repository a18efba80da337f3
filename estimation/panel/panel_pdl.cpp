// Polynomial distributed lag terms of panel list specifications, built
// cross-section by cross-section so that no lag reaches into the previous
// cross-section of the page.
#include "estimation/panel/panel_pdl.h"

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/pdl_list.h"
#include "estimation/panel/panel_handler.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The arguments of NAME(a, b, c) split at the commas outside parentheses.
std::vector<std::string> SplitArgumentsOf(const std::string& word) {
    // The result stays empty when the word has no opening parenthesis or does not end with a
    // closing one. Otherwise PDL(X(-1), 4, 2) gives X(-1), 4 and 2, because the parentheses of the
    // lag raise depth and its text is kept whole.
    std::vector<std::string> arguments;
    const size_t open = word.find('(');
    if (open == std::string::npos || word.back() != ')') return arguments;
    std::string current;
    int depth = 0;
    // The bound i + 1 < size leaves out the closing parenthesis of the word itself, so depth
    // returns to 0 only for inner pairs.
    for (size_t i = open + 1; i + 1 < word.size(); ++i) {
        const char c = word[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            arguments.push_back(current);
            current.clear();
            continue;
        }
        if (c != ' ') current += c;
    }
    // No comma follows the last argument, so it is added here. Empty parentheses therefore give
    // one empty argument, not none.
    arguments.push_back(current);
    return arguments;
}

}  // namespace

// The text is replaced only after every word has been read. On failure it keeps its PDL words,
// while pdl and words may already hold the terms before the failing one.
bool ExtractPanelPdlTerms(std::string& text, PDL_list& pdl, std::vector<std::string>& words) {
    std::string kept;
    for (const std::string& word : SpecificationWords(text)) {
        if (word.rfind("PDL(", 0) != 0 || word.back() != ')') {
            if (!kept.empty()) kept += ' ';
            kept += word;
            continue;
        }
        pdl.AddTermFromArgs(SplitArgumentsOf(word));
        if (ErrorPending()) return false;
        words.push_back(word);
    }
    text = kept;
    return true;
}

bool AppendPanelPdlColumns(const PDL_list& pdl, const std::vector<int>& crossKeys,
                           std::vector<std::vector<double>>& columns) {
    if (ErrorPending()) return false;
    const int count = static_cast<int>(crossKeys.size());
    for (int term = 0; term < pdl.TermCount(); ++term) {
        std::unique_ptr<series_list> list = ListOfWords({pdl.Series(term)});
        if (ErrorPending()) return false;
        int constantIndex = -1;
        std::vector<std::vector<double>> values = ListColumns(*list, count, constantIndex);
        // A term stands for exactly one series. A name that expands to several columns is refused,
        // and an error already pending is kept in preference to the general one.
        if (ErrorPending() || values.size() != 1) {
            if (!ErrorPending()) SetError(kErrorIllegalVariableList);
            return false;
        }
        // A lagged series is missing at the start of each cross-section.
        sample everything(ActivePageOf(GetCurrentWorkfile()), "@ALL");
        everything.ExcludeMissing(*list, nullptr, 0);
        if (ErrorPending()) return false;
        // Missing rows are blanked before the lags are built, so the values passed on to
        // BuildVariables carry NA there.
        for (int t = 0; t < count; ++t)
            if (!everything.IsIncluded(t)) values[0][static_cast<size_t>(t)] = NA;
        // The index is taken before the new columns are added, so each term fills its own block
        // behind those already present.
        const size_t first = columns.size();
        const int powers = pdl.Term(term).coefficientCount;
        for (int p = 0; p < powers; ++p) columns.emplace_back(static_cast<size_t>(count), NA);
        // One cross-section (a run of equal keys) at a time.
        for (int start = 0; start < count;) {
            int end = start;
            while (end < count && crossKeys[static_cast<size_t>(end)] == crossKeys[static_cast<size_t>(start)]) ++end;
            // The copy holds one run only. With keys 1 1 1 2 2 the segments are rows 0 to 2 and
            // rows 3 to 4, so a lag at row 3 cannot see row 2.
            const std::vector<double> segment(values[0].begin() + start, values[0].begin() + end);
            const std::vector<std::vector<double>> built = pdl.BuildVariables(term, segment);
            // The double bound keeps the writes inside this term's block, and a column that was
            // not built stays NA.
            for (size_t p = 0; p < built.size() && static_cast<int>(p) < powers; ++p)
                for (int t = start; t < end; ++t)
                    columns[first + p][static_cast<size_t>(t)] = built[p][static_cast<size_t>(t - start)];
            start = end;
        }
    }
    return true;
}

bool AddPanelLagDistribution(PDL_list& pdl, int firstPosition, const RealVector& b, const PackedSymMatrix& v,
                             EqEstimates& estimates) {
    if (ErrorPending()) return false;
    // The position has to be set before the computation, which uses it to find the PDL
    // coefficients in b and v.
    pdl.SetFirstVariablePosition(firstPosition);
    std::vector<double> lags;
    if (!pdl.ComputeLagDistribution(b, v, lags, estimates.lagDistribution)) return false;
    estimates.coefficients.insert(estimates.coefficients.end(), lags.begin(), lags.end());
    return true;
}
