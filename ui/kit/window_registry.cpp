// The window registry's collections and refresh walks, the saved focus
// state and the open-workfile list.
#include "ui/kit/window_registry.h"

#include <strings.h>
#include <string>
#include <thread>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "workfile/pages/workbook.h"

// Asks the untitled-object question of a window's object with the given
// template; defined with the named-object windows.
int AskAboutUntitledObject(TBaseWindow* window, const char* templateName);

namespace {

// Walks the open windows to refresh or close them, and tracks the open workfiles and which one is
// current. A refresh checks RefreshMayRun, collects windows into the shared registry and updates
// them while WindowUpdateDepth holds off a second walk. Walks and questions keep a FocusState
// around them, so that the current workfile, page and windows come back afterwards. Closing works
// from lists taken beforehand, because the open-window list changes as windows go. The
// open-workfile list pairs workbooks with their windows and picks the next current workfile when
// one is removed.
TBaseWindow* activeWorkfileWindow = nullptr;

// Raises WindowUpdateDepth for a scope.
class UpdateDepthScope {
public:
    UpdateDepthScope() { ++WindowUpdateDepth(); }
    ~UpdateDepthScope() { --WindowUpdateDepth(); }
    // A copy would lower the depth in its destructor without having raised it, so copying is ruled
    // out.
    UpdateDepthScope(const UpdateDepthScope&) = delete;
    UpdateDepthScope& operator=(const UpdateDepthScope&) = delete;
};

}  // namespace

// Handed out by reference so that UpdateDepthScope can change it. Walks nest: UpdateStaleWindows
// raises it to 1 and the registry's UpdateStale to 2, and it is back at 0 once both scopes end.
int& WindowUpdateDepth() {
    static int depth = 0;
    return depth;
}

// Ask this before raising the depth, since a caller that already holds an UpdateDepthScope gets
// false.
bool RefreshMayRun() { return ModalDepth() <= 0 && WindowUpdateDepth() <= 0 && IsStatusOutputOn(); }

TBaseWindow* ActiveWorkfileWindow() { return activeWorkfileWindow; }
void SetActiveWorkfileWindow(TBaseWindow* window) { activeWorkfileWindow = window; }

// --- the registry --------------------------------------------------------------------

WindowRegistry& TheWindowRegistry() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::Add(TBaseWindow* window) {
    // A window past the capacity is dropped without an error, so with 130 matching windows the
    // last two are left out.
    if (count_ < kRegistryCapacity) windows_[count_++] = window;
}

// Each call overwrites the one shared collection. A caller that runs other window code while it
// goes through the result has to copy it first, as the walks below do.
int WindowRegistry::Collect(workbook* filter, int kind) {
    filter_ = filter;
    count_ = 0;
    TBaseWindow* commandWindow = TheFrame().commandWindow;
    for (int index = 0, n = OpenWindowCount(); index < n; ++index) {
        TBaseWindow* window = OpenWindowAt(index);
        int windowKind = window->Kind();
        bool take;
        switch (kind) {
            case kWindowObject:
                take = windowKind == kWindowObject && (!filter || window->Workbook() == filter);
                break;
            case kWindowWorkfile: take = windowKind == kWindowWorkfile; break;
            case kWindowText:
                // Relies on the numeric order of the window kinds: everything from kWindowText to
                // kWindowDatabase counts as a text window here. The command window falls in the
                // request's scope but is left out by its address.
                take = windowKind >= kWindowText && windowKind <= kWindowDatabase && window != commandWindow;
                break;
            default:
                // Database windows are taken whatever the filter, so a walk for one workbook
                // reaches them too.
                take = !filter || window->Workbook() == filter || windowKind == kWindowDatabase;
                break;
        }
        if (take) Add(window);
    }
    return count_;
}

int WindowRegistry::CollectProgramWindows() {
    filter_ = nullptr;
    count_ = 0;
    for (int index = 0, n = OpenWindowCount(); index < n; ++index)
        if (OpenWindowAt(index)->Kind() == kWindowProgram) Add(OpenWindowAt(index));
    return count_;
}

// Replaces the current collection. When several windows show the object, the first in the order of
// the open-window list is returned.
TBaseWindow* WindowRegistry::FindObjectWindow(workbook* filter, nobject* object, int kind) {
    Collect(filter, kind);
    for (int index = 0; index < count_; ++index)
        if (windows_[index]->GetShownObject() == object) return windows_[index];
    return nullptr;
}

// Counts by collecting, so it also replaces the collection, and the result stops at
// kRegistryCapacity.
int WindowRegistry::CountWindows() { return Collect(nullptr, kWindowBase); }

void WindowRegistry::UpdateStale(workbook* filter) {
    FocusState focus;
    Collect(filter, kWindowBase);
    {
        // The inner block ends this scope before the focus is restored, so the restoring runs with
        // the depth back at the caller's value.
        UpdateDepthScope depth;
        // A copy: a refresh may collect again.
        std::vector<TBaseWindow*> windows(windows_, windows_ + count_);
        // Refreshing one window may close another that is still in the copy, so each is looked up
        // again before it is used.
        for (TBaseWindow* window : windows)
            if (IsOpenWindow(window)) window->UpdateIfStale();
    }
    focus.Restore();
}

void WindowRegistry::UpdateAll(workbook* filter) {
    FocusState focus;
    Collect(filter, kWindowBase);
    if (count_ > 0) {
        UpdateDepthScope depth;
        std::vector<TBaseWindow*> windows(windows_, windows_ + count_);
        // Differs from UpdateStale in calling UpdateNow, which is not subject to the stale test.
        for (TBaseWindow* window : windows)
            if (IsOpenWindow(window)) window->UpdateNow();
    }
    focus.Restore();
}

void WindowRegistry::NotifyPanes(workbook* filter) {
    FocusState focus;
    Collect(filter, kWindowBase);
    // Copied for the same reason as in the refresh walks, but the update depth is not raised here,
    // so this walk does not itself hold off a refresh.
    std::vector<TBaseWindow*> windows(windows_, windows_ + count_);
    for (TBaseWindow* window : windows)
        if (IsOpenWindow(window) && window->Pane()) window->Pane()->ApplyDisplaySettings();
    focus.Restore();
}

// Works in three passes: windows whose object closes silently, then those whose pane must agree,
// then untitled objects, which need a question. The list is collected again between passes so that
// closed windows drop out of it.
int WindowRegistry::CloseObjectWindows(workbook* book, int& answer, bool pageOnly) {
    ShellFrame& frame = TheFrame();
    // Read once, before anything closes, so that all passes filter on the same page even if
    // closing a window changes the active one.
    workfile* page = ActivePageOf(book);
    auto collect = [&]() {
        Collect(book, kWindowObject);
        std::vector<TBaseWindow*> windows;
        for (int index = 0; index < count_; ++index)
            if (!pageOnly || windows_[index]->Page() == page) windows.push_back(windows_[index]);
        return windows;
    };

    std::vector<TBaseWindow*> windows = collect();
    bool closedAny = false;
    for (TBaseWindow* window : windows) {
        if (window->ShownObjectClosesSilently()) {
            window->DestroyAndUnregister();
            closedAny = true;
        }
    }
    if (closedAny) {
        frame.RepaintMainFrame();
        windows = collect();
    }

    bool refused = false;
    for (TBaseWindow* window : windows) {
        // The first refusal or pending error ends the pass, and the windows after it are not
        // asked.
        if (ErrorPending() || refused) break;
        if (!window->Workbook()) continue;
        // A running program is not held up by questions: its windows close here without asking the
        // pane, untitled ones included, and the third pass is skipped.
        if (IsProgramRunning()) {
            window->DestroyAndUnregister();
            continue;
        }
        // Left open for the third pass, where the user is asked about the object.
        if (window->AsksBeforeDeletingUntitled()) continue;
        FocusState focus;
        bool canClose = PaneCanClose(window->Pane());
        // Restored before the window is destroyed, while the windows that were saved can still be
        // found open.
        focus.Restore();
        if (canClose) window->DestroyAndUnregister();
        else refused = true;
    }
    if (IsProgramRunning() || refused) return refused ? 0 : 1;

    frame.RepaintMainFrame();
    windows = collect();
    int result = 1;
    // For four windows answered yes, no and yes to all, the first closes, the second stays and
    // sets result to 0, the third closes and the fourth closes without a question. The call then
    // returns 0 because one window is left.
    for (TBaseWindow* window : windows) {
        if (ErrorPending()) break;
        if (!window->Workbook()) continue;
        // The answer belongs to the caller, so a yes to all also carries over to a later call that
        // passes the same variable.
        if (answer != kIdYesToAll) {
            FocusState focus;
            frame.BringToTop(window);
            answer = AskAboutUntitledObject(window, "OBJ_DEL_UNTITLED_ALL");
            focus.Restore();
        }
        if (answer == kIdYes || answer == kIdYesToAll) {
            // Cleared before the window goes, so that the untitled link does not keep pointing to
            // it.
            if (window->GetUntitledWindow() == window) window->SetUntitledWindow(nullptr);
            window->DestroyAndUnregister();
        } else if (answer == kIdCancel) {
            // Cancel leaves a pending error as well as the 0, which lets callers tell it from a
            // plain no.
            SetError(kErrorSilent);
            return 0;
        } else {
            result = 0;
        }
    }
    return result;
}

namespace {

// Closes without a question. With giveBack the window first gives back its
// reference, so that closing deletes nothing (the object's owner is about
// to); without, the window lets go of its object as any closing window
// does, deleting an untitled object that is its alone.
int CloseGoingWindows(const std::vector<TBaseWindow*>& windows, bool giveBack) {
    int closed = 0;
    for (TBaseWindow* window : windows) {
        // Closing an earlier window may have closed this one too; it is then skipped and not
        // counted.
        if (!IsOpenWindow(window)) continue;
        // Has to come before the window is destroyed, as the reference is given back through the
        // window.
        if (giveBack) window->GiveBackObject();
        window->DestroyAndUnregister();
        ++closed;
    }
    return closed;
}

}  // namespace

int WindowRegistry::CloseWindowsOfObject(nobject* object) {
    if (!object) return 0;
    std::vector<TBaseWindow*> going;
    // Goes through the open-window list itself and not through Collect, so the registry's capacity
    // does not limit what is found. Windows are gathered first and closed afterwards, which keeps
    // the indexes valid during the loop.
    for (int index = 0, n = OpenWindowCount(); index < n; ++index) {
        TBaseWindow* window = OpenWindowAt(index);
        if (window != TheFrame().commandWindow && (window->GetObject() == object || window->GetShownObject() == object))
            going.push_back(window);
    }
    return CloseGoingWindows(going, true);
}

int WindowRegistry::CloseWindowsOfPage(const workfile* page) {
    // Without this test a null page would match every window that has no page.
    if (!page) return 0;
    std::vector<TBaseWindow*> going;
    for (int index = 0, n = OpenWindowCount(); index < n; ++index) {
        TBaseWindow* window = OpenWindowAt(index);
        if (window->Page() != page) continue;
        // A workfile or text window stays with its workfile; it only forgets
        // the page.
        if (window->Kind() == kWindowObject) going.push_back(window);
        else window->SetWorkfile(window->Workbook(), nullptr);
    }
    return CloseGoingWindows(going, false);
}

// --- refresh entry points --------------------------------------------------------------

int UpdateStaleWindows(int currentOnly) {
    if (!IsStatusOutputOn()) return 0;
    SavedError saved;
    ShellFrame& frame = TheFrame();
    TBaseWindow* active = ActiveWorkfileWindow();
    if (active && currentOnly) {
        // Called without raising the depth here, because WindowRefresh asks RefreshMayRun itself
        // and would refuse.
        WindowUpdateStaleWindows(active, 1);
    } else if (frame.commandWindow && RefreshMayRun()) {
        std::this_thread::yield();
        UpdateDepthScope depth;
        TheWindowRegistry().UpdateStale(nullptr);
        frame.RepaintMainFrame();
    }
    // Also returned when the refresh was not allowed to run; 0 means that status output is off.
    return 1;
}

int UpdateAllWindows(int currentOnly) {
    if (!IsStatusOutputOn()) return 0;
    SavedError saved;
    ShellFrame& frame = TheFrame();
    TBaseWindow* active = ActiveWorkfileWindow();
    if (active && currentOnly) {
        WindowUpdateAllWindows(active, 1);
    } else if (frame.commandWindow && RefreshMayRun()) {
        UpdateDepthScope depth;
        TheWindowRegistry().UpdateAll(nullptr);
        frame.RepaintMainFrame();
    }
    return 1;
}

void UpdateWindowIfStale(TBaseWindow* window) {
    // Leaves out the test of the update depth that RefreshMayRun makes, because WindowRefresh
    // calls this with the depth already raised.
    if (!window || ModalDepth() > 0 || !IsStatusOutputOn()) return;
    FocusState focus;
    window->UpdateIfStale();
    focus.Restore();
}

namespace {

int WindowRefresh(TBaseWindow* window, int currentOnly, bool all) {
    if (!RefreshMayRun()) return 0;
    if (!all) std::this_thread::yield();
    {
        UpdateDepthScope depth;
        WindowRegistry& registry = TheWindowRegistry();
        if (currentOnly) {
            TBaseWindow* active = ActiveWorkfileWindow();
            workbook* current = GetCurrentWorkbook();
            // With no active workfile window, or for a full update with no current workbook, there
            // is no workfile to walk, so just the given window is refreshed.
            if (!active || (all && !current)) {
                if (all) {
                    FocusState focus;
                    window->UpdateNow();
                    focus.Restore();
                } else {
                    UpdateWindowIfStale(window);
                }
            } else if (current && current == active->Workbook()) {
                if (all) registry.UpdateAll(current);
                else registry.UpdateStale(current);
            }
        } else {
            if (all) registry.UpdateAll(nullptr);
            else registry.UpdateStale(nullptr);
        }
        TheFrame().RepaintMainFrame();
    }
    return 1;
}

}  // namespace

int WindowUpdateStaleWindows(TBaseWindow* window, int currentOnly) { return WindowRefresh(window, currentOnly, false); }
int WindowUpdateAllWindows(TBaseWindow* window, int currentOnly) { return WindowRefresh(window, currentOnly, true); }

// --- focus state --------------------------------------------------------------------------

namespace {
int focusNesting = 0;
}

FocusState::FocusState() {
    // Counted before the early return below, because Restore lowers the count even when nothing
    // was saved.
    ++focusNesting;
    const ShellFrame& frame = TheFrame();
    if (!frame.exists) return;
    book_ = GetCurrentWorkbook();
    page_ = ActivePageOf(book_);
    currentWindow_ = frame.currentWindow;
    focusWindow_ = frame.focusWindow;
    keyboardFocus_ = frame.keyboardFocus;
}

void FocusState::Restore() {
    if (restored_) return;
    // Set first, so that the destructor does nothing after an explicit call and the nesting is
    // lowered once per object.
    restored_ = true;
    ModalDepthScope depth;
    ShellFrame& frame = TheFrame();
    if (currentWindow_ && IsOpenWindow(currentWindow_)) {
        // Just the outermost state raises the window; inner ones put back the record alone, which
        // avoids reordering windows at every nested step.
        if (focusNesting == 1) frame.BringToTop(currentWindow_);
        frame.currentWindow = currentWindow_;
    }
    if (book_ && book_ != GetCurrentWorkbook()) {
        SetCurrentWorkfile(book_);
        if (TBaseWindow* window = TheOpenWorkfiles().FindWindow(book_)) SetActiveWorkfileWindow(window);
    }
    if (book_ && page_ && page_ != ActivePageOf(book_)) book_->SetActivePage(page_);
    if (focusWindow_ && IsOpenWindow(focusWindow_) && focusWindow_->Pane()) {
        if (frame.focusWindow == focusWindow_) {
            // The focus window did not change but the keyboard focus moved, so the keyboard goes
            // to the focus window itself.
            if (frame.keyboardFocus != keyboardFocus_) frame.keyboardFocus = focusWindow_;
        } else {
            frame.focusWindow = focusWindow_;
            frame.keyboardFocus = focusWindow_;
        }
    }
    --focusNesting;
}

int FocusState::NestingCount() { return focusNesting; }

// --- open workfiles ---------------------------------------------------------------------------

OpenWorkfileList& TheOpenWorkfiles() {
    static OpenWorkfileList list;
    return list;
}

int OpenWorkfileList::CanAdd() {
    if (ErrorPending()) return 0;
    // With 30 open this returns 1 and a 31st may be added; with 31 open the error is set.
    if (count_ <= kMaxOpenWorkfiles - 1) return 1;
    SetError(kErrorTooManyWorkfiles);
    return 0;
}

void OpenWorkfileList::Add(workbook* book, TBaseWindow* window) {
    // A full list ignores the entry without an error, so call CanAdd first.
    if (count_ >= kMaxOpenWorkfiles) return;
    entries_[count_++] = Entry{book, window};
}

TBaseWindow* OpenWorkfileList::FindWindow(workbook* book) {
    for (int index = 0; index < count_; ++index)
        if (entries_[index].book == book) return entries_[index].window;
    return nullptr;
}

namespace {

bool NamesMatch(workbook* book, const char* name) {
    return book && name && strcasecmp(book->GetWorkfileName(), name) == 0;
}

}  // namespace

workbook* OpenWorkfileList::FindByName(const char* name) {
    workbook* current = GetCurrentWorkbook();
    // The current workfile is tried first, so it wins when several open workfiles share a name.
    // Case is ignored.
    if (NamesMatch(current, name)) return current;
    for (int index = 0; index < count_; ++index)
        if (NamesMatch(entries_[index].book, name)) return entries_[index].book;
    return nullptr;
}

TBaseWindow* OpenWorkfileList::FindWindowByName(const char* name) {
    if (NamesMatch(GetCurrentWorkbook(), name)) return ActiveWorkfileWindow();
    for (int index = 0; index < count_; ++index)
        if (NamesMatch(entries_[index].book, name)) return entries_[index].window;
    return nullptr;
}

void OpenWorkfileList::Activate(int index) {
    if (index < 0 || index >= count_) return;
    SetCurrentWorkfile(entries_[index].book);
    SetActiveWorkfileWindow(entries_[index].window);
    ClearStatusText();
}

void OpenWorkfileList::Remove(workbook* book) {
    int found = -1;
    for (int index = 0; index < count_; ++index)
        if (entries_[index].book == book) found = index;
    if (found < 0) return;
    // Read before the delete, which may change the current workbook.
    bool wasCurrent = GetCurrentWorkbook() == book;
    {
        ModalDepthScope depth;
        BusyCursorScope busy;
        PumpMessages();
        delete book;
    }
    TBaseWindow* removedWindow = entries_[found].window;
    // Closes the gap and keeps the order: removing index 1 of four entries moves 2 to 1 and 3 to
    // 2, and the count becomes 3.
    for (int index = found; index + 1 < count_; ++index) entries_[index] = entries_[index + 1];
    --count_;
    if (ActiveWorkfileWindow() == removedWindow) SetActiveWorkfileWindow(nullptr);

    if (count_ == 0) {
        SetCurrentWorkfile(nullptr);
        SetActiveWorkfileWindow(nullptr);
    } else if (!GetCurrentWorkbook() || !ActiveWorkfileWindow() || wasCurrent) {
        TBaseWindow* current = TheFrame().currentWindow;
        workbook* next = (current && IsOpenWindow(current)) ? current->Workbook() : nullptr;
        TBaseWindow* nextWindow = next && next != book ? FindWindow(next) : nullptr;
        if (nextWindow) {
            SetCurrentWorkfile(next);
            SetActiveWorkfileWindow(nextWindow);
        } else {
            SetCurrentWorkfile(entries_[0].book);
            SetActiveWorkfileWindow(entries_[0].window);
            TheFrame().FocusCommandWindow();
        }
    }
    ClearStatusText();
}

void OpenWorkfileList::Forget(const workbook* book) {
    // Compacts in place: kept entries slide down over dropped ones in their old order. The current
    // workfile and the active window are not changed here.
    int kept = 0;
    for (int index = 0; index < count_; ++index)
        if (entries_[index].book != book) entries_[kept++] = entries_[index];
    count_ = kept;
}

void OpenWorkfileList::ForgetWindow(const TBaseWindow* window) {
    int kept = 0;
    for (int index = 0; index < count_; ++index)
        if (entries_[index].window != window) entries_[kept++] = entries_[index];
    count_ = kept;
}

int OpenWorkfileList::Select(const char* text) {
    std::string whole = text ? text : "";
    std::string name = whole, pageName;
    // A double colon is looked for first, then the first backslash or space. Both "sales::q1" and
    // "sales q1" give the name "sales" and the page "q1".
    size_t split = whole.find("::");
    size_t skip = 2;
    if (split == std::string::npos) {
        split = whole.find_first_of("\\ ");
        skip = 1;
    }
    if (split != std::string::npos) {
        name = whole.substr(0, split);
        pageName = whole.substr(split + skip);
        while (!pageName.empty() && pageName.front() == ' ') pageName.erase(0, 1);
    }
    workbook* book = FindByName(name.c_str());
    workfile* page = nullptr;
    if (book && !pageName.empty()) {
        page = book->FindPage(pageName.c_str());
        // A missing page counts as a missing workfile, so the error is raised before the current
        // workfile has changed.
        if (!page) book = nullptr;
    }
    if (!book) {
        std::string subject = "Workfile " + whole;
        SetErrorWithChars(kErrorNotFound, subject.c_str(), "- Use NEW or OPEN to create or load a workfile.");
        return 0;
    }
    SetCurrentWorkfile(book);
    if (book && page) book->SetActivePage(page);
    TBaseWindow* window = FindWindow(book);
    SetActiveWorkfileWindow(window);
    if (window && IsStatusOutputOn()) TheFrame().BringToTop(window);
    PumpMessages();
    ClearStatusText();
    return 1;
}
