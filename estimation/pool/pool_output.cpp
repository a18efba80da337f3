// The estimation output of a pool: the equation's header, coefficient
// block and statistics, with the blocks of estimated effects and the
// effects specification between the coefficients and the statistics.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/pool/pool.h"

namespace {

constexpr uint32_t kFlagNumber = 2;
constexpr uint32_t kFlagLabel = 4;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool CrossFixed(int e) { return e == 1 || e == 5 || e == 8; }
bool CrossRandom(int e) { return e == 2 || e == 6 || e == 7; }
bool PeriodFixed(int e) { return e == 3 || e == 5 || e == 7; }
bool PeriodRandom(int e) { return e == 4 || e == 6 || e == 8; }

void Text(Table& table, int column, int row, const std::string& text, uint32_t flags) {
    table.SetTextCharsAndFlags(column, row, text.c_str(), flags);
}

// The effects blocks and the effects specification; row advances.
void WriteEffects(const Pool& pool, Table& table, int& row, int m) {
    const int e = pool.effectsCase;
    if (e == 0 || !pool.labelText) return;
    const std::vector<std::string> labels = Words(UpperAscii(*pool.labelText));
    size_t at = 0;
    while (at < labels.size() && labels[at] != "@") ++at;
    ++at;
    const std::vector<double>& values = pool.estimates->coefficients;
    const int n = pool.effectsCrossSections, t = pool.effectsPeriods;
    auto block = [&](const char* title, int first) {
        Text(table, 0, row, title, 0);
        ++row;
        for (int position = first; at < labels.size() && labels[at] != "@"; ++at, ++position) {
            Text(table, 0, row, labels[at], kFlagLabel);
            const double value = position < static_cast<int>(values.size()) ? values[static_cast<size_t>(position)] : NA;
            table.SetNumberSpecAndFlags(1, row, value, -9, kFlagNumber);
            ++row;
        }
        if (at < labels.size()) ++at;
    };
    const bool cross = CrossFixed(e) || CrossRandom(e), period = PeriodFixed(e) || PeriodRandom(e);
    const bool random = CrossRandom(e) || PeriodRandom(e);
    if (cross) block(CrossFixed(e) ? "Fixed Effects (Cross)" : "Random Effects (Cross)", e == 7 ? m + t : m);
    if (period)
        block(PeriodFixed(e) ? "Fixed Effects (Period)" : "Random Effects (Period)",
              CrossFixed(e) || (CrossRandom(e) && PeriodRandom(e)) ? m + n : m);
    table.SetRowRule(row++);
    const bool current = pool.optionFormatStamp >= Pool::kLegacyFormatLimit;
    Text(table, 1, row, "Effects Specification", 0);
    table.MergeCells(1, 2, 1, row);
    if (random && current) {
        Text(table, 3, row, "S.D.  ", kFlagNumber);
        Text(table, 4, row, "Rho  ", kFlagNumber);
    }
    ++row;
    table.SetRowRule(row++);
    const double* components = pool.randomComponents;
    const double sum = components[0] + components[1] + components[2];
    auto randomRow = [&](const char* title, double component) {
        Text(table, 0, row, title, 0);
        if (current) {
            table.SetNumberSpecAndFlags(3, row, component >= 0 ? std::sqrt(component) : NA, -9, kFlagNumber);
            table.SetNumberSpecAndFlags(4, row, sum > 0 ? component / sum : NA, 6.4, kFlagNumber);
        }
        ++row;
    };
    if (CrossFixed(e)) Text(table, 0, row++, "Cross-section fixed (dummy variables)", 0);
    else if (CrossRandom(e)) randomRow("Cross-section random", components[0]);
    if (PeriodFixed(e)) Text(table, 0, row++, "Period fixed (dummy variables)", 0);
    else if (PeriodRandom(e)) randomRow("Period random", components[1]);
    if (random && current) randomRow("Idiosyncratic random", components[2]);
}

}  // namespace

Table* Pool::ViewEstimationOutput(Table* table) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Pool", "");
        return nullptr;
    }
    const OutputTableInsert insert = [this](Table& target, int& row, int written) {
        WriteEffects(*this, target, row, written);
    };
    int row = 0;
    return MakeOutputTable(*this, table, row, &insert, 10 + effectsCrossSections + effectsPeriods);
}
