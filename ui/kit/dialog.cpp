// TDialog's control table and data exchange, the modal runner and the
// placement of dialogs over their owners.
#include "ui/kit/dialog.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/text/current_error.h"
#include "ui/kit/base_window.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"

// Keeps a dialog as a table of control states that a frontend or direct calls can drive alike.
// RunModalDialog owns the dialog and calls DoModal, which loads the template and passes the dialog
// to the current frontend; Initialise fills the controls through DoDataExchange(false) and places
// the window. User actions enter through TypeText, SelectValue and Click, which change a control,
// tell the observer and may lead to OnCommand. OK saves through DoDataExchange(true), and
// EndDialog records the result code. A dialog made without an owner takes the command window.
TDialog::TDialog(TBaseWindow* owner, const char* templateName)
    : owner_(owner ? owner : TheFrame().commandWindow), templateName_(templateName ? templateName : "") {
    ShellFrame& frame = TheFrame();
    if (owner && owner != frame.commandWindow && owner != frame.currentWindow) frame.BringToTop(owner);
}

TDialog::~TDialog() = default;

// Copies the template's controls, so changes made during a run stay in this dialog. DoModal and
// Initialise both call it; once loaded, it returns at once and keeps those changes.
bool TDialog::LoadTemplate() {
    if (loaded_) return true;
    RegisterShellDialogTemplates();
    const DialogTemplate* found = FindDialogTemplate(templateName_.c_str());
    if (!found) return false;
    caption_ = found->caption;
    controls_ = found->controls;
    font_ = found->font;
    // Has to precede SetClientSize, which adds this width on both sides.
    frameWidth_ = ScreenMetrics().Metric(SystemMetric::kDialogFrameWidth);
    SetClientSize(found->clientWidth, found->clientHeight);
    loaded_ = true;
    return true;
}

// With a frame of 3 and a caption of 23, a client area of 300 x 200 makes a window of 306 x 229.
// ClientHeight reverses the sum: 229 - 23 - 6 = 200.
void TDialog::SetClientSize(int width, int height) {
    int caption = ScreenMetrics().Metric(SystemMetric::kCaptionHeight);
    SetWindowSize(width + 2 * frameWidth_, height + caption + 2 * frameWidth_);
}

int TDialog::ClientHeight() const {
    return windowRect_.Height() - ScreenMetrics().Metric(SystemMetric::kCaptionHeight) - 2 * frameWidth_;
}

void TDialog::SetWindowSize(int width, int height) {
    windowRect_.right = windowRect_.left + width;
    windowRect_.bottom = windowRect_.top + height;
}

int TDialog::DoModal() {
    if (!LoadTemplate()) return -1;
    return CurrentFrontend().RunDialog(*this);
}

int TDialog::Initialise() {
    if (initialised_) return 1;
    if (!LoadTemplate()) return 0;
    // Set before OnInitDialog runs, so a nested call returns 1 instead of initialising again.
    initialised_ = true;
    return OnInitDialog();
}

int TDialog::OnInitDialog() {
    // Values load first, so an override that resizes the window does so before it is centred.
    DoDataExchange(false);
    // The command window counts as no owner here, and the main frame guides the placement instead.
    PlaceOverOwner(owner_ == TheFrame().commandWindow ? nullptr : owner_);
    return 1;
}

void TDialog::PlaceOverOwner(TBaseWindow* placeOver) {
    ShellFrame& frame = TheFrame();
    UiRect ownerRect;
    const UiRect* owner = nullptr;
    if (placeOver) {
        ownerRect = frame.ScreenRectOf(placeOver);
        owner = &ownerRect;
    }
    // The window system makes a dialog at its owner's corner; the monitor
    // nearest to that rectangle gives the bounds.
    const UiRect& start = owner ? *owner : frame.windowRect;
    // PlaceWindowOver keeps the size and uses this position just to find the nearest monitor.
    windowRect_ = MakeRect(start.left, start.top, windowRect_.Width(), windowRect_.Height());
    windowRect_ = PlaceWindowOver(windowRect_, owner, frame.exists ? &frame.windowRect : nullptr, ScreenMetrics());
}

bool TDialog::DoDataExchange(bool) { return true; }

// False means the id was not handled; overrides pass ids they do not know on to this one.
bool TDialog::OnCommand(int id) {
    if (id == kIdOk) {
        OnOK();
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void TDialog::OnOK() {
    // A DoDataExchange that returns false keeps the dialog open, which is how bad input is held
    // back. Cancel skips the exchange.
    if (DoDataExchange(true)) EndDialog(kIdOk);
}

void TDialog::OnCancel() { EndDialog(kIdCancel); }

std::string TDialog::NoticeText() const { return HasControl(101) ? ControlText(101) : std::string(); }

platform::DeviceContext* TDialog::ItemPicture(int, int) const { return nullptr; }

// Records the end and destroys nothing, so a handler that calls it can still use the dialog. Click
// and PressEscape do nothing once ended_ is set.
void TDialog::EndDialog(int code) {
    ended_ = true;
    endCode_ = code;
}

void TDialog::OnControlChanged(const DialogControl&) {}

bool TDialog::HasControl(int id) const {
    return std::any_of(controls_.begin(), controls_.end(), [id](const DialogControl& c) { return c.id == id; });
}

// Returns the first control with the id and aborts when there is none, even where assert is
// compiled out. Code unsure of an id asks HasControl first.
DialogControl& TDialog::MutableControl(int id) {
    for (DialogControl& control : controls_)
        if (control.id == id) return control;
    assert(!"the dialog has no control of that id");
    std::abort();
}

const DialogControl& TDialog::Control(int id) const { return const_cast<TDialog*>(this)->MutableControl(id); }

const std::string& TDialog::ControlText(int id) const { return Control(id).text; }

// The observer hears of the change first. OnControlChanged runs for user changes only, so a
// handler may set other controls without being called again for them.
void TDialog::Changed(const DialogControl& control, ControlAspect aspect, bool byUser) {
    if (observer_) observer_->ControlChanged(*this, control, aspect);
    if (byUser) OnControlChanged(control);
}

template <class T>
void TDialog::SetField(int id, T DialogControl::*field, const T& value, ControlAspect aspect) {
    DialogControl& control = MutableControl(id);
    // An equal value ends here without a notice, so setting the same text twice tells the observer
    // once.
    if (control.*field == value) return;
    control.*field = value;
    Changed(control, aspect, false);
}

void TDialog::SetControlText(int id, const std::string& text) {
    SetField(id, &DialogControl::text, text, ControlAspect::kText);
}

void TDialog::SetControlValue(int id, int value) { SetField(id, &DialogControl::value, value, ControlAspect::kValue); }

void TDialog::EnableControl(int id, int enable) {
    SetField(id, &DialogControl::enabled, enable != 0, ControlAspect::kEnabled);
}

void TDialog::ShowControl(int id, int showCommand) {
    SetField(id, &DialogControl::visible, showCommand != kShowHide, ControlAspect::kVisible);
}

// The old selection may not fit the new items, so it is cleared to -1. The observer gets one
// kItems notice for both, even when the items are equal.
void TDialog::SetControlItems(int id, const std::vector<std::string>& items) {
    DialogControl& control = MutableControl(id);
    control.items = items;
    control.value = -1;
    Changed(control, ControlAspect::kItems, false);
}

void TDialog::SetControlTextLimit(int id, int limit) {
    SetField(id, &DialogControl::textLimit, limit, ControlAspect::kTextLimit);
}

void TDialog::SetControlRect(int id, const UiRect& rect) {
    SetField(id, &DialogControl::rect, rect, ControlAspect::kLayout);
}

void TDialog::SetControlFont(int id, const FontDescription& font) {
    DialogControl& control = MutableControl(id);
    control.font = font;
    Changed(control, ControlAspect::kLayout, false);
}

namespace {

// Whether the user can reach the control at all.
const DialogControl* Reachable(const TDialog& dialog, int id) {
    // Asked first because Control aborts on an unknown id; user actions on one just fail.
    if (!dialog.HasControl(id)) return nullptr;
    const DialogControl& control = dialog.Control(id);
    return control.visible && control.enabled ? &control : nullptr;
}

}  // namespace

// A text over an edit's limit is cut and not refused: with a limit of 5, "abcdefg" is kept as
// "abcde". The limit counts bytes, and 0 means none. Retyping the present text succeeds without a
// notice.
bool TDialog::TypeText(int id, const std::string& text) {
    if (!Reachable(*this, id)) return false;
    DialogControl& control = MutableControl(id);
    std::string kept = text;
    if (control.kind == ControlKind::kEdit && control.textLimit > 0 &&
        static_cast<int>(kept.size()) > control.textLimit)
        kept.resize(control.textLimit);
    if (control.text == kept) return true;
    control.text = kept;
    Changed(control, ControlAspect::kText, true);
    return true;
}

bool TDialog::SelectValue(int id, int value) {
    if (!Reachable(*this, id)) return false;
    DialogControl& control = MutableControl(id);
    switch (control.kind) {
        case ControlKind::kCheckBox:
        case ControlKind::kRadioButton:
            if (value != 0 && value != 1) return false;
            break;
        case ControlKind::kComboBox:
        case ControlKind::kListBox:
            // The value is an index, with -1 for no selection: three items allow -1 to 2.
            if (value < -1 || value >= static_cast<int>(control.items.size())) return false;
            break;
        default:
            return false;
    }
    if (control.value == value) return true;
    control.value = value;
    // The text follows the selection before OnControlChanged runs, so the handler finds both up to
    // date. The observer is told directly here, which keeps the handler to one call.
    if (control.kind == ControlKind::kComboBox) {
        control.text = value >= 0 ? control.items[value] : std::string();
        if (observer_) observer_->ControlChanged(*this, control, ControlAspect::kText);
    }
    Changed(control, ControlAspect::kValue, true);
    return true;
}

// Check boxes and radio buttons change their value and then send their id as a command, as buttons
// do. True means the click was accepted, not that OnCommand handled it.
bool TDialog::Click(int id) {
    if (ended_ || !Reachable(*this, id)) return false;
    DialogControl& control = MutableControl(id);
    switch (control.kind) {
        case ControlKind::kCheckBox:
            control.value = control.value ? 0 : 1;
            Changed(control, ControlAspect::kValue, true);
            break;
        case ControlKind::kRadioButton:
            if (control.value != 1) {
                control.value = 1;
                Changed(control, ControlAspect::kValue, true);
            }
            break;
        case ControlKind::kButton:
        case ControlKind::kDefaultButton:
            break;
        default:
            return false;
    }
    // The change may have ended the dialog.
    if (!ended_) OnCommand(id);
    return true;
}

void TDialog::PressEscape() {
    // Goes through OnCommand, so an override sees Escape like a cancel button, and no such control
    // has to exist.
    if (!ended_) OnCommand(kIdCancel);
}

int TDialog::DefaultButtonId() const {
    for (const DialogControl& control : controls_)
        if (control.kind == ControlKind::kDefaultButton) return control.id;
    return 0;
}

FontDescription TDialog::ControlFont(int id) const {
    const DialogControl& control = Control(id);
    return control.font ? *control.font : font_;
}

// --- the modal runner ------------------------------------------------------------

int& ModalDepth() {
    static int depth = 0;
    return depth;
}

// Takes ownership of the dialog on each path, so the caller must not touch it afterwards; results
// have to go to storage that outlives it. The return value is the end code, or -1 when the
// template is not found.
int RunModalDialog(TDialog* dialog, int repaintAfter) {
    std::this_thread::yield();
    // With an error pending the dialog is not shown and the caller sees a cancel.
    if (ErrorPending()) {
        delete dialog;
        return kIdCancel;
    }
    if (!dialog) return kIdCancel;

    ShellFrame& frame = TheFrame();
    TBaseWindow* focusWindow = frame.focusWindow;
    // The page current before the dialog comes back after it: a page that
    // belongs to no workbook (a fetch's helper page) would otherwise be
    // lost, leaving no page current and its objects out of reach.
    workfile* currentPage = GetCurrentWorkfile();
    TBaseWindow* activeWorkfileWindow = ActiveWorkfileWindow();
    // An outermost dialog works on the active workfile window's workbook, with stale windows
    // brought up to date. A nested one keeps the page its outer dialog is using.
    if (activeWorkfileWindow && ModalDepth() == 0) {
        SetCurrentWorkfile(activeWorkfileWindow->Workbook());
        UpdateStaleWindows(1);
    }

    int result;
    {
        ModalDepthScope depth;
        std::unique_ptr<TDialog> owned(dialog);
        result = owned->DoModal();
        // Destroys the dialog before the main frame is repainted, the cursor set and the focus
        // given back.
        owned.reset();

        if (repaintAfter) frame.RepaintMainFrame();
        ShowShellCursor(TheBusyCursor().Count() > 0 ? CursorKind::kWait : CursorKind::kArrow);
        // The saved pointer is just compared, never followed, so it does not matter if that window
        // closed meanwhile.
        if (focusWindow && focusWindow == frame.commandWindow) frame.FocusCommandWindow();
    }
    SetCurrentWorkfile(currentPage);
    return result;
}

// --- placement -------------------------------------------------------------------

UiRect PlaceWindowOver(const UiRect& window, const UiRect* owner, const UiRect* mainFrame,
                       const DeviceMetrics& metrics) {
    const int width = window.Width();
    const int height = window.Height();
    UiRect screen{0, 0, metrics.Metric(SystemMetric::kScreenWidth), metrics.Metric(SystemMetric::kScreenHeight)};
    UiRect bounds;
    UiRect target;

    if (metrics.HasMonitorFunctions()) {
        const UiRect* effectiveOwner = owner ? owner : mainFrame;
        // The main frame stands in for a missing owner. With neither, or when the query fails, the
        // system's work area bounds the window, and the whole screen if that fails too.
        bool found = effectiveOwner && metrics.MonitorWorkAreaNear(window, &bounds);
        if (!found && !metrics.SystemWorkArea(&bounds)) bounds = screen;
        target = effectiveOwner ? *effectiveOwner : bounds;
    } else {
        UiRect workArea;
        if (!metrics.SystemWorkArea(&workArea)) workArea = screen;
        bool haveBounds = false;
        if (mainFrame) {
            // Keeps the dialog inside the main frame by a margin: a frame from (0, 0) to (800,
            // 600) gives (10, 20) to (790, 580).
            bounds = UiRect{mainFrame->left + 10, mainFrame->top + 20, mainFrame->right - 10, mainFrame->bottom - 20};
            if (bounds.left < 0) bounds.left = 0;
            if (bounds.top < 0) bounds.top = 0;
            if (bounds.right > workArea.right) bounds.right = workArea.right;
            if (bounds.bottom > workArea.bottom) bounds.bottom = workArea.bottom;
            // Clamping can turn the bounds inside out. A frame starting at 2000 on a 1920 wide
            // work area gets left 2010 and right 1920, so the work area is used instead.
            haveBounds = !(bounds.left > bounds.right || bounds.top > bounds.bottom);
        }
        if (!haveBounds) bounds = workArea;
        target = owner ? *owner : bounds;
    }

    // Centres on the target, then shifts into the bounds. Width 306 over an owner from 100 to 900
    // gives 100 + 494 / 2 = 347; an x of 1800 with a right bound of 1920 is pulled back to 1614.
    int x = target.left + (target.Width() - width) / 2;
    if (x < bounds.left) x = bounds.left;
    else if (x + width > bounds.right) x = bounds.right - width;
    int y = target.top + (target.Height() - height) / 2;
    if (y < bounds.top) y = bounds.top;
    else if (y + height > bounds.bottom) y = bounds.bottom - height;
    return MakeRect(x, y, width, height);
}

// --- data exchange ---------------------------------------------------------------

void ExchangeEditText(TDialog& dialog, bool save, int controlId, char* buffer, int maxCount) {
    // The count includes the terminator, so without room for one the buffer is left alone.
    if (maxCount <= 0) return;
    if (save) {
        const std::string& text = dialog.ControlText(controlId);
        // Leaves a byte for the terminator: a buffer of 8 takes at most 7 characters, the limit
        // set when loading.
        size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    } else {
        dialog.SetControlTextLimit(controlId, maxCount - 1);
        dialog.SetControlText(controlId, buffer);
    }
}

// The limit restricts what TypeText accepts later; loading a longer text does not cut it.
void ExchangeEditString(TDialog& dialog, bool save, int controlId, std::string& text, int limit) {
    if (save) {
        text = dialog.ControlText(controlId);
    } else {
        dialog.SetControlTextLimit(controlId, limit);
        dialog.SetControlText(controlId, text);
    }
}

namespace {

bool ParseWholeInt(const std::string& text, int* value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(start, &end, 10);
    // The explicit bounds matter where long is wider than int, and ERANGE where both are the same
    // size. On failure *value is untouched.
    if (end == start || errno == ERANGE || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are allowed but nothing else: "12 " gives 12, while "12a" fails.
    if (*end) return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Follows ParseWholeInt but also takes fractions and exponents, so "1e3" gives 1000.
bool ParseWholeDouble(const std::string& text, double* value) {
    const char* start = text.c_str();
    char* end = nullptr;
    double parsed = std::strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *value = parsed;
    return true;
}

std::string FormatDouble(double value) {
    char buffer[64];
    // Fifteen digits show 0.1 as "0.1", where seventeen would show 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

// Loading always succeeds. When saving, false means the text is no whole int and value keeps its
// old content, so a DoDataExchange can pass the result on to keep the dialog open.
bool ExchangeEditInt(TDialog& dialog, bool save, int controlId, int& value) {
    if (!save) {
        dialog.SetControlText(controlId, std::to_string(value));
        return true;
    }
    return ParseWholeInt(dialog.ControlText(controlId), &value);
}

bool ExchangeEditDouble(TDialog& dialog, bool save, int controlId, double& value) {
    if (!save) {
        dialog.SetControlText(controlId, FormatDouble(value));
        return true;
    }
    return ParseWholeDouble(dialog.ControlText(controlId), &value);
}

// Loading turns a nonzero value into 1, so 5 shows as checked and is saved back as 1.
void ExchangeCheck(TDialog& dialog, bool save, int controlId, int& value) {
    if (save) value = dialog.Control(controlId).value;
    else dialog.SetControlValue(controlId, value ? 1 : 0);
}
