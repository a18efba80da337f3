// The entries of the panel unit-root tests: a series on a panel page, the
// members of a group, and the member series of a pool series; each keeps
// its options record for the whole run of the program.
#include "estimation/panel/unit_root/panel_unit_root_views.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "stats/unit_root/panel_unit_root_access.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// Runs the panel unit-root views from a remembered options record to an output table. A series
// entry and a list entry both read typed options into a static record, may let a dialog change it,
// build a PanelUnitRootData from it and call Run. The list entry serves groups directly, while a
// caller with its own record, such as the pool's, can join at RunPanelUnitRootOnList. Failure
// travels as a null result with the pending error, so each step checks that before going on. The
// save name must be cleared only after the run data is built.
PanelUnitRootOptions& PanelSeriesRecord() {
    static PanelUnitRootOptions record;
    return record;
}

PanelUnitRootOptions& GroupRecord() {
    static PanelUnitRootOptions record;
    return record;
}

// A program run starts from the defaults; an interactive one keeps the
// last choices. The save name is used once.
bool ReadOptions(PanelUnitRootOptions& record, const OptionList& options, const std::string& name) {
    if (IsProgramRunning()) record.Reset();
    // Cleared before parsing, so that a name left by an earlier run that ended early cannot store
    // a matrix again.
    record.saveName.clear();
    if (!record.Parse(ItemsOfOptionList(options))) return false;
    // Set after the parse; an empty name leaves the object name already in the record.
    if (!name.empty()) record.objectName = name;
    return true;
}

// What the entry's dialog answered: false when the view ends (Cancel,
// error 999). The record counts as seen afterwards either way.
bool TakeDialogAnswer(PanelUnitRootOptions& record, int answer) {
    record.dialogSeen = 1;
    // Cancel leaves the silent error, so that no view is shown and nothing
    // is said.
    if (answer != kDialogOk && !ErrorPending()) SetError(kErrorSilent);
    // An error raised while the dialog ran ends the view too, even when the answer was kDialogOk;
    // an error already pending is not replaced by the silent one.
    return !ErrorPending();
}

// Without a save name there is nothing to store and that counts as success.
bool StoreSaveMatrix(const PanelUnitRootData& run) {
    if (run.saveName.empty()) return true;
    int rows = 0;
    const std::vector<double> values = run.SaveMatrixValues(&rows);
    auto* saved = new Matrix(7, rows);
    // The values lie row by row, seven to a row, while ElementAt takes the column first: row 2,
    // column 3 comes from values[2 * 7 + 3], that is values[17].
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 7; ++c) *saved->ElementAt(c, r) = values[static_cast<size_t>(r) * 7 + static_cast<size_t>(c)];
    FinishNewObject(saved, run.saveName.c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

// The smallest count of non-missing observations over the cross-sections
// of a panel series in the current sample; 0 beyond a thousand
// cross-sections, where counting is not worth the wait.
int MinCrossSectionObservations(series& shown, workfile& page) {
    WFStructure* structure = page.structure;
    sample* current = page.pageSample;
    if (!structure || !current) return 0;
    const int count = structure->CrossSectionCount();
    if (count > 1000) return 0;
    // -1 means that nothing has been counted yet, so a first count of 0 is still taken as the
    // minimum. Counts of 12, 0 and 9 give 12, then 0, then 0.
    int smallest = -1;
    for (int i = 0; i < count; ++i) {
        int first = 0, last = -1, n = 0;
        // A cross-section without a range keeps n at 0 and so pulls the result to 0. The index is
        // checked against the series' length before the value is read.
        if (structure->GetCrossSectionRange(i, &first, &last))
            for (int t = first; t <= last; ++t)
                if (current->IsIncluded(t) && t < shown.Count() && !IsNA(shown.Value(t))) ++n;
        smallest = smallest < 0 ? n : std::min(smallest, n);
    }
    // With no cross-sections at all the -1 is still there and becomes 0.
    return std::max(smallest, 0);
}

viewObject* ViewPanelSeries(series* shown, const OptionList& options) {
    if (ErrorPending() || !shown) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    PanelUnitRootOptions& record = PanelSeriesRecord();
    // One page sample for every cross-section: no balanced option here.
    record.balanced = 0;
    if (!ReadOptions(record, options, shown->GetNameText().c_str())) return nullptr;
    PanelUnitRootDialogRecord dialog(record);
    dialog.context.isSeries = true;
    // The name passed in is ignored, since the count always concerns the one series shown.
    dialog.context.observationCount = [shown, page](const std::string&) {
        return MinCrossSectionObservations(*shown, *page);
    };
    if (PanelViewAsks("PANEL_UROOT", options) && !TakeDialogAnswer(record, RunDialog("PANEL_UROOT", dialog)))
        return nullptr;
    // The run data must be built while the record still holds the save name; the next line then
    // empties it, so a later view does not store under it again.
    PanelUnitRootData run = PanelUnitRootData::FromPanelSeries(*shown, *page, record);
    record.saveName.clear();
    return run.Run("Panel Unit Root Test");
}

viewObject* ViewGroup(series_list* group, const OptionList& options) {
    if (ErrorPending() || !group) return nullptr;
    std::vector<series*> members;
    std::vector<std::string> names;
    // Members and names grow together and a null member is skipped in both, so the same index
    // always means the same series.
    for (int i = 0; i < group->Count(); ++i) {
        series* member = group->GetMemberSeries(i);
        if (!member) continue;
        members.push_back(member);
        names.emplace_back(group->GetMemberName(i).c_str());
    }
    return ViewUnitRootOfSeriesList(members, names, group->GetNameText().c_str(), options);
}

}  // namespace

// The matrix is stored only once the tests have run and the table exists. The unique_ptr frees the
// table when storing fails, so the caller gets either a finished table it owns or null.
Table* PanelUnitRootData::Run(const std::string& title) {
    if (ErrorPending()) return nullptr;
    if (!Prepare() || !RunTests()) return nullptr;
    std::unique_ptr<Table> table(BuildOutputTable(title));
    if (!table || !StoreSaveMatrix(*this)) return nullptr;
    return table.release();
}

PanelUnitRootOptions& PoolUnitRootRecord() {
    static PanelUnitRootOptions record;
    return record;
}

bool PanelViewAsks(const char* templateName, const OptionList& options) {
    return !IsProgramRunning() && HasDialog(templateName) && NoOptionsTyped(options);
}

// Unlike the panel count, this walks each whole series without cross-section ranges. A null member
// counts as 0 observations and so makes the result 0; without a page sample every observation is
// considered included.
int SmallestObservationCount(const std::vector<series*>& members) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || members.empty()) return 0;
    sample* current = page->pageSample;
    int smallest = -1;
    for (series* member : members) {
        int n = 0;
        for (int t = 0; member && t < member->Count(); ++t)
            if ((!current || current->IsIncluded(t)) && !IsNA(member->Value(t))) ++n;
        smallest = smallest < 0 ? n : std::min(smallest, n);
    }
    return std::max(smallest, 0);
}

// Reads no options and opens no dialog: the caller must have filled the record beforehand.
viewObject* RunPanelUnitRootOnList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                   PanelUnitRootOptions& record, const std::string& title) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    PanelUnitRootData run = PanelUnitRootData::FromSeriesList(members, names, *page, record);
    record.saveName.clear();
    return run.Run(title);
}

viewObject* ViewUnitRootOfSeriesList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                     const std::string& objectName, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    PanelUnitRootOptions& record = GroupRecord();
    if (!ReadOptions(record, options, objectName)) return nullptr;
    PanelUnitRootDialogRecord dialog(record);
    // The list is captured by reference, which holds because the dialog is a local that ends
    // before the caller's list can go. The count looks up the page itself and answers 0 without
    // one, as the page is checked only after the dialog.
    dialog.context.observationCount = [&members](const std::string&) { return SmallestObservationCount(members); };
    if (PanelViewAsks("GROUP_UROOT", options) && !TakeDialogAnswer(record, RunDialog("GROUP_UROOT", dialog)))
        return nullptr;
    return RunPanelUnitRootOnList(members, names, record, "Group Unit Root Test");
}

// Only the series and group views go through the access record; the pool's entry points are called
// by their declared names.
void RegisterPanelUnitRootViews() {
    PanelUnitRootAccess access;
    access.ViewPanelSeries = ViewPanelSeries;
    access.ViewGroup = ViewGroup;
    RegisterPanelUnitRootAccess(access);
}
