// TBaseWindow: placement in the cascade, caption, close query, saving,
// showing views in panes, activation and the open-window list.
#include "ui/kit/base_window.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

#include "command/command_processor.h"
#include "core/files/paths.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_utilities.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"

namespace {

std::vector<TBaseWindow*>& OpenWindows() {
    static std::vector<TBaseWindow*> windows;
    return windows;
}

TBaseWindow* untitledPlainWindow = nullptr;
bool showingView = false;

}  // namespace


// --- the open-window list ----------------------------------------------------------

int OpenWindowCount() { return static_cast<int>(OpenWindows().size()); }
TBaseWindow* OpenWindowAt(int index) { return OpenWindows()[index]; }

void ForEachWindow(void (*function)(TBaseWindow* window, void* data), void* data) {
    std::vector<TBaseWindow*> snapshot = OpenWindows();
    for (TBaseWindow* window : snapshot) function(window, data);
}

void AddOpenWindow(TBaseWindow* window) {
    if (!IsOpenWindow(window)) OpenWindows().push_back(window);
}

void RemoveOpenWindow(TBaseWindow* window) {
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool IsOpenWindow(const TBaseWindow* window) {
    const auto& windows = OpenWindows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// --- placement ----------------------------------------------------------------------

CascadeCounters& WindowCascadeCounters() {
    static CascadeCounters counters;
    return counters;
}

UiRect CascadePlacement(const CascadeInputs& in, CascadeCounters& counters, int requestedWidth) {
    const int h = std::min(in.listCharHeight, 15);
    const int dw = in.digitWidth;
    const int tw = in.tableCharWidth;
    const int top = in.reservedTop;
    int availableHeight, availableWidth;
    if (in.frameMinimised) {
        availableHeight = std::min(22 * h, top + 14 * h);
        availableWidth = 70 * dw;
    } else {
        availableHeight = std::max(in.frameClientHeight, 10 * h);
        availableWidth = std::max(in.frameClientWidth, 40 * dw);
    }
    const int defaultWidth = in.verticalScrollWidth + 63 * tw;
    const int width = requestedWidth <= 0 ? defaultWidth : requestedWidth;

    int height = std::min(11 * h + 32 * tw, availableHeight - top - in.captionHeight);
    height = std::max(height, 8 * h + 22 * tw);
    int reference = width > defaultWidth ? (defaultWidth + width) / 2 : defaultWidth;
    height = std::min(height, 80 * reference / 100);
    height += in.captionHeight;

    int x = counters.horizontal * in.step;
    if (x + width > availableWidth) {
        x = 1;
        counters.horizontal = 0;
    }
    int yOffset = counters.vertical * in.step;
    if (yOffset + height + top > availableHeight) {
        yOffset = 1;
        counters.vertical = 0;
    }
    ++counters.horizontal;
    ++counters.vertical;

    int placedWidth = std::min(availableWidth - x, width);
    int y = yOffset + top;
    if (y + height > in.frameClientHeight) y = std::max(0, in.frameClientHeight - height);
    return MakeRect(x, y, placedWidth, height);
}

CascadeInputs MeasureCascadeInputs() {
    const DeviceMetrics& metrics = ScreenMetrics();
    const ShellFrame& frame = TheFrame();
    CascadeInputs in;
    int lineHeight = 0, charWidth = 0;
    const UiFont& listFont = GetObjectListFont();
    in.listCharHeight = metrics.MeasureFont(listFont).height;
    in.digitWidth = (metrics.TextWidth(listFont, "0123456789", 10) + 9) / 10;
    MeasureFontMetrics(SettingTableFont(), &lineHeight, &charWidth, nullptr, &metrics);
    in.tableCharWidth = charWidth;
    in.captionHeight = metrics.Metric(SystemMetric::kCaptionHeight);
    in.step = metrics.Metric(SystemMetric::kFrameHeight) + in.captionHeight;
    in.verticalScrollWidth = metrics.Metric(SystemMetric::kVerticalScrollWidth);
    in.frameClientWidth = frame.clientWidth;
    in.frameClientHeight = frame.clientHeight;
    in.reservedTop = frame.reservedTop;
    in.frameMinimised = frame.minimised;
    return in;
}

// --- construction ---------------------------------------------------------------------

TBaseWindow::TBaseWindow(TBaseWindow*, const char* typeText, const char* nameText, ButtonBar* bar, int width)
    : typeText_(typeText ? typeText : ""), nameText_(nameText ? nameText : ""), bar_(bar) {
    if (bar && SettingShowButtonBars()) {
        // List line height (character height + 6) + 5 less twice the flat
        // button style flag, which is off.
        int listLineHeight = ScreenMetrics().MeasureFont(GetObjectListFont()).height + 6;
        barHeight_ = listLineHeight + 5;
    }
    UiRect placement = CascadePlacement(MeasureCascadeInputs(), WindowCascadeCounters(), width);
    x_ = placement.left;
    y_ = placement.top;
    width_ = placement.Width();
    height_ = placement.Height();
    SetModificationStamp(updateStamp_);
}

TBaseWindow::~TBaseWindow() {
    RemoveOpenWindow(this);
    if (pane_) {
        TSubWindow* pane = pane_;
        pane_ = nullptr;
        pane->ForgetOwner();
        delete pane;
    }
    if (untitledPlainWindow == this) untitledPlainWindow = nullptr;
    if (ActiveWorkfileWindow() == this) SetActiveWorkfileWindow(nullptr);
    TheFrame().Forget(this);
}

// --- caption and title ----------------------------------------------------------------

void TBaseWindow::SetCaptionText(const std::string& caption) {
    if (caption != lastCaption_) lastCaption_ = caption;
}

void TBaseWindow::UpdateCaption() {
    std::string name;
    if (IsUntitled()) {
        name = "Untitled";
    } else {
        name = nameText_;
        if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    }
    std::string type = LowerAscii(typeText_);
    if (!type.empty() && type[0] >= 'a' && type[0] <= 'z') type[0] = static_cast<char>(type[0] - 32);
    // The name is a file's path: it shows as the file system spells it.
    SetCaptionText(type + " - (" + name + ")");
}

void TBaseWindow::SetTitle(const char* text) {
    nameText_ = text ? text : "";
    if (!IsUntitled()) {
        if (!nameText_.empty() && nameText_[0] != '/') {
            char directory[4096];
            if (getcwd(directory, sizeof directory)) nameText_ = std::string(directory) + "/" + nameText_;
        }
    }
    UpdateCaption();
}

std::string TBaseWindow::GetTitle() { return nameText_; }

bool TBaseWindow::IsUntitled() {
    std::string upper = UpperAscii(nameText_);
    return upper.empty() || upper == "UNTITLED";
}

bool TBaseWindow::AsksAboutUntitled() { return SettingAskBeforeClosingUntitled(); }
void TBaseWindow::SetUntitledWindow(TBaseWindow* window) { untitledPlainWindow = window; }
TBaseWindow* TBaseWindow::GetUntitledWindow() { return untitledPlainWindow; }
bool TBaseWindow::KeepsOneUntitled() { return SettingKeepOneUntitledWindow(); }

TSubWindow* TBaseWindow::GetActivePane() {
    TBaseWindow* current = TheFrame().currentWindow;
    return current ? current->Pane() : nullptr;
}

// --- saving ---------------------------------------------------------------------------

int TBaseWindow::Save() {
    int result = IsUntitled() ? SaveAs() : WriteToFile();
    ShowError();
    return result;
}

int TBaseWindow::SaveAs() { return SaveToChosenFile(809); }

void TBaseWindow::Store() {
    TBaseWindow* active = ActiveWorkfileWindow();
    if (GetCurrentWorkbook() && active && active != this) active->Store();
}

void TBaseWindow::UpdateFromSource() {
    TBaseWindow* active = ActiveWorkfileWindow();
    if (GetCurrentWorkbook() && active && active != this) active->UpdateFromSource();
}

void TBaseWindow::Forecast() { ExecuteCommandLine(vstring("FORECAST")); }

int TBaseWindow::SaveToChosenFile(int filterId) {
    const std::string previous = nameText_;
    const vstring initial(previous.c_str());
    int chosen = 1;
    std::string path =
        PromptForFileName(filterId, false, IsUntitled() ? nullptr : &initial, nullptr, false, 1, 0, &chosen);
    if (path.empty()) {
        // Cancelled: nothing is said (a refused name says why).
        ShowError();
        return 0;
    }
    // A name typed with the old Macintosh type suffix drops it.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, "macw") == 0) path.resize(path.size() - 4);
    SetTitle(path.c_str());
    if (ConfirmOverwrite(vstring(nameText_.c_str()))) {
        const int result = WriteToFile();
        if (result && !ErrorPending()) return result;
    }
    // Not written: the window keeps its old file.
    SetTitle(previous.c_str());
    ShowError();
    return 0;
}

// --- creation -------------------------------------------------------------------------

int TBaseWindow::CreateFrame(bool) {
    const ShellFrame& frame = TheFrame();
    if (frame.clientHeight < y_ + height_) y_ = std::max(0, frame.clientHeight - height_);
    return CreateAt(MakeRect(x_, y_, width_, height_));
}

int TBaseWindow::CreateAt(const UiRect& rect) {
    x_ = rect.left;
    y_ = rect.top;
    width_ = rect.Width();
    height_ = rect.Height();
    created_ = 1;
    handleValid_ = true;
    if (!InitialiseWindow()) {
        created_ = 0;
        handleValid_ = false;
        return 0;
    }
    AddOpenWindow(this);
    return created_;
}

int TBaseWindow::InitialiseWindow() {
    if (IsUntitled()) {
        if (KeepsOneUntitled()) {
            TBaseWindow* old = GetUntitledWindow();
            if (old && old != this) {
                if (!old->CanClose()) {
                    creationResult_ = kCreationRefused;
                    return 0;
                }
                old->SwitchToWindowPageQuietly();
                old->DestroyAndUnregister();
            }
            SetUntitledWindow(this);
        } else {
            SetUntitledWindow(nullptr);
        }
    }
    TSubWindow* pane = initialView_ ? ShowView(initialView_, -1) : ShowViewCode(GetDefaultViewCode(), 0);
    if (!pane) {
        creationResult_ = kCreationRefused;
        return 0;
    }
    if (!builtBar_ && barHeight_ > 0 && this != TheFrame().commandWindow) {
        builtBar_ = bar_;
        barControls_ = bar_->Build(this, CurrentBarMetrics());
    }
    SetTitle(nameText_.c_str());
    MarkUpdated();
    return 1;
}

TBaseWindow* OpenObjectWindow(TBaseWindow* window, viewObject* view, bool visible) {
    if (!window) return nullptr;
    if (window->IsUntitled() && window->KeepsOneUntitled()) {
        TBaseWindow* old = window->GetUntitledWindow();
        if (old && old != window) {
            if (old->CanReplaceWith(window)) {
                old->SwitchToWindowPageQuietly();
                old->DestroyAndUnregister();
                window->SetUntitledWindow(nullptr);
            } else if (old->IsUntitled()) {
                window->GiveBackObject();
                delete window;
                return nullptr;
            }
        }
    }
    window->SetInitialView(view);
    if (!window->CreateFrame(visible)) {
        window->GiveBackObject();
        delete window;
        return nullptr;
    }
    window->MarkUpdated();
    if (!ErrorPending() && TheWindowRegistry().CountWindows() > kMaxOpenWindows) {
        SetError(kErrorTooManyWindows);
        ShowError();
    }
    return window;
}

TBaseWindow* GetCurrentObjectWindow() { return TheFrame().currentWindow; }

void SelectView(TBaseWindow* window, int view) {
    TheStatusBar().Refresh(false);
    if (!window || window == TheFrame().commandWindow) return;
    TheFrame().keyboardFocus = window;
    BusyCursorScope busy;
    window->ShowViewCode(view, 0);
}

// --- views and panes --------------------------------------------------------------

namespace {

// A table view shows in the table pane, any other in a plain pane.
TSubWindow* MakePlainPane(viewObject* view, TBaseWindow* window) {
    if (TSubWindow* pane = MakeTablePane(window, view)) return pane;
    return new TSubWindow(window, view);
}

}  // namespace

TSubWindow* TBaseWindow::MakeViewPane(viewObject* view) { return MakePlainPane(view, this); }

TSubWindow* TBaseWindow::ShowView(viewObject* view, int focusCommandWindow) {
    if (showingView) return pane_;
    if (!view) {
        ShowError();
        return pane_;
    }
    ShellFrame& frame = TheFrame();
    if (focusCommandWindow < 0) {
        focusCommandWindow =
            (SettingKeepFocusInCommandWindow() && frame.focusWindow && frame.focusWindow == frame.commandWindow) ? 1
                                                                                                                : 0;
    }
    TSubWindow* pane = MakeViewPane(view);
    if (!pane) {
        ShowError();
        return pane_;
    }
    showingView = true;
    ClosePane();
    if (!CreatePaneWindow(pane, this)) {
        ShowError();
        showingView = false;
        delete pane;
        DestroyAndUnregister();
        return nullptr;
    }
    pane_ = pane;
    view->SetPane(pane);
    view->SetViewWindow(this);
    // A view made for the window belongs to it; the object the window
    // shows, when it is its own view, belongs to the workfile.
    nobject* asObject = view;
    if (asObject != GetShownObject() && asObject != GetObject()) pane->TakeViewOwnership();
    LayoutPane();
    // The view's bar (a group's definition has its UpdateGroup); the
    // window's own when the view names none.
    AttachButtonBar(view->GetButtonBar());
    pane->Redraw();
    MarkUpdated();
    MakeCurrent();
    showingView = false;
    UpdateStaleWindows(1);

    if (pane->IsCreated()) {
        frame.keyboardFocus = this;
        OnFocus();
        SwitchToWindowPage();
        if (focusCommandWindow) frame.FocusCommandWindow();
    } else {
        frame.FocusCommandWindow();
    }
    CurrentFrontend().OpenWindow(*this);
    return pane;
}

void TBaseWindow::ClosePane() {
    if (!pane_) return;
    // The front end lets go of the pane while its view is still there.
    if (created_) CurrentFrontend().PaneClosing(*this);
    paneWidth_ = width_;
    paneHeight_ = height_ - barHeight_;
    MarkUpdated();
    TSubWindow* pane = pane_;
    pane_ = nullptr;
    pane->ForgetOwner();
    pane->DestroyPane();
}

void TBaseWindow::AttachButtonBar(ButtonBar* bar) {
    if (!handleValid_) return;
    if (!bar) bar = bar_;
    if (!bar || bar == builtBar_ || !SettingShowButtonBars()) return;
    barControls_.clear();
    builtBar_ = nullptr;
    if (barHeight_ > 0) {
        barControls_ = bar->Build(this, CurrentBarMetrics());
        builtBar_ = bar;
    }
}

void TBaseWindow::RebuildButtonBar() {
    if (builtBar_) barControls_ = builtBar_->Build(this, CurrentBarMetrics());
}

void TBaseWindow::RemoveButtonBar(bool relayout) {
    if (barHeight_ == 0) return;
    barControls_.clear();
    builtBar_ = nullptr;
    if (pane_) {
        UiRect rect = pane_->Rect();
        pane_->MoveTo(rect.left, rect.top - barHeight_, rect.Width(), rect.Height() + barHeight_);
    }
    barHeight_ = 0;
    if (relayout) LayoutPane();
    if (pane_) pane_->Redraw();
}

void TBaseWindow::LayoutPane() {
    if (!pane_) return;
    UiRect rect = pane_->Rect();
    pane_->MoveTo(rect.left, rect.top, width_ - rect.left, height_ - rect.top);
}

// --- stamps and refresh --------------------------------------------------------------

void TBaseWindow::MarkUpdated() {
    SetModificationStamp(updateStamp_);
    outOfDate_ = 0;
}

void TBaseWindow::Update() {
    UpdateCaption();
    MarkUpdated();
}

bool TBaseWindow::IsLive() { return handleValid_ && created_ && pane_; }

namespace {

void RefreshWindow(TBaseWindow* window, bool onlyWhenStale) {
    if (!window->IsLive()) return;
    workbook* book = GetCurrentWorkbook();
    workfile* page = ActivePageOf(book);
    if (window->Workbook() && window->Page()) {
        SetCurrentWorkfile(window->Workbook());
        if (window->Workbook()) window->Workbook()->SetActivePage(window->Page());
    }
    if (!onlyWhenStale || window->NeedsUpdate()) {
        window->Update();
        CurrentFrontend().RefreshWindow(*window);
    }
    SetCurrentWorkfile(book);
    if (book && page) book->SetActivePage(page);
}

}  // namespace

void TBaseWindow::UpdateIfStale() { RefreshWindow(this, true); }
void TBaseWindow::UpdateNow() { RefreshWindow(this, false); }

// --- closing ---------------------------------------------------------------------------

bool TBaseWindow::AskSaveChanges() {
    FocusState focus;
    ShellFrame& frame = TheFrame();
    if (!IsProgramRunning() && this != frame.commandWindow && IsModified()) {
        frame.BringToTop(this);
        std::string text = GetTypeWord() + " \"" + (IsUntitled() ? std::string("Untitled") : nameText_) +
                           "\" has changed!\r\n\r\nSave?";
        int answer = ShowMsgDialog("MSG_EXCLAMATION_YNC", text.c_str(), 1, 0);
        if (answer == kIdYes) {
            if (!Save()) {
                focus.Restore();
                return false;
            }
        } else if (answer == kIdCancel) {
            SetError(kErrorSilent);
            focus.Restore();
            return false;
        }
    }
    if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    focus.Restore();
    return true;
}

bool TBaseWindow::CanClose() {
    if (pane_ && !PaneCanClose(pane_)) return false;
    if (!IsUntitled() || AsksAboutUntitled()) {
        if (!AskSaveChanges()) return false;
    }
    if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    return true;
}

void TBaseWindow::ForgetWindow() {
    builtBar_ = nullptr;
    ClosePane();
    ShellFrame& frame = TheFrame();
    if (frame.currentWindow == this) frame.currentWindow = frame.commandWindow;
    if (frame.focusWindow == this) frame.focusWindow = frame.commandWindow;
    if (frame.keyboardFocus == this) frame.keyboardFocus = frame.commandWindow;
    if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
}

void TBaseWindow::Destroy() {
    RemoveOpenWindow(this);
    ForgetWindow();
    handleValid_ = false;
}

int TBaseWindow::DestroyAndUnregister() {
    if (created_) CurrentFrontend().CloseWindow(*this);
    created_ = 0;
    RemoveOpenWindow(this);
    if (handleValid_) Destroy();
    // The framework deletes a frame window once it is destroyed.
    delete this;
    return 1;
}

bool TBaseWindow::Close() {
    if (!CanClose()) {
        ShowError();
        return false;
    }
    if (CloseHolder()) {
        // What the holder's close left of the window goes too.
        if (IsOpenWindow(this)) {
            ForgetWindow();
            DestroyAndUnregister();
        }
        ShowError();
        return true;
    }
    ForgetWindow();
    DestroyAndUnregister();
    ShowError();
    return true;
}

// --- activation --------------------------------------------------------------------------

void TBaseWindow::MakeCurrent() {
    TheFrame().currentWindow = this;
    SwitchToWindowPage();
}

int TBaseWindow::Activate(bool refresh) {
    if (IsProgramRunning() && workbook_ && workbook_ != GetCurrentWorkbook()) return 0;
    if (WindowUpdateDepth() > 0) return 0;
    if (!IsLive()) return 0;
    ShellFrame& frame = TheFrame();
    frame.currentWindow = this;
    SwitchToWindowPage();
    if (refresh) WindowUpdateStaleWindows(this, 1);
    frame.keyboardFocus = this;
    OnFocus();
    return 1;
}

namespace {

// The common part of switching to a window's page; true when it switched.
bool SwitchToPageOf(TBaseWindow* window) {
    workbook* book = window->Workbook();
    if (!book) return false;
    if (GetCurrentWorkbook() == book && ActivePageOf(book) == window->Page()) return false;
    if (WorkfileSwitchLock() != 0) return false;
    TBaseWindow* workfileWindow = TheOpenWorkfiles().FindWindow(book);
    if (!workfileWindow) return false;
    SetCurrentWorkfile(book);
    if (window->Page()) book->SetActivePage(window->Page());
    SetActiveWorkfileWindow(workfileWindow);
    return true;
}

}  // namespace

void TBaseWindow::SwitchToWindowPage() {
    if (!SwitchToPageOf(this)) return;
    if (IsStatusOutputOn()) TheStatusBar().Refresh(false);
    WindowUpdateStaleWindows(this, 1);
}

void TBaseWindow::SwitchToWindowPageQuietly() { SwitchToPageOf(this); }
