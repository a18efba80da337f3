// Filling the correlogram table of a series.
#include "stats/ident_table.h"

#include <map>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "stats/correlogram.h"
#include "stats/observation_span.h"
#include "stats/view_tables.h"

namespace {

// The most included observations of one cross-section.
int MaxPerSection(const ObservationSpan& span) {
    // Keyed by the observation where a section starts. Without panel structure each start is 0, so
    // the result is simply the number of included observations. Three included observations
    // starting at 0 and two starting at 10 give 3, and an empty span gives 0.
    std::map<int, int> counts;
    int most = 0;
    for (int t = span.first; t <= span.last; ++t)
        if (span.included[static_cast<size_t>(t)]) most = std::max(most, ++counts[span.sectionStart[static_cast<size_t>(t)]]);
    return most;
}

}  // namespace

// Checks the input, swaps in the differenced series when one is asked for, and lets Fill do the
// rest. The table stays in a unique_ptr until Fill succeeds, so each failure on the way frees it.
IdentTable* IdentTable::Make(series_list& group, int storedLags, int difference, sample& range, int armaTerms,
                             const char* title) {
    if (ErrorPending()) return nullptr;
    if (group.Count() < 1) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    series_list* shown = &group;
    std::unique_ptr<series_list> differenced;
    // The difference is an expression on the member's text: X gives D(X) for order 1 and D(X,2)
    // for order 2.
    if (difference > 0) {
        std::string text = "D(" + std::string(group.GetMemberName(0).c_str());
        if (difference > 1) text += "," + std::to_string(difference);
        text += ")";
        differenced = std::make_unique<series_list>(1);
        differenced->AddItems(text.c_str(), false, true, kItemExpressions, false, nullptr);
        if (ErrorPending()) return nullptr;
        // The temporary list must outlive Fill, which reads its member, so it is held outside this
        // block.
        shown = differenced.get();
    }
    if (!shown->RequireNumericSeries(true, false)) return nullptr;
    auto table = std::unique_ptr<IdentTable>(new IdentTable(7, 20, 60, 0));
    if (ErrorPending() || !table->Fill(*shown, range, storedLags, armaTerms, title)) return nullptr;
    return table.release();
}

// Writes the table from the top down with one running row number, so a block added in between
// moves everything below it.
bool IdentTable::Fill(series_list& group, sample& range, int storedLags, int armaTerms, const char* title) {
    series* member = group.GetMemberSeries(0);
    if (!member) return false;
    if (title) {
        SetTitle(vstring(title));
    } else {
        vstring text("Correlogram of ");
        text.Append(group.GetMemberName(0));
        SetTitle(text);
    }
    SetColumnWidth(0, 165);
    SetColumnWidth(1, 165);
    SetColumnWidth(2, 30);
    SetColumnWidth(5, 70);

    ObservationSpan span;
    // The span comes first, because the lag count depends on the number of observations and on the
    // longest cross-section.
    span.Load(*member, group.GetMemberLag(0), range);
    const int n = span.observations;
    lags_ = CorrelogramLagCount(storedLags, n, MaxPerSection(span));
    if (ErrorPending()) return false;
    CorrelogramResult result;
    if (!ComputeCorrelogram(span, lags_, armaTerms, result)) return false;

    int row = 0;
    AddSampleHeader(SampleTextOf(range), n, row, 1);
    if (armaTerms > 0) {
        // The note takes the place of the header's rule.
        --row;
        SetRowStyle(row, 0);
        vstring note("Q-statistic probabilities adjusted for ");
        note.Append(IntToString(armaTerms));
        note.AppendChars(" ARMA term(s)");
        SetTextAndFlags(0, row, note, kCellLeft);
        ++row;
        SetRowRule(row);
        ++row;
    }
    SetTextCharsAndFlags(0, row, "Autocorrelation", kCellCentred);
    SetTextCharsAndFlags(1, row, "Partial Correlation", kCellCentred);
    SetTextCharsAndFlags(3, row, "AC ", kCellCentred);
    SetTextCharsAndFlags(4, row, " PAC", kCellCentred);
    SetTextCharsAndFlags(5, row, " Q-Stat", kCellCentred);
    SetTextCharsAndFlags(6, row, " Prob", kCellCentred);
    ++row;
    SetRowRule(row);
    ++row;
    for (int i = 1; i <= lags_; ++i, ++row) {
        // Lags count from 1, the result arrays from 0: lag 1 is in element 0.
        const size_t k = static_cast<size_t>(i - 1);
        WriteCorrelationBar(*this, 0, row, result.ac[k], n);
        WriteCorrelationBar(*this, 1, row, result.pac[k], n);
        SetNumberSpecAndFlags(2, row, i, 2.0, kCellRight);
        SetNumberSpecAndFlags(3, row, result.ac[k], 6.3, kCellRight);
        SetNumberSpecAndFlags(4, row, result.pac[k], 6.3, kCellRight);
        SetNumberSpecAndFlags(5, row, result.q[k], -7, kCellRight);
        // With 2 ARMA terms, lags 1 and 2 leave the Q-statistic no degrees of freedom, so their
        // probability cells stay blank and lag 3 is the first to show one.
        if (i > armaTerms) SetNumberSpecAndFlags(6, row, result.prob[k], 6.3, kCellRight);
    }
    // The loop leaves the row just below the last lag: the closing rule goes there and everything
    // under it is hidden.
    SetRowRule(row);
    HideRowsFrom(row + 1);
    return !ErrorPending();
}
