// The likelihood object's window and its registration.
#include "ui/mle_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/statespace/logl_editor_access.h"
#include "estimation/statespace/logl_object.h"
#include "ui/text/text_pane.h"
#include "ui/window_registry.h"

namespace {

TNOBWindow* MakeMLEWindow(nobject* object, workbook* book) {
    auto* logl = dynamic_cast<MLEobject*>(object);
    if (!logl) return new TNOBWindow(object, book, 0);
    return new TMLEWindow(logl, book);
}

int MLEWindowWidth() {
    const CascadeInputs inputs = MeasureCascadeInputs();
    return inputs.verticalScrollWidth + 63 * inputs.tableCharWidth;
}

// The text pane of the object's open window, or null.
TBaseWindow* WindowOf(MLEobject* object) { return TheWindowRegistry().FindObjectWindow(nullptr, object, 1); }

TTextSubWindow* EditedPane(MLEobject* object) {
    TBaseWindow* window = WindowOf(object);
    auto* pane = window ? dynamic_cast<TTextSubWindow*>(window->Pane()) : nullptr;
    return pane && pane->Client().IsModified() ? pane : nullptr;
}

int EditedText(MLEobject* object, std::string* text) {
    TTextSubWindow* pane = EditedPane(object);
    if (!pane) return 0;
    *text = pane->Client().Text();
    return 1;
}

void BringToTop(MLEobject* object) {
    if (TBaseWindow* window = WindowOf(object)) window->Activate(false);
}

void Discard(MLEobject* object) {
    TBaseWindow* window = WindowOf(object);
    if (TTextSubWindow* pane = EditedPane(object)) pane->Client().SetModified(false);
    if (window) window->ShowViewCode(window->GetDefaultViewCode(), 0);
}

void Committed(MLEobject* object) {
    if (TTextSubWindow* pane = EditedPane(object)) pane->Client().SetModified(false);
}

}  // namespace

TMLEWindow::TMLEWindow(MLEobject* object, workbook* book) : TNOBWindow(object, book, MLEWindowWidth()), object_(object) {}

void TMLEWindow::Estimate() {
    if (!object_ || ErrorPending()) return;
    // The text edited in the window is what gets estimated.
    if (!object_->CommitEdits()) return;
    object_->EstimateWithDialog();
    // A cancelled dialog is no error; a failed estimation keeps its own.
    ShowViewCode(object_->IsEstimated() ? 1 : 0, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

void RegisterMLEWindowMaker() {
    RegisterObjectWindowMaker(kTypeLogl, MakeMLEWindow);
    LoglEditorAccess access;
    access.EditedText = EditedText;
    access.BringToTop = BringToTop;
    access.Discard = Discard;
    access.Committed = Committed;
    RegisterLoglEditorAccess(access);
}
