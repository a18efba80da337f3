// The unit-root view of a series.
#include "stats/unit_root/unit_root_view.h"

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "stats/unit_root/panel_unit_root_access.h"
#include "stats/unit_root/unit_root_dialog.h"
#include "stats/unit_root/unit_root_options.h"
#include "stats/unit_root/unit_root_output.h"
#include "stats/unit_root/unit_root_test.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// RESID over the page: the values the test left for it.
void WriteResid(workfile& page, const std::vector<double>& values) {
    // An empty vector has to stop here, because the loop below would otherwise fill all of RESID
    // with NA.
    if (!page.resid || values.empty()) return;
    series& resid = *page.resid;
    const int length = resid.Count();
    // The loop runs over RESID's own length, so nothing from an earlier run survives: with 3
    // values and 5 observations, t = 3 and t = 4 become NA.
    for (int t = 0; t < length; ++t) resid.SetValue(t, t < static_cast<int>(values.size()) ? values[static_cast<size_t>(t)] : NA);
}

// Without a save name this counts as success and creates nothing, so the caller goes on to build
// the table.
bool SaveResults(const UnitRootTest& test) {
    if (test.saveName.empty()) return true;
    const std::vector<double> values = UnitRootSavedValues(test);
    // The constructor and ElementAt take their arguments in the same order: the first dimension is
    // fixed at 1 (index 0) and the second runs over the saved values.
    auto* saved = new Matrix(1, static_cast<int>(values.size()));
    for (size_t r = 0; r < values.size(); ++r) *saved->ElementAt(0, static_cast<int>(r)) = values[r];
    // The outcome is read from the pending error, not from a return value, and `saved` is not used
    // again after this call.
    FinishNewObject(saved, test.saveName.c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

}  // namespace

namespace {

// The function-local static is built on first use, so registering works even during another file's
// static initialization. ViewPanelSeries tests false until something is registered.
PanelUnitRootAccess& PanelSlot() {
    static PanelUnitRootAccess slot;
    return slot;
}

}  // namespace

// Copies the whole record, so a later registration replaces the earlier one.
void RegisterPanelUnitRootAccess(const PanelUnitRootAccess& access) { PanelSlot() = access; }
const PanelUnitRootAccess& GetPanelUnitRootAccess() { return PanelSlot(); }

viewObject* MakeUnitRootView(series* shown, int, const OptionList& options) {
    if (ErrorPending() || !shown) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range || !page) return nullptr;
    if (range->GetCrossSectionCount() > 1) {
        // On a panel page the panel tests take over with the same options.
        const PanelUnitRootAccess& panel = GetPanelUnitRootAccess();
        if (panel.ViewPanelSeries) return panel.ViewPanelSeries(shown, options);
        SetErrorWithChars(kErrorNotAvailableYet, "The panel unit-root tests", nullptr);
        return nullptr;
    }
    UnitRootTest test;
    const int length = page->ObservationCount();
    test.values.resize(static_cast<size_t>(length));
    test.inSample.assign(static_cast<size_t>(length), 0);
    for (int t = 0; t < length; ++t) {
        // A series shorter than the page is padded with NA, which keeps `values` and `inSample`
        // the same length and indexed by the same observation.
        test.values[static_cast<size_t>(t)] = t < shown->Count() ? shown->Value(t) : NA;
        if (range->IsIncluded(t)) test.inSample[static_cast<size_t>(t)] = 1;
    }
    test.seriesName = shown->GetNameText().c_str();
    std::vector<std::string> items;
    for (int i = 0; i < options.count; ++i) items.emplace_back(options.items[i].c_str());
    // Typed without options the view asks for them; a program (or a
    // session without dialogs) runs the defaults. Cancel ends the view with
    // no table and no error.
    const bool ask = (items.empty() || items[0].find_first_not_of(" \t") == std::string::npos) && !IsProgramRunning() &&
                     HasDialog("SERIES_UROOT");
    if (ask) {
        // Any nonzero result ends the view before RESID or a saved object is touched; the pending
        // error, if there is one, tells a failure from a cancel.
        if (test.RunDialog() != 0) return nullptr;
    } else if (ParseUnitRootOptions(test, items) != 0) {
        return nullptr;
    }
    // First() gives -1 for an empty sample, which must be caught before it is used as an
    // observation number for the date label.
    const int first = test.First();
    if (first < 0) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    test.firstDateText = page->FormatObsLabel(first);
    if (!test.Run()) return nullptr;
    // RESID is written only after Run succeeds, so a failed test leaves its old values in place.
    WriteResid(*page, test.residSeries);
    if (!SaveResults(test)) return nullptr;
    Table* table = MakeUnitRootTable(test, *page);
    // A table can come back even though an error is pending, so it is deleted here; deleting null
    // does nothing.
    if (ErrorPending()) {
        delete table;
        return nullptr;
    }
    return table;
}
