// The pool window and its registration with the pool library's hook.
#include "ui/estimation/pool_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_def_screen.h"
#include "estimation/pool/pool_window_access.h"
#include "output/views/pool_spreadsheet.h"
#include "ui/equation/equation_window.h"
#include "ui/estimation/pool_estimate_dialog.h"
#include "ui/kit/window_registry.h"
#include "ui/text/text_pane.h"

namespace {

// Opens pools in a window of their own and lets the pool library fetch what was typed into the
// identifier screen. Estimate commits that screen, runs the estimation sheet and then chooses the
// view to show. TakeScreenEdits goes through ScreenPane, which yields a pane only while it
// displays the pool's open screen. Both the window maker and the hook take effect through the
// registration call at the end.
constexpr int kPoolViewScreen = 0;
constexpr int kPoolViewResults = 1;
constexpr int kPoolMenuDelete = 16;

TNOBWindow* MakePoolWindow(nobject* object, workbook* book) {
    auto* pool = dynamic_cast<Pool*>(object);
    // An object that is not a Pool, or a null one, gets the plain object window.
    if (!pool) return new TNOBWindow(object, book, 0);
    return new TPoolWindow(pool, book);
}

void TakeScreenEdits(Pool& pool) {
    auto* window = dynamic_cast<TPoolWindow*>(ObjectWindowOf(&pool));
    // A pool without a TPoolWindow, or one whose window shows another view, has no typing to take
    // and is passed over.
    if (TTextSubWindow* pane = window ? window->ScreenPane() : nullptr) pane->CommitEdits(false);
}

}  // namespace

TPoolWindow::TPoolWindow(Pool* pool, workbook* book) : TNOBWindow(pool, book, EquationWindowWidth()), pool_(pool) {}

TTextSubWindow* TPoolWindow::ScreenPane() {
    auto* pane = dynamic_cast<TTextSubWindow*>(Pane());
    if (!pool_ || !pane || !pool_->openScreen) return nullptr;
    return pane->GetTextObject() == pool_->openScreen ? pane : nullptr;
}

TSubWindow* TPoolWindow::MakeViewPane(viewObject* view) {
    if (auto* screen = dynamic_cast<PoolDefScreen*>(view)) return new TTextSubWindow(this, screen, false, false);
    return TNOBWindow::MakeViewPane(view);
}

TSubWindow* TPoolWindow::ShowViewCode(int code, int keepOptions) {
    // This is read before the base call, which can change the pane: the question is what was shown
    // when the command arrived.
    const bool sheetShown = Pane() && dynamic_cast<PoolSpreadSheet*>(Pane()->View());
    TSubWindow* shown = TNOBWindow::ShowViewCode(code, keepOptions);
    // The switch to the identifier screen is left out after an error, and the window must still be
    // open before a second view is requested.
    if (code != kPoolMenuDelete || !sheetShown || ErrorPending() || !IsOpenWindow(this)) return shown;
    return TNOBWindow::ShowViewCode(kPoolViewScreen, keepOptions);
}

void TPoolWindow::Estimate() {
    if (!pool_ || ErrorPending()) return;
    // Groups typed into the screen count for the sheet (AR terms written
    // through a group open its lagged-instrument choice).
    pool_->CommitOpenScreen();
    if (!ErrorPending()) EstimatePoolFromWindow(*pool_);
    // After an estimation the output, after a cancel what the pool holds.
    if (!ErrorPending() && IsOpenWindow(this)) ShowViewCode(pool_->estimated ? kPoolViewResults : kPoolViewScreen, 0);
    // This also runs after a cancel or an error, and a pending error is shown last.
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

void RegisterPoolWindowWithTheKit() {
    RegisterObjectWindowMaker(kTypePool, MakePoolWindow);
    PoolWindowAccess access;
    access.TakeScreenEdits = TakeScreenEdits;
    RegisterPoolWindowAccess(access);
}
