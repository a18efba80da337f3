// TDialog's control table and data exchange, the modal runner and the
// placement of dialogs over their owners.
#include "ui/dialog.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/text/current_error.h"
#include "ui/base_window.h"
#include "ui/busy_cursor.h"
#include "ui/dialog_driver.h"
#include "ui/shell_frame.h"
#include "ui/shell_services.h"
#include "ui/window_registry.h"
#include "ui/workfile_access.h"

TDialog::TDialog(TBaseWindow* owner, const char* templateName)
    : owner_(owner ? owner : TheFrame().commandWindow), templateName_(templateName ? templateName : "") {
    ShellFrame& frame = TheFrame();
    if (owner && owner != frame.commandWindow && owner != frame.currentWindow) frame.BringToTop(owner);
}

TDialog::~TDialog() = default;

bool TDialog::LoadTemplate() {
    if (loaded_) return true;
    RegisterShellDialogTemplates();
    const DialogTemplate* found = FindDialogTemplate(templateName_.c_str());
    if (!found) return false;
    caption_ = found->caption;
    controls_ = found->controls;
    font_ = found->font;
    frameWidth_ = ScreenMetrics().Metric(SystemMetric::kDialogFrameWidth);
    SetClientSize(found->clientWidth, found->clientHeight);
    loaded_ = true;
    return true;
}

void TDialog::SetClientSize(int width, int height) {
    int caption = ScreenMetrics().Metric(SystemMetric::kCaptionHeight);
    SetWindowSize(width + 2 * frameWidth_, height + caption + 2 * frameWidth_);
}

void TDialog::SetWindowSize(int width, int height) {
    windowRect_.right = windowRect_.left + width;
    windowRect_.bottom = windowRect_.top + height;
}

int TDialog::DoModal() {
    try {
        if (!LoadTemplate()) return -1;
        return CurrentDialogDriver().RunDialog(*this);
    } catch (...) {
        return -1;
    }
}

int TDialog::Initialise() {
    if (initialised_) return 1;
    if (!LoadTemplate()) return 0;
    initialised_ = true;
    return OnInitDialog();
}

int TDialog::OnInitDialog() {
    DoDataExchange(false);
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
    windowRect_ = MakeRect(start.left, start.top, windowRect_.Width(), windowRect_.Height());
    windowRect_ = PlaceWindowOver(windowRect_, owner, frame.exists ? &frame.windowRect : nullptr, ScreenMetrics());
}

bool TDialog::DoDataExchange(bool) { return true; }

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
    if (DoDataExchange(true)) EndDialog(kIdOk);
}

void TDialog::OnCancel() { EndDialog(kIdCancel); }

std::string TDialog::NoticeText() const { return HasControl(101) ? ControlText(101) : std::string(); }

void TDialog::EndDialog(int code) {
    ended_ = true;
    endCode_ = code;
}

bool TDialog::HasControl(int id) const {
    return std::any_of(controls_.begin(), controls_.end(), [id](const DialogControl& c) { return c.id == id; });
}

DialogControl& TDialog::Control(int id) {
    for (DialogControl& control : controls_)
        if (control.id == id) return control;
    assert(!"the dialog has no control of that id");
    std::abort();
}

const DialogControl& TDialog::Control(int id) const { return const_cast<TDialog*>(this)->Control(id); }

void TDialog::SetControlText(int id, const std::string& text) { Control(id).text = text; }

const std::string& TDialog::ControlText(int id) const { return Control(id).text; }

void TDialog::EnableControl(int id, int enable) { Control(id).enabled = enable != 0; }

void TDialog::ShowControl(int id, int showCommand) { Control(id).visible = showCommand != kShowHide; }

void TDialog::TypeText(int id, const std::string& text) {
    DialogControl& control = Control(id);
    if (control.kind == ControlKind::kEdit && control.textLimit > 0 &&
        static_cast<int>(text.size()) > control.textLimit) {
        control.text = text.substr(0, control.textLimit);
    } else {
        control.text = text;
    }
}

void TDialog::SetControlValue(int id, int value) { Control(id).value = value; }

void TDialog::Click(int id) {
    if (ended_) return;
    if (HasControl(id)) {
        DialogControl& control = Control(id);
        if (!control.enabled) return;
        if (control.kind == ControlKind::kCheckBox) control.value = control.value ? 0 : 1;
        else if (control.kind == ControlKind::kRadioButton) control.value = 1;
    }
    OnCommand(id);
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

int RunModalDialog(TDialog* dialog, int repaintAfter) {
    std::this_thread::yield();
    if (ErrorPending()) {
        delete dialog;
        return kIdCancel;
    }
    if (!dialog) return kIdCancel;

    ShellFrame& frame = TheFrame();
    TBaseWindow* focusWindow = frame.focusWindow;
    workbook* currentBook = CurrentWorkbook();
    TBaseWindow* activeWorkfileWindow = ActiveWorkfileWindow();
    if (activeWorkfileWindow && ModalDepth() == 0) {
        SetCurrentWorkbook(activeWorkfileWindow->Workbook());
        UpdateStaleWindows(1);
    }

    int result;
    {
        ModalDepthScope depth;
        result = dialog->DoModal();
        delete dialog;

        if (repaintAfter) frame.RepaintMainFrame();
        ShowShellCursor(TheBusyCursor().Count() > 0 ? CursorKind::kWait : CursorKind::kArrow);
        if (focusWindow && focusWindow == frame.commandWindow) frame.FocusCommandWindow();
    }
    SetCurrentWorkbook(currentBook);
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
        bool found = effectiveOwner && metrics.MonitorWorkAreaNear(window, &bounds);
        if (!found && !metrics.SystemWorkArea(&bounds)) bounds = screen;
        target = effectiveOwner ? *effectiveOwner : bounds;
    } else {
        UiRect workArea;
        if (!metrics.SystemWorkArea(&workArea)) workArea = screen;
        bool haveBounds = false;
        if (mainFrame) {
            bounds = UiRect{mainFrame->left + 10, mainFrame->top + 20, mainFrame->right - 10, mainFrame->bottom - 20};
            if (bounds.left < 0) bounds.left = 0;
            if (bounds.top < 0) bounds.top = 0;
            if (bounds.right > workArea.right) bounds.right = workArea.right;
            if (bounds.bottom > workArea.bottom) bounds.bottom = workArea.bottom;
            haveBounds = !(bounds.left > bounds.right || bounds.top > bounds.bottom);
        }
        if (!haveBounds) bounds = workArea;
        target = owner ? *owner : bounds;
    }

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
    if (maxCount <= 0) return;
    DialogControl& control = dialog.Control(controlId);
    if (save) {
        size_t n = std::min(control.text.size(), static_cast<size_t>(maxCount - 1));
        std::memcpy(buffer, control.text.data(), n);
        buffer[n] = 0;
    } else {
        control.textLimit = maxCount - 1;
        control.text = buffer;
    }
}

void ExchangeEditString(TDialog& dialog, bool save, int controlId, std::string& text, int limit) {
    DialogControl& control = dialog.Control(controlId);
    if (save) {
        text = control.text;
    } else {
        control.textLimit = limit;
        control.text = text;
    }
}

namespace {

bool ParseWholeInt(const std::string& text, int* value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *value = static_cast<int>(parsed);
    return true;
}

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
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

bool ExchangeEditInt(TDialog& dialog, bool save, int controlId, int& value) {
    DialogControl& control = dialog.Control(controlId);
    if (!save) {
        control.text = std::to_string(value);
        return true;
    }
    return ParseWholeInt(control.text, &value);
}

bool ExchangeEditDouble(TDialog& dialog, bool save, int controlId, double& value) {
    DialogControl& control = dialog.Control(controlId);
    if (!save) {
        control.text = FormatDouble(value);
        return true;
    }
    return ParseWholeDouble(control.text, &value);
}

void ExchangeCheck(TDialog& dialog, bool save, int controlId, int& value) {
    DialogControl& control = dialog.Control(controlId);
    if (save) value = control.value;
    else control.value = value ? 1 : 0;
}
