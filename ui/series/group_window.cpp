// The window of groups and its opening width, and the windows that series
// and groups open from their views.
#include "ui/series/group_window.h"

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "data/groups/group_def_screen.h"
#include "data/groups/series_list.h"
#include "data/series/series_window_access.h"
#include "estimation/system/system.h"
#include "estimation/system/system_builder.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/shell_frame.h"
#include "ui/series/series_property_sheet.h"
#include "ui/text/text_pane.h"

namespace {

constexpr int kGroupWindowCharacters = 66;

TNOBWindow* MakeGroupWindow(nobject* group, workbook* book) { return new TGroupWindow(group, book); }

// Runs while the base constructor's argument is evaluated, so a linked group with no sources yet
// is refreshed before the window is built on it. A null group passes through.
nobject* LinkedFirst(nobject* group) {
    if (group && group->SourceCount() == 0 && group->GetDependency()) group->RefreshDependency();
    return group;
}

}  // namespace

int GroupWindowWidth(const DeviceMetrics& metrics) { return CharacterWindowWidth(kGroupWindowCharacters, metrics); }

TGroupWindow::TGroupWindow(nobject* group, workbook* book)
    : TNOBWindow(LinkedFirst(group), book, GroupWindowWidth(ScreenMetrics())) {}

bool TGroupWindow::IsLive() { return TNOBWindow::IsLive() && GetObject() != nullptr; }

// The definition screen is edited as text and needs a text pane; other views get the pane of the
// base class.
TSubWindow* TGroupWindow::MakeViewPane(viewObject* view) {
    if (auto* screen = dynamic_cast<GroupDefScreen*>(view)) return new TTextSubWindow(this, screen, false, false);
    return TNOBWindow::MakeViewPane(view);
}

// Returns null unless the definition screen is on show. Text still pending in the pane is
// committed and the screen marked as edited first, so that the IsModified test and the callers'
// Refresh take the latest typing into account.
GroupDefScreen* TGroupWindow::ShownScreen() {
    auto* pane = dynamic_cast<TTextSubWindow*>(Pane());
    auto* screen = pane ? dynamic_cast<GroupDefScreen*>(pane->View()) : nullptr;
    if (!screen) return nullptr;
    if (pane->Client().IsModified()) {
        pane->CommitEdits(false);
        screen->MarkEdited();
    }
    // The question about unapplied edits is asked over this window.
    if (screen->IsModified()) TheFrame().BringToTop(this);
    return screen;
}

// A false result from Refresh stops the change of view and the present pane stays, edits included.
TSubWindow* TGroupWindow::ShowViewCode(int code, int keepOptions) {
    if (GroupDefScreen* screen = ShownScreen(); screen && !screen->Refresh()) return Pane();
    return TNOBWindow::ShowViewCode(code, keepOptions);
}

// The same test holds the window open when the screen's Refresh returns false.
bool TGroupWindow::CanClose() {
    if (GroupDefScreen* screen = ShownScreen(); screen && !screen->Refresh()) return false;
    return TNOBWindow::CanClose();
}

// The spreadsheet and the definition are left alone after the base update. Other views are redrawn
// in place if they are graphs that can be refreshed, and are otherwise shown again from their
// code.
void TGroupWindow::Update() {
    TNOBWindow::Update();
    nobject* shown = GetObject();
    if (!shown || !Pane()) return;
    const int code = shown->GetCurrentViewCode();
    if (code == kGroupViewSheet || code == kGroupViewDefinition) return;
    if (RefreshShownGraphView()) return;
    ShowViewCode(code, 0);
}

void TGroupWindow::UpdateGroup() {
    if (GroupDefScreen* screen = ShownScreen()) screen->UpdateGroup();
}

// The access record is completed before it is registered, so both callbacks are in place when it
// is handed over.
void RegisterGroupWindowMaker() {
    RegisterObjectWindowMaker(kTypeGroup, MakeGroupWindow);
    SeriesWindowAccess windows;
    windows.ShowProperties = ShowSeriesProperties;
    // The system made from a group opens untitled, as an estimated
    // equation does.
    windows.OpenSystem = [](const char* memberText) {
        // A null member text is treated as empty, and no window opens when no system is made.
        if (System* made = MakeSystemFromGroup(memberText ? memberText : "")) ShowObjectWindow(made, nullptr, 1);
    };
    RegisterSeriesWindowAccess(windows);
}
