// The pool window and its registration with the pool library's hook.
#include "ui/pool_window.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_def_screen.h"
#include "estimation/pool/pool_window_access.h"
#include "ui/equation_window.h"
#include "ui/text/text_pane.h"
#include "ui/window_registry.h"

namespace {

// Gives pool objects a window of their own and registers both its maker and the hook through which
// the pool library takes over text typed on the definition screen. Typed text stays in the text
// pane until it is committed, so the hook finds the pool's window, then its screen pane.
constexpr int kPoolViewScreen = 0;
constexpr int kPoolViewResults = 1;

TNOBWindow* MakePoolWindow(nobject* object, workbook* book) {
    auto* pool = dynamic_cast<Pool*>(object);
    // An object that is not a pool still gets a plain window.
    if (!pool) return new TNOBWindow(object, book, 0);
    return new TPoolWindow(pool, book);
}

void TakeScreenEdits(Pool& pool) {
    auto* window = dynamic_cast<TPoolWindow*>(ObjectWindowOf(&pool));
    // A pool without a window, or one showing another view, ends here with a null pane and nothing
    // to commit.
    if (TTextSubWindow* pane = window ? window->ScreenPane() : nullptr) pane->CommitEdits(false);
}

}  // namespace

TPoolWindow::TPoolWindow(Pool* pool, workbook* book) : TNOBWindow(pool, book, EquationWindowWidth()), pool_(pool) {}

TTextSubWindow* TPoolWindow::ScreenPane() {
    auto* pane = dynamic_cast<TTextSubWindow*>(Pane());
    if (!pool_ || !pane || !pool_->openScreen) return nullptr;
    // Another text view in the pane does not count as the screen.
    return pane->GetTextObject() == pool_->openScreen ? pane : nullptr;
}

TSubWindow* TPoolWindow::MakeViewPane(viewObject* view) {
    if (auto* screen = dynamic_cast<PoolDefScreen*>(view)) return new TTextSubWindow(this, screen, false, false);
    return TNOBWindow::MakeViewPane(view);
}

void TPoolWindow::Estimate() {
    if (!pool_ || ErrorPending()) return;
    pool_->CommitOpenScreen();
    // An error raised by the commit takes precedence over this one.
    if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "The pool estimation sheet", "");
    // The refusal is told and cleared; the window then shows what the pool
    // holds, as after a cancelled estimation.
    ShowError();
    // Tests the window before touching pool_ again, in case it was closed during the message.
    if (IsOpenWindow(this)) ShowViewCode(pool_->estimated ? kPoolViewResults : kPoolViewScreen, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

void RegisterPoolWindowWithTheKit() {
    RegisterObjectWindowMaker(kTypePool, MakePoolWindow);
    PoolWindowAccess access;
    access.TakeScreenEdits = TakeScreenEdits;
    RegisterPoolWindowAccess(access);
}
