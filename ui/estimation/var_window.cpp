// The VAR window and its registration.
#include "ui/estimation/var_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/var/var.h"
#include "ui/kit/window_registry.h"

namespace {

// Gives a VAR object its own window and any other object a plain TNOBWindow, then handles that
// window's estimation and refresh.
TNOBWindow* MakeVarWindow(nobject* object, workbook* book) {
    auto* var = dynamic_cast<VAR*>(object);
    if (!var) return new TNOBWindow(object, book, 0);
    return new TVARWindow(var, book);
}

}  // namespace

TVARWindow::TVARWindow(VAR* var, workbook* book) : TNOBWindow(var, book, 0), var_(var) {}

// Does nothing while an earlier error is pending. The last check also reports an error raised
// while showing the output.
void TVARWindow::Estimate() {
    if (!var_ || ErrorPending()) return;
    if (var_->EstimateInteractive()) {
        ShowViewCode(kVarViewOutput, 0);
        UpdateStaleWindows(0);
    }
    if (ErrorPending()) ShowError();
}

void TVARWindow::Update() {
    TNOBWindow::Update();
    const ObjectHeader* header = var_ ? var_->Header() : nullptr;
    // Only the endogenous graph is made again, and only if it was the last view.
    if (header && header->lastViewCode == kVarViewEndogenousGraph) ShowViewCode(kVarViewEndogenousGraph, 1);
}

void RegisterVarWindowServices() { RegisterObjectWindowMaker(kTypeVar, MakeVarWindow); }
