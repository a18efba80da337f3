// The window kit's side of the output library: SHOW and EDIT open object
// windows through it, commands' output goes to the current front end, SHOW
// without arguments asks for the objects, and the printers, the graphs of
// spools and the tables' measure come with it. The question's template is
// templates/output_window_wiring.dlg.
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

int AskObjectsToShow(ObjectsToShowRecord& record) {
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
