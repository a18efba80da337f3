// TDialog, the base of every dialog: a template name, an owner window and
// the table of controls made from the template, with data exchange between
// controls and the caller's values. RunModalDialog is the single road by
// which a dialog is shown modally; the current dialog driver answers it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_template.h"

class TBaseWindow;
class vstring;

// End codes of dialogs and message boxes.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kIdYesToAll = 160;
constexpr int kIdAll = 161;
constexpr int kIdMerge = 165;

class TDialog {
public:
    // A null owner means the command window. An owner that is neither the
    // command window nor the frame's current window is brought to the top.
    TDialog(TBaseWindow* owner, const char* templateName);
    virtual ~TDialog();
    TDialog(const TDialog&) = delete;
    TDialog& operator=(const TDialog&) = delete;

    // Runs the dialog through the current driver and returns its end code;
    // -1 when the template is missing or the run fails.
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
    virtual void OnOK();
    virtual void OnCancel();
    // The text a notice writes when no one sees the dialog: the message as
    // given, before any layout broke its lines (default: control 101).
    virtual std::string NoticeText() const;

    void EndDialog(int code);
    bool IsEnded() const { return ended_; }
    int EndCode() const { return endCode_; }

    // --- controls -------------------------------------------------------------
    bool HasControl(int id) const;
    // The control of that id; it must exist.
    DialogControl& Control(int id);
    const DialogControl& Control(int id) const;
    std::vector<DialogControl>& Controls() { return controls_; }
    const std::vector<DialogControl>& Controls() const { return controls_; }
    void SetControlText(int id, const std::string& text);
    const std::string& ControlText(int id) const;
    void EnableControl(int id, int enable);
    void ShowControl(int id, int showCommand);
    // What the user does: typing into an edit keeps at most its text limit;
    // a click on a button (or check box) runs its command.
    void TypeText(int id, const std::string& text);
    void SetControlValue(int id, int value);
    void Click(int id);
    // The default push button's id, 0 without one.
    int DefaultButtonId() const;

    // --- window ---------------------------------------------------------------
    const std::string& TemplateName() const { return templateName_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TBaseWindow* Owner() const { return owner_; }
    // The dialog's window rectangle on the screen and its client size.
    UiRect& WindowRect() { return windowRect_; }
    const UiRect& WindowRect() const { return windowRect_; }
    int ClientWidth() const { return windowRect_.Width() - 2 * frameWidth_; }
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
    std::vector<DialogControl> controls_;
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

// Shows a heap-allocated dialog modally and deletes it, also when it is
// refused. Returns its end code, -1 when it failed to run, 2 when it was
// refused (an error is pending, or no dialog).
int RunModalDialog(TDialog* dialog, int repaintAfter);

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
