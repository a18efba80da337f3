// The likelihood object's window and its registration.
#include "ui/mle_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/statespace/logl_object.h"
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

}  // namespace

TMLEWindow::TMLEWindow(MLEobject* object, workbook* book) : TNOBWindow(object, book, MLEWindowWidth()), object_(object) {}

void TMLEWindow::Estimate() {
    if (!object_ || ErrorPending()) return;
    object_->EstimateWithDialog();
    // A cancelled dialog is no error; a failed estimation keeps its own.
    ShowViewCode(object_->IsEstimated() ? 1 : 0, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

void RegisterMLEWindowMaker() { RegisterObjectWindowMaker(kTypeLogl, MakeMLEWindow); }
