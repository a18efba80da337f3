// The equation window and its registration.
#include "ui/equation/equation_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/interactive_estimation_access.h"
#include "estimation/pool/pool.h"
#include "ui/equation/equation_dialog.h"
#include "ui/estimation/pool_estimate_dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// An object that is not an Equation, or a null one, gets the plain object window with a width of
// 0.
TNOBWindow* MakeEquationWindow(nobject* object, workbook* book) {
    auto* equation = dynamic_cast<Equation*>(object);
    if (!equation) return new TNOBWindow(object, book, 0);
    return new TEquationWindow(equation, book);
}

// A pool answers with its own sheet.
int RunEstimationSheet(EstimationDialogRecord& record) {
    // The pointer form of the cast gives null for a plain equation instead of throwing, and that
    // null selects the equation sheet.
    auto* pool = dynamic_cast<Pool*>(&record.equation);
    const bool confirmed = pool ? RunPoolEstimationDialog(*pool) == 1 : RunEquationEstimationDialog(record.equation);
    return confirmed ? kDialogOk : kDialogCancel;
}

}  // namespace

int EquationWindowWidth() {
    const CascadeInputs inputs = MeasureCascadeInputs();
    // With a scroll bar of 17 and characters of 8 this gives 17 + 63 * 8 = 521.
    return inputs.verticalScrollWidth + 63 * inputs.tableCharWidth;
}

TEquationWindow::TEquationWindow(Equation* equation, workbook* book)
    : TNOBWindow(equation, book, EquationWindowWidth()), equation_(equation) {
    // Must run after equation_ is set, since MakeCurrentEquation does nothing while it is null.
    MakeCurrentEquation();
}

TEquationWindow::~TEquationWindow() {
    workfile* page = Page() ? Page() : ActivePageOf(GetCurrentWorkfile());
    // Clears the default only if it is still this equation. If another equation's window took
    // focus later, closing this one leaves that default alone.
    if (page && equation_ && page->defaultEquation == equation_) page->SetDefaultEquation(nullptr);
}

void TEquationWindow::MakeCurrentEquation() {
    workfile* page = Page() ? Page() : ActivePageOf(GetCurrentWorkfile());
    if (page && equation_) page->SetDefaultEquation(equation_);
}

TSubWindow* TEquationWindow::ShowViewCode(int code, int keepOptions) {
    // Codes are translated here first, including the results code that Estimate passes.
    if (equation_) code = equation_->WindowViewCode(code);
    return TNOBWindow::ShowViewCode(code, keepOptions);
}

void TEquationWindow::Estimate() {
    if (!equation_ || ErrorPending()) return;
    equation_->EstimateInteractive();
    // Results are shown only after a successful estimation, but stale windows are updated either
    // way. The error is checked again at the end, so one raised while showing or updating is
    // reported too.
    if (!ErrorPending()) ShowViewCode(kEquationViewResults, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

void TEquationWindow::OnFocus() { MakeCurrentEquation(); }

void RegisterEquationWindowServices() {
    RegisterObjectWindowMaker(kTypeEquation, MakeEquationWindow);
    RegisterSheetRunner("Equation Estimation", TypedRunner<EstimationDialogRecord, RunEstimationSheet>);
}
