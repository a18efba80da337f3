// The factor object's window and its registration.
#include "ui/estimation/factor_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_analysis.h"
#include "ui/kit/window_registry.h"

namespace {

// Creates the window of a factor object and runs its estimation command. An object that isn't a
// FactorAnalysis gets a plain TNOBWindow instead. Estimate hands the editing and fitting to the
// factor object and then refreshes this window and the stale ones.
TNOBWindow* MakeFactorWindow(nobject* object, workbook* book) {
    auto* factor = dynamic_cast<FactorAnalysis*>(object);
    if (!factor) return new TNOBWindow(object, book, 0);
    return new TFactAnalysisWindow(factor, book);
}

}  // namespace

TFactAnalysisWindow::TFactAnalysisWindow(FactorAnalysis* factor, workbook* book)
    : TNOBWindow(factor, book, 0), factor_(factor) {}

void TFactAnalysisWindow::Estimate() {
    if (!factor_ || ErrorPending()) return;
    factor_->EditAndEstimate();
    // On an error the view codes stay untouched, so the window keeps showing what it showed
    // before.
    if (ErrorPending()) {
        ShowError();
        return;
    }
    ShowViewCode(-1, 0);
    UpdateStaleWindows(0);
}

void RegisterFactorWindowServices() { RegisterObjectWindowMaker(kTypeFactor, MakeFactorWindow); }
