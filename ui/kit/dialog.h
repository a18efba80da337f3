// TDialog, the base of every dialog: a template name, an owner window and
// the table of controls made from the template, with data exchange between
// controls and the caller's values. RunModalDialog is the single road by
// which a dialog is shown modally; the current dialog driver answers it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/kit/dialog_template.h"

class TBaseWindow;
class TDialog;
class vstring;
namespace platform {
class DeviceContext;
}

// End codes of dialogs and message boxes.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kIdYesToAll = 160;
constexpr int kIdAll = 161;
constexpr int kIdMerge = 165;

// What of a control changed, as the model tells the view.
enum class ControlAspect {
    kText,
    kValue,
    kEnabled,
    kVisible,
    kItems,
    kTextLimit,
    // Rectangle or font.
    kLayout,
};

// Whatever shows a dialog (a driver, the desktop front end) registers one of
// these to hear of every change to a control's record after it first drew
// the dialog, whether the user or the dialog's own code made it. The
// control is passed as it is after the change.
class DialogObserver {
public:
    virtual ~DialogObserver() = default;
    virtual void ControlChanged(const TDialog& dialog, const DialogControl& control, ControlAspect aspect) = 0;
};

class TDialog {
public:
    // A null owner means the command window. An owner that is neither the
    // command window nor the frame's current window is brought to the top.
    TDialog(TBaseWindow* owner, const char* templateName);
    virtual ~TDialog();
    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;

    // Runs the dialog through the current driver and returns its end code;
    // -1 when the template is missing. An exception (memory exhausted, a
    // broken invariant) passes through to the caller.
    virtual int DoModal();
    // Fills the controls (data exchange) and places the dialog over its
    // owner; returns 1.
    virtual int OnInitDialog();
    // Moves values between the controls and the dialog's fields: save reads
    // the controls. false when a value does not validate (the dialog then
    // stays open).
    virtual bool DoDataExchange(bool save);
    // A button or other command; false when nothing handled it.
    virtual bool OnCommand(int id);
    // The user changed a control (typed into it, checked it, picked an
    // item): the control is passed with its new text and value. This is
    // where a dialog enables, shows or refills its other controls; changes
    // it makes through the Set... functions are not told back to it.
    // Default: nothing.
    virtual void OnControlChanged(const DialogControl& control);
    virtual void OnOK();
    virtual void OnCancel();
    // The text a notice writes when no one sees the dialog: the message as
    // given, before any layout broke its lines (default: control 101).
    virtual std::string NoticeText() const;
    // The picture an owner-drawn control shows for one of its items (a row
    // of a list, an entry of a combo box) as the dialog drew it; null for a
    // control the dialog does not draw itself (default: none).
    virtual platform::DeviceContext* ItemPicture(int controlId, int item) const;
    // A list one strip high that the dialog draws whole (a preview's column
    // header): its picture, and a click at x, y on it (default: none).
    virtual platform::DeviceContext* StripPicture(int controlId) const {
        (void)controlId;
        return nullptr;
    }
    // The same picture drawn to fill the control at the size the front end
    // shows it, in pixels (default: the picture at the control's own size).
    virtual platform::DeviceContext* StripPictureAt(int controlId, int width, int height) const {
        (void)width;
        (void)height;
        return StripPicture(controlId);
    }
    virtual void ClickStrip(int controlId, int x, int y) {
        (void)controlId;
        (void)x;
        (void)y;
    }

    void EndDialog(int code);
    bool IsEnded() const { return ended_; }
    int EndCode() const { return endCode_; }

    // --- controls -------------------------------------------------------------
    // Records change only through the functions below, so that the observer
    // hears of every change.
    bool HasControl(int id) const;
    // The control of that id; it must exist.
    const DialogControl& Control(int id) const;
    const std::vector<DialogControl>& Controls() const { return controls_; }
    const std::string& ControlText(int id) const;

    // What the dialog's code does: the record changes and the observer is
    // told; the dialog itself is not (OnControlChanged is for the user).
    void SetControlText(int id, const std::string& text);
    void SetControlValue(int id, int value);
    void EnableControl(int id, int enable);
    void ShowControl(int id, int showCommand);
    // The items of a combo or list box; the selection is cleared (-1).
    void SetControlItems(int id, const std::vector<std::string>& items);
    void SetControlTextLimit(int id, int limit);
    void SetControlRect(int id, const UiRect& rect);
    void SetControlFont(int id, const FontDescription& font);

    // What the user does. Each returns false and changes nothing when the
    // user could not do it: no such control, or it is hidden or disabled,
    // or (SelectValue) the value is not one the control takes. A change is
    // written, told to the observer, then to the dialog (OnControlChanged).
    // Typing into an edit keeps at most its text limit.
    bool TypeText(int id, const std::string& text);
    // The check state of a check box or radio button (0 or 1), the item
    // of a combo or list box (-1 for none; a combo box then shows the
    // item's text).
    bool SelectValue(int id, int value);
    // A click on a button, check box or radio button: a check box toggles
    // and a radio button is set (told as a change), then its command runs.
    bool Click(int id);
    // Esc: the Cancel command, whether or not the dialog shows a Cancel
    // button.
    void PressEscape();
    // The default push button's id, 0 without one.
    int DefaultButtonId() const;

    // The view that shows the dialog (not owned; null for none).
    void SetObserver(DialogObserver* observer) { observer_ = observer; }
    DialogObserver* Observer() const { return observer_; }

    // --- window ---------------------------------------------------------------
    const std::string& TemplateName() const { return templateName_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TBaseWindow* Owner() const { return owner_; }
    // The dialog's window rectangle on the screen and its client size.
    UiRect& WindowRect() { return windowRect_; }
    const UiRect& WindowRect() const { return windowRect_; }
    int ClientWidth() const { return windowRect_.Width() - 2 * frameWidth_; }
    int ClientHeight() const;
    // Sets the window size from a client size (frame and caption added).
    void SetClientSize(int width, int height);
    void SetWindowSize(int width, int height);
    const FontDescription& Font() const { return font_; }
    // The font a control draws with (its own or the dialog's).
    FontDescription ControlFont(int id) const;

    // Makes the controls from the template; false when it is missing.
    bool LoadTemplate();
    // Places the dialog over its owner (the main frame for the command
    // window or no owner).
    void PlaceOverOwner(TBaseWindow* placeOver);
    // What drivers call first: the initialisation once.
    int Initialise();
    bool IsInitialised() const { return initialised_; }

protected:
    TBaseWindow* owner_;
    std::string templateName_;

private:
    std::string caption_;
    DialogControl& MutableControl(int id);
    // Writes one field of a control and tells the observer, unless the
    // field already holds the value.
    template <class T>
    void SetField(int id, T DialogControl::*field, const T& value, ControlAspect aspect);
    // Tells the observer and, for a change the user made, the dialog.
    void Changed(const DialogControl& control, ControlAspect aspect, bool byUser);

    std::vector<DialogControl> controls_;
    DialogObserver* observer_ = nullptr;
    FontDescription font_;
    UiRect windowRect_;
    int frameWidth_ = 3;
    bool loaded_ = false;
    bool initialised_ = false;
    bool ended_ = false;
    int endCode_ = 0;
};

// The number of modal dialogs open through RunModalDialog (and a few other
// modal loops); while above 0 no stale windows are refreshed and a nested
// run does not switch the current workfile.
int& ModalDepth();

// Raises ModalDepth for a scope; restores it on every path.
class ModalDepthScope {
public:
    ModalDepthScope() { ++ModalDepth(); }
    ~ModalDepthScope() { --ModalDepth(); }
    ModalDepthScope(const ModalDepthScope&) = delete;
    ModalDepthScope& operator=(const ModalDepthScope&) = delete;
};

// Registers an observer on a dialog for a scope and restores the one before.
class DialogObserverScope {
public:
    DialogObserverScope(TDialog& dialog, DialogObserver* observer)
        : dialog_(dialog), previous_(dialog.Observer()) {
        dialog.SetObserver(observer);
    }
    ~DialogObserverScope() { dialog_.SetObserver(previous_); }
    DialogObserverScope(const DialogObserverScope&) = delete;
    DialogObserverScope& operator=(const DialogObserverScope&) = delete;

private:
    TDialog& dialog_;
    DialogObserver* previous_;
};

// Shows a heap-allocated dialog modally and deletes it, also when it is
// refused or an exception leaves the run. Returns its end code, -1 when it failed to run, 2 when it was
// refused (an error is pending, or no dialog).
int RunModalDialog(TDialog* dialog, int repaintAfter);

// Runs the dialog that make(&copy) builds over a copy of the record; the
// record takes the copy only on OK. 1 on OK, 0 otherwise.
template <class Record, class Make>
int RunDialogOnCopy(Record& record, Make make) {
    Record edited = record;
    if (RunModalDialog(make(&edited), 1) != kIdOk) return 0;
    record = edited;
    return 1;
}

// Where a window of the given size goes so that it is centred over the
// owner rectangle (null: the main frame) and stays inside the monitor's
// work area, or inside the main frame without monitor functions.
UiRect PlaceWindowOver(const UiRect& window, const UiRect* owner, const UiRect* mainFrame,
                       const DeviceMetrics& metrics);

// Data exchange of a character buffer of maxCount bytes with an edit:
// saving copies at most maxCount - 1 characters and the NUL; loading limits
// the control to maxCount - 1 characters and sets its text.
void ExchangeEditText(TDialog& dialog, bool save, int controlId, char* buffer, int maxCount);
// The same with a whole text; a limit of 0 keeps texts of any length.
void ExchangeEditString(TDialog& dialog, bool save, int controlId, std::string& text, int limit);
// An integer in an edit; saving fails when the text is not an integer.
bool ExchangeEditInt(TDialog& dialog, bool save, int controlId, int& value);
// A number in an edit; saving fails when the text is not a number.
bool ExchangeEditDouble(TDialog& dialog, bool save, int controlId, double& value);
// A check box's state.
void ExchangeCheck(TDialog& dialog, bool save, int controlId, int& value);
