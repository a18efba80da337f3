// The window of series and its refresh.
#include "ui/series_window.h"

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "data/series/series.h"
#include "data/series/series_view_codes.h"

namespace {

constexpr int kLabelView = 199;

TNOBWindow* MakeSeriesWindow(nobject* shown, workbook* book) { return new TSeriesWindow(shown, book); }

}  // namespace

TSeriesWindow::TSeriesWindow(nobject* shown, workbook* book) : TNOBWindow(shown, book, 0) {}

void TSeriesWindow::Update() {
    TNOBWindow::Update();
    auto* shown = dynamic_cast<series*>(GetObject());
    // A text-valued series stops here with what the base Update did. So does a window whose object
    // is not a series or that has no pane.
    if (!shown || shown->IsTextValued() || !Pane()) return;
    int code = shown->GetCurrentViewCode();
    if (code == kSeriesViewSheet || code == kLabelView) return;
    // Codes 1 and 2 both become the graph view, so ShowViewCode does not get either of them as it
    // stands.
    if (code == 1 || code == 2) code = kSeriesViewGraph;
    ShowViewCode(code, 0);
}

void RegisterSeriesWindowMaker() { RegisterObjectWindowMaker(kTypeSeries, MakeSeriesWindow); }
