// Dialog drivers: what answers a modal dialog. The scripted driver answers
// from a queue of (template, edits, button) for tests and batch runs; the
// terminal driver asks on the terminal. The desktop front end is a third.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/dialog_template.h"

class TDialog;
class TPropertySheet;

class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    // Runs the dialog until it ends; returns its end code. The dialog is
    // initialised by the driver (TDialog::Initialise).
    virtual int RunDialog(TDialog& dialog) = 0;
    virtual int RunSheet(TPropertySheet& sheet) = 0;
};

// The driver modal runs go to (a scripted driver without answers until one
// is set). The registered driver is not owned.
DialogDriver& CurrentDialogDriver();
void SetDialogDriver(DialogDriver* driver);

// Whether a dialog only informs: it shows a text (control 101) and its only
// button is OK. Such dialogs are answered without a script.
bool IsNoticeDialog(const TDialog& dialog);

// One thing the script does to a control before pressing the button: type a
// text or set a value (check state, selection). Page -1 is the dialog
// itself or the active page of a sheet.
struct ControlInput {
    int page = -1;
    int id = 0;
    bool isValue = false;
    std::string text;
    int value = 0;

    static ControlInput Text(int id, const std::string& text, int page = -1) {
        return ControlInput{page, id, false, text, 0};
    }
    static ControlInput Value(int id, int value, int page = -1) { return ControlInput{page, id, true, "", value}; }
};

struct ScriptedAnswer {
    // The dialog's template name, or a property sheet's caption (without
    // regard to case).
    std::string templateName;
    std::vector<ControlInput> inputs;
    int button = 1;
};

// What a dialog showed: its controls as they were when the user first saw
// them (each page of a sheet when it was first shown), each change the view
// was told of after that, in order, and how it ended.
struct ShownDialog {
    struct Page {
        int index = -1;
        std::vector<DialogControl> controls;
    };
    struct Change {
        int page = -1;
        int id = 0;
        ControlAspect aspect = ControlAspect::kText;
        // The control as it was after the change.
        DialogControl control;
    };
    std::string templateName;
    std::string caption;
    std::vector<Page> pages;
    std::vector<Change> changes;
    int endCode = 0;
    bool scripted = false;

    // The text of a control as first shown ("" when absent).
    std::string TextOf(int id, int page = -1) const;
};

// Answers dialogs from its queue, in order. A dialog whose template does not
// match the next answer is unscripted: a notice is written to the notice
// sink (standard error by default) and acknowledged with OK; any other
// dialog ends at once with 2 and error 80 "Incomplete command in batch mode"
// with the template as subject, so a batch run never waits for an answer.
// An answer does what a user could: its inputs go through TDialog::TypeText
// and SelectValue, in order (so the dialog's reaction to each change runs
// before the next), and its button is pressed with TDialog::Click. An input
// to a control the dialog (or page) does not have, or that is hidden or
// disabled, and a button it does not show enabled, end the dialog with 2 and
// error 80 naming the template and the control or button. Cancel (2) is
// always allowed, as Esc gives it. A dialog that stays open after its button
// (a value did not validate) takes the next answer of the same template, or
// ends as unscripted.
class ScriptedDialogDriver : public DialogDriver {
public:
    using NoticeSink = void (*)(const std::string& templateName, const std::string& text);

    int RunDialog(TDialog& dialog) override;
    int RunSheet(TPropertySheet& sheet) override;

    void Answer(const ScriptedAnswer& answer) { answers_.push_back(answer); }
    void Answer(const std::string& templateName, int button, std::vector<ControlInput> inputs = {}) {
        answers_.push_back(ScriptedAnswer{templateName, std::move(inputs), button});
    }
    size_t PendingAnswers() const { return answers_.size(); }
    // Whether the next answer is for a dialog of that template.
    bool HasAnswerFor(const std::string& templateName) const { return NextAnswerFits(templateName); }
    void ClearAnswers() { answers_.clear(); }
    const std::vector<ShownDialog>& Transcript() const { return transcript_; }
    void ClearTranscript() { transcript_.clear(); }
    // Where notices go; null restores standard error (as UTF-8).
    void SetNoticeSink(NoticeSink sink) { noticeSink_ = sink; }

private:
    bool NextAnswerFits(const std::string& name) const;
    void WriteNotice(const TDialog& dialog);

    std::deque<ScriptedAnswer> answers_;
    std::vector<ShownDialog> transcript_;
    NoticeSink noticeSink_ = nullptr;
};

// Asks on a terminal: shows the dialog's texts, asks for each visible and
// enabled edit, check box and combo or list box in turn (an empty line keeps
// it) and for a button by its underlined letter. Answers go through the
// same user functions of TDialog as the scripted ones, so a control the
// dialog enables on a change is asked in the same round; a visible text the
// dialog changes is written again. Notices are written and acknowledged
// without asking. At the end of input the dialog is cancelled.
class TerminalDialogDriver : public DialogDriver {
public:
    TerminalDialogDriver(FILE* input, FILE* output) : input_(input), output_(output) {}

    int RunDialog(TDialog& dialog) override;
    int RunSheet(TPropertySheet& sheet) override;

private:
    bool ReadLine(std::string* line);
    void Write(const std::string& text);
    void AskControls(TDialog& dialog);
    int AskButton(TDialog& dialog, const std::vector<int>& extraButtons);

    FILE* input_;
    FILE* output_;
};
