// The pool's panel unit-root and cointegration views (UROOT and COINT):
// the pool expands its series names and identifiers, and the panel
// library runs the tests over them.
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_coint_views.h"
#include "estimation/panel/unit_root/panel_root_dialogs.h"
#include "estimation/panel/unit_root/panel_root_support.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "estimation/panel/unit_root/panel_unit_root_views.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_series_lists.h"
#include "workfile/pages/workfile.h"

namespace {

// The member series of a pool series name; false with the error pending
// when the name expands to nothing or a member is missing.
bool PoolMembers(Pool& pool, workfile& page, const std::string& name, std::vector<std::string>& names,
                 std::vector<series*>& members) {
    names = ExpandPoolSeriesNames(pool, name);
    members.clear();
    if (ErrorPending()) return false;
    if (names.empty()) {
        SetErrorWithChars(kErrorSyntax, "", ", UROOT requires a name of a valid pool series");
        return false;
    }
    for (const std::string& member : names) {
        series* found = page.FindSeries(member.c_str(), false, true);
        if (!found) return false;
        members.push_back(found);
    }
    return true;
}

}  // namespace

viewObject* PoolUnitRootView(Pool& pool, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    if (page->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "Pool unit root testing is not available in a", nullptr);
        return nullptr;
    }
    const std::string name = TrimmedBlanks(text);
    PanelUnitRootOptions& record = PoolUnitRootRecord();
    if (IsProgramRunning()) {
        if (name.empty()) {
            SetErrorWithChars(kErrorSyntax, "", "missing required argument in UROOT");
            return nullptr;
        }
        record.Reset();
    }
    record.saveName.clear();
    if (!record.Parse(ItemsOfOptionList(options))) return nullptr;
    if (!name.empty()) record.objectName = name;
    // Typed interactively without options or without a pool series, the
    // dialog asks, and asks again until its name expands.
    const bool ask =
        !IsProgramRunning() && HasDialog("POOL_UROOT") && (name.empty() || PanelViewAsks("POOL_UROOT", options));
    PanelUnitRootDialogRecord dialog(record);
    dialog.context.observationCount = [&pool, page](const std::string& objectName) {
        std::vector<std::string> names;
        std::vector<series*> members;
        if (!PoolMembers(pool, *page, TrimmedBlanks(objectName), names, members)) {
            ClearErrorExceptBreak();
            return -1;
        }
        return SmallestObservationCount(members);
    };
    std::vector<std::string> names;
    std::vector<series*> members;
    for (;;) {
        if (ask) {
            const int answer = RunDialog("POOL_UROOT", dialog);
            record.dialogSeen = 1;
            if (answer != kDialogOk && !ErrorPending()) SetError(kErrorSilent);
            if (ErrorPending()) return nullptr;
        }
        const std::string objectName = TrimmedBlanks(record.objectName);
        if (!objectName.empty() && PoolMembers(pool, *page, objectName, names, members)) break;
        if (!ask || ErrorCode() == kErrorUserBreak) {
            if (!ErrorPending()) SetErrorWithChars(kErrorSyntax, "", ", UROOT requires a name of a valid pool series");
            return nullptr;
        }
        ClearError();
        ShowStatusText("Please specify the name of a valid pool series");
    }
    return RunPanelUnitRootOnList(members, names, record, "Pool Unit Root Test");
}

viewObject* PoolCointegrationView(Pool& pool, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    return ViewPoolCointegrationTest(pool.IdentifierList(), text, options);
}
