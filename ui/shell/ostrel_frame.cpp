// The main frame: menu swapping and preparation, layout, the close query
// and the busy input filter.
#include "ui/shell/ostrel_frame.h"

#include <algorithm>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "database/db_io_specification.h"
#include "platform/event_queue.h"
#include "ui/kit/base_window.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/shell/exit_questions.h"
#include "ui/shell/object_popups.h"
#include "ui/shell/ostrel_app.h"
#include "workfile/pages/workfile.h"

namespace {

bool HasCurrentPage() { return GetCurrentWorkfile() != nullptr; }

// Ids that the menu lacks are skipped, so a list may name more items than are present. Passing
// false enables the items again.
void SetGrayed(Menu& menu, const std::vector<int>& ids, bool grayed) {
    for (int id : ids)
        if (MenuItem* item = FindMenuItem(menu, id)) item->grayed = grayed;
}

// This goes by position, not by id, so reordering a menu changes which items are affected. A menu
// shorter than count is greyed whole.
void GrayFirstItems(Menu& menu, size_t count, bool grayed) {
    for (size_t index = 0; index < menu.size() && index < count; ++index) menu[index].grayed = grayed;
}

// The pane whose kind decides the Edit items.
int ActivePaneKind(TBaseWindow* window) {
    TSubWindow* pane = window ? window->GetActivePane() : nullptr;
    return pane ? pane->GetContentKind() : kPaneOther;
}

}  // namespace

// True means the message is dropped. The ranges that pass are tested first and whatever no later
// test picks out is dropped at the end: 32 and 273 lie in gaps between the ranges, so both are
// claimed.
bool FilterBusyMessage(unsigned message, unsigned long keyCode, unsigned long hitTest) {
    // Painting, sizing, activation, non-client painting and moving, system
    // commands, timers, scroll bars, the left-button release and the mouse
    // leaving go through.
    if (message <= 31 || (message >= 33 && message <= 159) || message == 162 || (message >= 164 && message <= 255) ||
        (message >= 266 && message <= 272) || (message >= 274 && message <= 277) || message == 514 || message == 675)
        return false;
    // These messages are dropped too, but the cursor is set first so that it keeps showing the
    // right state while input is held back.
    if (message == 160 || message == 512) {
        if (TheBusyCursor().Count() > 0) TheBusyCursor().SetBusy();
        else TheBusyCursor().SetIdle();
        return true;
    }
    // Only these three hit-test codes are claimed; with any other, message 161 goes through.
    if (message == 161) return hitTest == 3 || hitTest == 5 || hitTest == 20;
    if (message >= 256 && message <= 265) {
        // With an error already pending no break is raised on top of it, but the key is still
        // swallowed.
        if ((keyCode == platform::kKeyF1 || keyCode == platform::kKeyEscape) && ErrorCode() == 0) RaiseUserBreak();
        return true;
    }
    return true;
}

// The one frame is the application's main frame.
ShellFrame& TheFrame() {
    // The object is really a TOstrelFrame behind the base reference, which is what makes the
    // static_casts in ResetFrame and TheOstrelFrame valid.
    static TOstrelFrame frame;
    return frame;
}

// Assigning over the one frame keeps its address, so references to it stay good. The menu bar is
// rebuilt and the inserted indexes return to -1 together, so they still agree.
void ResetFrame() { static_cast<TOstrelFrame&>(TheFrame()) = TOstrelFrame{}; }

TOstrelFrame& TheOstrelFrame() { return static_cast<TOstrelFrame&>(TheFrame()); }

// --- menus ---------------------------------------------------------------------------

MenuItem* TOstrelFrame::MenuAtPosition(int position) {
    // With a maximised child the offset is 1: position 0 gives -1 and position 10 gives 9, both
    // outside the nine menus and so null, while position 4 gives menu 3.
    const int index = position - MenuOffset();
    if (index < 0 || index >= static_cast<int>(menuBar_.size())) return nullptr;
    return &menuBar_[index];
}

// Nothing happens when the wanted popup is already in place, so items prepared earlier survive.
// The index is recorded only after the slot has been replaced, so a failed swap is tried again
// next time.
void TOstrelFrame::SwapPopup(int position, int index, const char* title, int& inserted) {
    if (index == inserted) return;
    MenuItem* slot = MenuAtPosition(position);
    if (!slot) return;
    MenuItem popup = ViewEqPopup(index);
    popup.text = title;
    *slot = popup;
    inserted = index;
}

void TOstrelFrame::OnInitMenu() {
    TBaseWindow* window = currentWindow;
    // MenuBarItemCount adds the same two items for a maximised child, so the comparison is 9 with
    // 9 or 11 with 11: it holds only while the bar itself has nine menus.
    if (!window || MenuBarItemCount() != 9 + 2 * MenuOffset()) return;
    const int offset = MenuOffset();
    SwapPopup(offset + 3, window->GetViewMenuIndex(), "&View", insertedView_);
    SwapPopup(offset + 4, window->GetProcMenuIndex(), "&Proc", insertedProc_);
    int objects = window->GetObjectMenuIndex();
    if (objects == kObjectsPopup) objects = kMainMenuObjectsPopup;
    SwapPopup(offset + 2, objects, "&Object", insertedObject_);
}

void TOstrelFrame::OnInitMenuPopup(int position) {
    const int offset = MenuOffset();
    // Only the first eight menus need preparing; the ninth, at offset + 8, is left as it is.
    if (position < offset || position > offset + 7) return;
    MenuItem* menu = MenuAtPosition(position);
    if (!menu) return;
    Menu& items = menu->items;
    TBaseWindow* window = currentWindow;
    switch (position - offset) {
    case 0: {
        SetGrayed(items, {226, 791, 790, 227, 792, 279, 280, 281}, !HasCurrentPage());
        // Old recent-file entries are taken out before the list is rebuilt, otherwise each opening
        // would add them again. Popups are kept whatever their id.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const MenuItem& item) {
                                       return !item.popup && item.id >= kFirstRecentFileId && item.id < kRecentFileIdEnd;
                                   }),
                    items.end());
        ProgramSettings& settings = GetProgramSettings();
        const std::string directory = settings.WorkingDirectory().c_str();
        // The average digit width is a rounded-down quotient and can be 0, which must not reach
        // the division below.
        const int digitWidth = std::max(1, TheOstrelApp().Metrics().digitWidth);
        // This is the number of digits that fit in three inches: at 96 pixels per inch and a digit
        // width of 6, 3 * 96 / 6 = 48.
        const int maxChars = 3 * ScreenMetrics().LogicalPixelsPerInch() / digitWidth;
        int number = 0;
        for (int index = 0; index < kRecentFileCount; ++index) {
            const std::string entry = settings.RecentFile(index).c_str();
            // Empty slots use up no number, so the menu counts without gaps: with slots 0 and 2
            // filled, the entries get numbers 0 and 1.
            if (entry.empty()) continue;
            MenuItem item = MenuItem::Command(kFirstRecentFileId + number,
                                              RecentFileMenuText(number, entry, directory, maxChars).c_str());
            items.push_back(item);
            ++number;
        }
        break;
    }
    case 1: {
        const int kind = ActivePaneKind(window);
        const bool text = kind == kPaneText;
        SetGrayed(items, {24322, 24326, 24325, 24351, 24352, 24353, 24321, 225}, !text);
        // Without a window both paste items are greyed, and CanPaste is not called.
        const bool paste = window && CanPaste(window);
        SetGrayed(items, {24324, 24329}, !paste);
        SetGrayed(items, {24323}, !(kind >= 1 && kind <= 4));
        break;
    }
    case 2: {
        // The window's own index is compared, not insertedObject_, because OnInitMenu records
        // kMainMenuObjectsPopup in place of kObjectsPopup.
        if (!window || window->GetObjectMenuIndex() != kObjectsPopup) break;
        const bool available = CheckWorkfileAvailable(0) == 0;
        // Opening a menu only asks whether a workfile is available. An error left pending here
        // would surface later, for instance stopping CloseAllWindows.
        if (!available) ClearError();
        GrayFirstItems(items, 10, !available);
        TSubWindow* pane = window->GetActivePane();
        const int viewOptions = pane ? pane->GetViewOptionsMenuIndex() : 0;
        // The View Options entry is the twelfth item, so the menu must have more than eleven. It
        // is replaced only when the active pane wants another popup; no pane counts as index 0.
        if (viewOptions != insertedViewOptions_ && items.size() > 11) {
            MenuItem popup = ViewEqPopup(viewOptions);
            popup.text = "&View Options";
            items[11] = popup;
            insertedViewOptions_ = viewOptions;
        }
        break;
    }
    case 3:
    case 4: {
        // A numbered popup without items of its own: the views or the
        // procedures of the window's object, made afresh for the object
        // now current (two kinds may name the same empty popup).
        const int which = position - offset - 3;
        const int index = which == 0 ? insertedView_ : insertedProc_;
        // The emptiness test looks at the numbered popup itself, not at the items shown, since
        // those may have been filled by an earlier opening.
        if (!window || !window->GetObject() || !ViewEqPopup(index).items.empty()) break;
        // If the popup in the bar is not the one the current window names, its items are left
        // alone.
        if (index != (which == 0 ? window->GetViewMenuIndex() : window->GetProcMenuIndex())) break;
        items = WindowPopupItems(*window, which);
        break;
    }
    case 5: {
        const bool available = CheckWorkfileAvailable(0) == 0;
        if (!available) ClearError();
        GrayFirstItems(items, 10, !available);
        break;
    }
    case 6: {
        const ProgramSettings& settings = GetProgramSettings();
        const bool autoLabel = settings.ReadInt(kSectionOptions, kKeyAutoLabel, 1) != 0;
        const bool reportErrors = settings.ReadInt(kSectionOptions, kKeyAutoSerReportErr, 1) != 0;
        // Each setting is shown as a pair of which exactly one is checked. A missing setting reads
        // as 1, which checks 270 and 302.
        FindMenuItem(items, 270)->checked = autoLabel;
        FindMenuItem(items, 271)->checked = !autoLabel;
        FindMenuItem(items, 302)->checked = reportErrors;
        FindMenuItem(items, 303)->checked = !reportErrors;
        break;
    }
    case 7:
        FindMenuItem(items, 198)->grayed = TheWindowRegistry().Collect(nullptr, 1) == 0;
        break;
    default:
        break;
    }
}

MenuItem TOstrelFrame::MdiClientMenu() const {
    // The greying is done on a local copy, which is handed to the caller.
    MenuItem menu = ViewEqPopup(kMdiClientPopup);
    const bool pasteable = ClipboardHasPasteableData();
    SetGrayed(menu.items, {24324, 24329}, !pasteable);
    return menu;
}

// --- layout --------------------------------------------------------------------------

int TOstrelFrame::StatusButtonSide(int charHeight, bool themed) {
    // Themed, a height of 18 gives 16, and 15 gives 14 because 13 is below the floor. Unthemed,
    // the height is used as it is.
    return themed ? std::max(14, charHeight - 2) : charHeight;
}

const TOstrelFrame::Layout& TOstrelFrame::RecalcLayout(int width, int height) {
    // A call that arrives while a layout is under way gets the last finished one, not the
    // half-built local.
    if (inLayout_) return layout_;
    inLayout_ = true;
    Layout layout;
    // With height 600 and a 22-pixel status bar this is 579. The MDI client starts at -2 and is
    // 581 high, so it ends at 579; the status bar starts at 578 and ends at 600.
    layout.statusBarTop = height - statusBarHeight + 1;
    layout.mdiClient = MakeRect(-2, -2, width + 4, layout.statusBarTop + 2);
    layout.statusBar = MakeRect(0, layout.statusBarTop - 1, width, statusBarHeight);
    TheStatusBar().SetInsideWidth(width);
    const int side = StatusButtonSide(TheOstrelApp().Metrics().charHeight, themed);
    int margin = (statusBarHeight - side) / 2;
    // A small margin is widened by one pixel on the left only: bar 22 and side 16 give margin 3,
    // so left is 4 and the top offset stays 3.
    const int left = margin < 4 ? margin + 1 : margin;
    layout.statusButton = MakeRect(left, layout.statusBarTop + margin, side, side);
    if (commandWindow) {
        int commandHeight = commandWindowHeight;
        // The cap is skipped while minimised, because the height is written back below and
        // QueryClose stores it; a tiny client area would otherwise shrink the user's setting.
        if (!minimised) commandHeight = std::min(commandHeight, layout.statusBarTop + 3);
        // The floor comes after the cap and wins: with statusBarTop 20 the cap gives 23, and the
        // result is still 30.
        commandHeight = std::max(commandHeight, 30);
        layout.commandWindow = MakeRect(0, 0, width, commandHeight);
        commandWindowHeight = commandHeight;
        reservedTop = commandHeight;
    }
    layout_ = layout;
    inLayout_ = false;
    return layout_;
}

// --- life ----------------------------------------------------------------------------

void TOstrelFrame::OnStatusButton() {
    TheStatusBar().Refresh(true);
}

bool TOstrelFrame::CloseAllWindows() {
    TheStatusBar().Refresh(true);
    bool closed = true;
    const bool programRunning = TheCommandProcessor().programRunning != 0;
    // Workfile windows first, then the text, program and database windows,
    // then the object windows; each list from the last opened.
    for (int kind : {2, 3, 1}) {
        const int count = TheWindowRegistry().Collect(nullptr, kind);
        std::vector<TBaseWindow*> windows;
        // The pointers are copied before anything closes, because closing unregisters windows
        // while the loop below is still walking the list.
        for (int index = 0; index < count; ++index) windows.push_back(TheWindowRegistry().At(index));
        // A pending error stops this list and, since the test is repeated, those of the remaining
        // kinds.
        for (auto it = windows.rbegin(); it != windows.rend() && ErrorCode() == 0; ++it) {
            TBaseWindow* window = *it;
            // Closing one window may have taken another of the copied list with it, so each
            // pointer is checked before it is used.
            if (!IsOpenWindow(window) || window == commandWindow) continue;
            if (programRunning && window->Kind() == kWindowProgram) continue;
            // A refusal does not end the loop: the other windows are still closed, and the refusal
            // shows only in the result.
            if (window->CanClose()) window->DestroyAndUnregister();
            else closed = false;
        }
    }
    if (ErrorCode() != 0) {
        ShowError();
        closed = false;
    }
    return closed;
}

bool TOstrelFrame::QueryClose() {
    CommandProcessor& processor = TheCommandProcessor();
    // Changed workfiles are asked about once, here; their windows then
    // close without asking again.
    if (!processor.programRunning && !ConfirmLeavingWithChangedWorkfiles()) return false;
    const int wasRunning = processor.programRunning;
    // The flag is raised just for the closing and restored whether or not that succeeds. In a
    // quiet quit it is already 1, and PerformQuit restores the value from before.
    processor.programRunning = 1;
    const bool closed = CloseAllWindows();
    processor.programRunning = wasRunning;
    // A refused close leaves the stored placement untouched.
    if (!closed) return false;
    ProgramSettings& settings = GetProgramSettings();
    // The rectangle is stored only from the normal state, so a maximised or minimised exit keeps
    // the last normal placement.
    if (!maximised && !minimised) {
        settings.WriteInt(kSectionPosition, kKeyX6, windowRect.left);
        settings.WriteInt(kSectionPosition, kKeyY6, windowRect.top);
        settings.WriteInt(kSectionPosition, kKeyW6, windowRect.Width());
        settings.WriteInt(kSectionPosition, kKeyH6, windowRect.Height());
    }
    // InitInstance reads this key at the next start to decide whether to maximise.
    settings.WriteInt(kSectionPosition, kKeyMax, maximised ? 1 : 0);
    settings.WriteInt(kSectionPosition, kKeyEdVirt, commandWindowHeight);
    return true;
}

void TOstrelFrame::Shutdown() {
    // Only the pointer is cleared here; CloseAllWindows passes over the command window.
    commandWindow = nullptr;
    TheOstrelApp().ReleaseResources();
}

// The filter is consulted only while one of the two busy counts is above zero. wParam is passed as
// both key code and hit test, since its meaning depends on the message and the filter reads only
// the one that applies.
bool TOstrelFrame::WindowProcedure(const platform::Event& event) {
    // While the database library or a data transfer works, input is held
    // back and F1 or Esc break the work.
    if ((DataTransferBusyCount() > 0 || DatabaseBusyCount() > 0) &&
        FilterBusyMessage(event.message, event.wParam, static_cast<unsigned long>(event.wParam)))
        return false;
    platform::DispatchEvent(event);
    return true;
}
