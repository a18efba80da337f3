// The window of series and its refresh.
#include "ui/series/series_window.h"

#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "data/series/series_view_codes.h"
#include "workfile/pages/workfile.h"

namespace {

// Keeps an open series window in step with its data by two routes: Update has the current view
// remade, while PageRangeChanged first corrects the series' length and then marks the window out
// of date. Both cast the window's object to a series and skip the series work when the cast fails.
// RegisterSeriesWindowMaker ties MakeSeriesWindow to the series type code.
constexpr int kLabelView = 199;

TNOBWindow* MakeSeriesWindow(nobject* shown, workbook* book) { return new TSeriesWindow(shown, book); }

}  // namespace

TSeriesWindow::TSeriesWindow(nobject* shown, workbook* book) : TNOBWindow(shown, book, 0) {}

void TSeriesWindow::Update() {
    TNOBWindow::Update();
    auto* shown = dynamic_cast<series*>(GetObject());
    if (!shown || shown->IsTextValued() || !Pane()) return;
    int code = shown->GetCurrentViewCode();
    if (code == kSeriesViewSheet || code == kLabelView) return;
    if (code == 1 || code == 2) code = kSeriesViewGraph;
    // RefreshShownGraphView gets the first try; ShowViewCode runs only when it returns false.
    if (RefreshShownGraphView()) return;
    ShowViewCode(code, 0);
}

void TSeriesWindow::PageRangeChanged(const nobject& oldRange) {
    auto* shown = dynamic_cast<series*>(GetObject());
    const auto* range = dynamic_cast<const sample*>(&oldRange);
    // Only the windows of the page that changed: the changed page is the
    // current one while its windows are told.
    viewObject* changed = range && range->Page() ? range->Page() : GetCurrentPage();
    const bool ofThePage = Page() && static_cast<viewObject*>(Page()) == changed;
    // A series whose count already equals the page's new one is not resized.
    if (shown && ofThePage && shown->Count() != CurrentPageObservationCount()) {
        SavedError saved;
        if (!shown->ResizeToRange(nullptr, *range)) ClearError();
    }
    MarkOutOfDate();
}

void RegisterSeriesWindowMaker() { RegisterObjectWindowMaker(kTypeSeries, MakeSeriesWindow); }
