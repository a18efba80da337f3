// The window of value maps and its button bar's table commands.
#include "ui/series/valmap_window.h"

#include "core/objects/type_codes.h"
#include "output/table/valmap_tables.h"
#include "ui/kit/device_metrics.h"
#include "ui/table/table_pane.h"

namespace {

// Opens value maps in a window of fixed character width and passes button bar commands on to the
// table shown in its pane.
constexpr int kValMapWindowCharacters = 63;

TNOBWindow* MakeValMapWindow(nobject* map, workbook* book) { return new TValMapWindow(map, book); }

}  // namespace

int ValMapWindowWidth(const DeviceMetrics& metrics) { return CharacterWindowWidth(kValMapWindowCharacters, metrics); }

TValMapWindow::TValMapWindow(nobject* map, workbook* book) : TNOBWindow(map, book, ValMapWindowWidth(ScreenMetrics())) {}

// Null both without a pane and when the pane's view is of another type, so callers need one test
// only.
ValMapTable* TValMapWindow::ShownTable() {
    TSubWindow* pane = Pane();
    return pane ? dynamic_cast<ValMapTable*>(pane->View()) : nullptr;
}

int TValMapWindow::RunTableCommand(int code) {
    ValMapTable* table = ShownTable();
    if (!table) return 0;
    // Must precede RunCommand, so that the command works on the text just typed into a cell.
    if (auto* cells = dynamic_cast<TTableSubWindow*>(Pane())) cells->CommitPendingEdit();
    const int handled = table->RunCommand(code);
    if (handled && Pane()) Pane()->Redraw();
    return handled;
}

void RegisterValMapWindowMaker() { RegisterObjectWindowMaker(kTypeValmap, MakeValMapWindow); }
