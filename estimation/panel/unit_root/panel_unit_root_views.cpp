// The entries of the panel unit-root tests: a series on a panel page, the
// members of a group, and the member series of a pool series; each keeps
// its options record for the whole run of the program.
#include "estimation/panel/unit_root/panel_unit_root_views.h"

#include <memory>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "stats/unit_root/panel_unit_root_access.h"
#include "workfile/pages/workfile.h"

namespace {

PanelUnitRootOptions& PanelSeriesRecord() {
    static PanelUnitRootOptions record;
    return record;
}

PanelUnitRootOptions& GroupRecord() {
    static PanelUnitRootOptions record;
    return record;
}

PanelUnitRootOptions& PoolRecord() {
    static PanelUnitRootOptions record;
    return record;
}

// A program run starts from the defaults; an interactive one keeps the
// last choices. The save name is used once.
bool ReadOptions(PanelUnitRootOptions& record, const OptionList& options, const std::string& name) {
    if (IsProgramRunning()) record.Reset();
    record.saveName.clear();
    if (!record.Parse(ItemsOfOptionList(options))) return false;
    if (!name.empty()) record.objectName = name;
    record.dialogSeen = 1;
    return true;
}

bool StoreSaveMatrix(const PanelUnitRootData& run) {
    if (run.saveName.empty()) return true;
    int rows = 0;
    const std::vector<double> values = run.SaveMatrixValues(&rows);
    auto* saved = new Matrix(7, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 7; ++c) *saved->ElementAt(c, r) = values[static_cast<size_t>(r) * 7 + static_cast<size_t>(c)];
    FinishNewObject(saved, run.saveName.c_str(), false, false, nullptr, nullptr, false);
    return !ErrorPending();
}

viewObject* ViewPanelSeries(series* shown, const OptionList& options) {
    if (ErrorPending() || !shown) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    PanelUnitRootOptions& record = PanelSeriesRecord();
    if (!ReadOptions(record, options, shown->GetNameText().c_str())) return nullptr;
    // One page sample for every cross-section: no balanced option here.
    record.balanced = 0;
    PanelUnitRootData run = PanelUnitRootData::FromPanelSeries(*shown, *page, record);
    record.saveName.clear();
    return run.Run("Panel Unit Root Test");
}

viewObject* ViewGroup(series_list* group, const OptionList& options) {
    if (ErrorPending() || !group) return nullptr;
    std::vector<series*> members;
    std::vector<std::string> names;
    for (int i = 0; i < group->Count(); ++i) {
        series* member = group->GetMemberSeries(i);
        if (!member) continue;
        members.push_back(member);
        names.emplace_back(group->GetMemberName(i).c_str());
    }
    return ViewUnitRootOfSeriesList(members, names, group->GetNameText().c_str(), options, false);
}

}  // namespace

Table* PanelUnitRootData::Run(const std::string& title) {
    if (ErrorPending()) return nullptr;
    if (!Prepare() || !RunTests()) return nullptr;
    std::unique_ptr<Table> table(BuildOutputTable(title));
    if (!table || !StoreSaveMatrix(*this)) return nullptr;
    return table.release();
}

viewObject* ViewUnitRootOfSeriesList(const std::vector<series*>& members, const std::vector<std::string>& names,
                                     const std::string& objectName, const OptionList& options, bool pool) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    PanelUnitRootOptions& record = pool ? PoolRecord() : GroupRecord();
    if (!ReadOptions(record, options, objectName)) return nullptr;
    PanelUnitRootData run = PanelUnitRootData::FromSeriesList(members, names, *page, record);
    record.saveName.clear();
    return run.Run(pool ? "Pool Unit Root Test" : "Group Unit Root Test");
}

void RegisterPanelUnitRootViews() {
    PanelUnitRootAccess access;
    access.ViewPanelSeries = ViewPanelSeries;
    access.ViewGroup = ViewGroup;
    RegisterPanelUnitRootAccess(access);
}
