// The window kit's side of the output library: SHOW and EDIT open object
// windows through it, commands' output goes to the current front end, SHOW
// without arguments asks for the objects (offering the ones chosen in the
// workfile window), and the printers, the graphs of spools and the tables'
// measure come with it. The question's template is
// templates/output_window_wiring.dlg.
#include "core/objects/type_codes.h"
#include "output/commands/show_dialog_records.h"
#include "output/output_front_end_access.h"
#include "ui/kit/dialog_runners.h"
#include "ui/table/table_options_sheet.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/lists/holder_window.h"
#include "ui/print/print_wiring.h"
#include "ui/shell/ui_startup.h"
#include "ui/table/table_window.h"

namespace {

// The field takes as much as the shared edit buffer holds.
constexpr int kShowTextLimit = 24576;
// Names stop being offered once the offer is this long.
constexpr size_t kShowOfferLimit = 2800;

bool ShowsInOneGroup(int type) { return type == kTypeSeries || type == kTypeGroup; }

// What SHOW asked without names offers: the first object chosen in the
// current workfile window, followed by the further chosen graphs when it is
// a graph, or by the further chosen series and groups when it is one of
// those (they show together, as a graph of graphs or as one group); any
// other kind is offered alone.
std::string ChosenObjectsToShow() {
    TWFWindow* window = CurrentWorkfileWindow();
    if (!window) return "";
    const std::vector<HolderRow> rows = window->SelectedRows();
    if (rows.empty()) return "";
    const int first = rows.front().type;
    std::string text = rows.front().name;
    for (size_t i = 1; i < rows.size() && text.size() < kShowOfferLimit; ++i) {
        const bool joins = first == kTypeGraph ? rows[i].type == kTypeGraph
                                               : ShowsInOneGroup(first) && ShowsInOneGroup(rows[i].type);
        if (joins) text += " " + rows[i].name;
    }
    return text;
}

int AskObjectsToShow(ObjectsToShowRecord& record) {
    if (record.text.empty()) record.text = ChosenObjectsToShow();
    const int answer = RunModalDialog(new OneEdit(nullptr, "OBJ_SHOW", kShowTextLimit, record.text.c_str(), 1), 1);
    if (answer != kIdOk) return kDialogCancel;
    record.text = SharedEditBuffer();
    return kDialogOk;
}

}  // namespace

void RegisterOutputFrontEnd() {
    OutputFrontEndAccess access;
    access.ShowObjectView = [](nobject* object, viewObject* view) {
        return ShowObjectWindow(object, view, 1) != nullptr ? 1 : 0;
    };
    access.ShowCommandOutput = [](nobject* object, viewObject* view) {
        return CurrentFrontend().ShowCommandOutput(*object, view) ? 1 : 0;
    };
    access.ShowProcedureView = [](nobject* object, viewObject* view) {
        return CurrentFrontend().ShowProcedureView(*object, view) ? 1 : 0;
    };
    access.ShowWorkfileWindow = ShowWorkfileWindow;
    FillPrinterServices(access);
    FillSpoolGraphServices(access);
    FillTableMeasureServices(access);
    access.EditTableCellFormats = EditTableCellFormats;
    RegisterOutputFrontEndAccess(access);
    RegisterDialogRunner("OBJ_SHOW", TypedRunner<ObjectsToShowRecord, AskObjectsToShow>);
}
