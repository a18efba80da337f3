// The pane base: links with owner and view, staleness, zoom, focus and the
// status messages of unsupported edit commands.
#include "ui/kit/sub_window.h"

#include <algorithm>

#include "core/objects/object_header.h"
#include "core/objects/view_object.h"
#include "core/text/program_executor_access.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/status_bar.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"


// Ties a pane to its owner window and its view, and takes the links down again at the end.
// Construction points the view back at the pane and owner, CreatePaneWindow then places the pane
// below the bar and announces it, and DestroyPane ends it. Destruction clears a link only while it
// still leads to this pane, so a pane that has been replaced leaves its successor's links alone.
TSubWindow::TSubWindow(TBaseWindow* owner, viewObject* view) : owner_(owner), view_(view) {
    if (owner) originY_ = owner->BarHeight();
    if (view) {
        view->SetPane(this);
        view->SetViewWindow(owner);
    }
}

TSubWindow::~TSubWindow() {
    if (owner_ && owner_->Pane() == this) {
        owner_->SetPane(nullptr);
        owner_->MarkUpdated();
    }
    if (view_ && view_->GetPane() == this) {
        viewObject* view = view_;
        view_ = nullptr;
        view->SetPane(nullptr);
        view->SetViewWindow(nullptr);
        if (ownsView_) delete view;
    }
}

void TSubWindow::Print() { ShowStatusMessage("This window does not print."); }
void TSubWindow::Cut() { ShowStatusMessage("This window does not cut."); }
void TSubWindow::Copy() { ShowStatusMessage("This window does not copy."); }
void TSubWindow::Paste() { ShowStatusMessage("This window does not paste."); }

bool TSubWindow::IsStale() {
    if (!TracksPageData() || !owner_ || !owner_->Page()) return false;
    const ObjectHeader* header = owner_->Page()->Header();
    return header && IsNewerStamp(header->modified, owner_->UpdateStamp());
}

void TSubWindow::MoveTo(int x, int y, int width, int height) { rect_ = MakeRect(x, y, width, height); }

int TSubWindow::SetZoom(double factor) {
    // There is no upper limit; 0, a negative factor or 0.05 all give 0.1, so the zoom stays
    // positive.
    zoom_ = std::max(0.1, factor);
    return 1;
}

void TSubWindow::OnSetFocus() {
    if (!owner_ || !owner_->IsLive()) return;
    // While a program runs, focus on a window of another workbook must not change the current
    // window; an owner without a workbook passes.
    if (IsProgramRunning() && owner_->Workbook() && owner_->Workbook() != GetCurrentWorkbook()) return;
    ShellFrame& frame = TheFrame();
    if (frame.currentWindow != owner_ || owner_ == frame.commandWindow) owner_->MakeCurrent();
    else owner_->SwitchToWindowPage();
    frame.focusWindow = owner_;
    frame.keyboardFocus = owner_;
}

void TSubWindow::DestroyPane() {
    // Called before the delete because a virtual call from the base destructor would no longer
    // reach the derived pane's override.
    OnDestroying();
    delete this;
}

TSubWindow* CreatePaneWindow(TSubWindow* pane, TBaseWindow* owner) {
    if (!pane || !owner) return nullptr;
    UiRect placement = owner->Placement();
    // With a 400 by 300 placement and a bar 25 high, the pane gets (0, 25) and 400 by 275.
    // Position and created flag are set first, so OnCreated overrides can rely on both.
    pane->MoveTo(0, owner->BarHeight(), placement.Width(), placement.Height() - owner->BarHeight());
    pane->MarkCreated();
    pane->OnCreated();
    return pane;
}

bool PaneCanClose(TSubWindow* pane) {
    PaneEditor* editor = pane ? pane->GetEditor() : nullptr;
    return !editor || editor->FinishEdit();
}

void ForgetViewIfCurrent(TViewPane* pane, viewObject* view) {
    auto* subWindow = static_cast<TSubWindow*>(pane);
    if (subWindow->View() != view) return;
    // Dropping the pointer here keeps the pane's destructor from later reading a view that is
    // gone.
    subWindow->ForgetView();
    // What the front end shows of the view goes with it.
    TBaseWindow* owner = subWindow->Owner();
    if (owner && owner->Pane() == subWindow && owner->IsCreated()) CurrentFrontend().PaneClosing(*owner);
}
