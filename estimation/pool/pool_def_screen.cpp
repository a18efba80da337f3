// The pool's identifier screen and the pool's side of it: committing the
// open screen first and forgetting it when the identifiers change.
#include "estimation/pool/pool_def_screen.h"

#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_window_access.h"

namespace {

PoolWindowAccess& Access() {
    static PoolWindowAccess access;
    return access;
}

}  // namespace

void RegisterPoolWindowAccess(const PoolWindowAccess& access) { Access() = access; }
const PoolWindowAccess& GetPoolWindowAccess() { return Access(); }

PoolDefScreen::PoolDefScreen(Pool& pool) : TextObject(1000), pool_(&pool) {
    pool.CommitOpenScreen();
    pool.ForgetOpenScreen();
    SetText(pool.DefinitionScreenText().c_str());
    if (!ErrorPending()) pool.openScreen = this;
    else pool_ = nullptr;
}

PoolDefScreen::~PoolDefScreen() {
    if (!pool_ || pool_->openScreen != this) return;
    CommitEdits();
    pool_->openScreen = nullptr;
}

void PoolDefScreen::CommitEdits() {
    if (ErrorPending() || !pool_) return;
    pool_->CommitDefinitionScreen(Text());
}

void Pool::CommitOpenScreen() {
    if (!openScreen) return;
    // The pane may hold typing the screen has not seen yet.
    if (Access().TakeScreenEdits) Access().TakeScreenEdits(*this);
    if (openScreen) openScreen->CommitEdits();
}

void Pool::ForgetOpenScreen() {
    if (!openScreen) return;
    openScreen->Detach();
    openScreen = nullptr;
}
