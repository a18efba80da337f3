// The dialogs of the scripted and terminal front ends, and the choice of the
// current front end.
#include "ui/kit/frontend.h"

#include <strings.h>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "core/text/text_case.h"
#include "platform/text_encoding.h"
#include "ui/kit/dialog.h"
#include "ui/kit/property_sheet.h"
#include "ui/kit/status_bar.h"

namespace {

Frontend* currentFrontend = nullptr;

constexpr int kMessageText = 101;

bool IsButton(const DialogControl& control) {
    return control.kind == ControlKind::kButton || control.kind == ControlKind::kDefaultButton;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A button's label without the "&" marks, and its underlined letter.
std::string PlainLabel(const std::string& label, char* accelerator) {
    std::string plain;
    *accelerator = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            if (!*accelerator) *accelerator = label[i + 1];
            continue;
        }
        plain += label[i];
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    if (!*accelerator && !plain.empty()) *accelerator = plain[0];
    return plain;
}

void WriteUtf8(FILE* stream, const std::string& text) {
    std::string shown = platform::Windows1252ToUtf8(text);
    std::fputs(shown.c_str(), stream);
    std::fflush(stream);
}

void PrintNotice(const std::string&, const std::string& text) { WriteUtf8(stderr, text + "\n"); }

void RefuseUnscripted(const std::string& name) { SetErrorWithChars(kErrorIncompleteInBatch, name.c_str(), ""); }

// The name of a standard end code, "" for others.
const char* EndCodeName(int id) {
    switch (id) {
        case kIdOk: return "OK";
        case kIdCancel: return "Cancel";
        case kIdYes: return "Yes";
        case kIdNo: return "No";
        case kIdYesToAll: return "Yes to All";
        case kIdAll: return "All";
        case kIdMerge: return "Merge";
        default: return "";
    }
}

// Error 80 for a script that does what no user of the dialog could: the
// template as subject, the control or button and why as detail.
void RefuseScript(const std::string& name, const std::string& detail) {
    SetErrorWithChars(kErrorIncompleteInBatch, name.c_str(), ("- " + detail).c_str());
}

// "button 160 (Yes to All)" or "control 12 (Show)": the id and the label
// the control shows or the standard name of the id.
std::string Named(const char* what, const TDialog& dialog, int id) {
    std::string label = EndCodeName(id);
    if (dialog.HasControl(id)) {
        const DialogControl& control = dialog.Control(id);
        const bool labelled = IsButton(control) || control.kind == ControlKind::kCheckBox ||
                              control.kind == ControlKind::kRadioButton;
        char accelerator;
        label = labelled ? PlainLabel(control.text, &accelerator) : "";
    }
    std::string words = std::string(what) + " " + std::to_string(id);
    if (!label.empty()) words += " (" + label + ")";
    return words;
}

// Why the user could not use the control; "" when the dialog has it shown
// and enabled.
std::string Unreachable(const char* what, const TDialog& dialog, int id, const char* where) {
    if (!dialog.HasControl(id)) return "no " + Named(what, dialog, id) + where;
    const DialogControl& control = dialog.Control(id);
    if (!control.visible) return Named(what, dialog, id) + where + " is hidden";
    if (!control.enabled) return Named(what, dialog, id) + where + " is disabled";
    return "";
}

// One input of a script, as the user would make it; false (error 80 set)
// when the user could not.
bool ApplyInput(TDialog& dialog, const ControlInput& input, const std::string& name, const char* where) {
    std::string why = Unreachable("control", dialog, input.id, where);
    if (why.empty()) {
        if (input.isValue ? dialog.SelectValue(input.id, input.value) : dialog.TypeText(input.id, input.text))
            return true;
        why = Named("control", dialog, input.id) + where +
              (input.isValue ? " cannot take the value " + std::to_string(input.value) : " cannot take text");
    }
    RefuseScript(name, why);
    return false;
}

// The script's button: Cancel as Esc gives it, any other by a click on it;
// false (error 80 set) when the dialog does not show it enabled.
bool PressScriptedButton(TDialog& dialog, int id, const std::string& name, const char* where) {
    if (id == kIdCancel) {
        dialog.PressEscape();
        return true;
    }
    std::string why = Unreachable("button", dialog, id, where);
    if (why.empty() && !dialog.Click(id)) why = Named("control", dialog, id) + where + " is not a button";
    if (why.empty()) return true;
    RefuseScript(name, why);
    return false;
}

// Records the changes a view of the dialog (or the sheet's pages) is told
// of, with the page they belong to.
class ChangeRecorder : public DialogObserver {
public:
    ChangeRecorder(std::vector<ShownDialog::Change>& changes, const TPropertySheet* sheet)
        : changes_(changes), sheet_(sheet) {}
    void ControlChanged(const TDialog& dialog, const DialogControl& control, ControlAspect aspect) override {
        int page = -1;
        if (sheet_)
            for (int index = 0; index < sheet_->PageCount(); ++index)
                if (sheet_->Page(index) == &dialog) page = index;
        changes_.push_back(ShownDialog::Change{page, control.id, aspect, control});
    }

private:
    std::vector<ShownDialog::Change>& changes_;
    const TPropertySheet* sheet_;
};

// Takes an observer off the pages of a sheet when the run is over.
class SheetObserverScope {
public:
    SheetObserverScope(TPropertySheet& sheet, DialogObserver* observer) : sheet_(sheet), observer_(observer) {}
    ~SheetObserverScope() {
        for (int index = 0; index < sheet_.PageCount(); ++index)
            if (sheet_.Page(index)->Observer() == observer_) sheet_.Page(index)->SetObserver(nullptr);
    }
    SheetObserverScope(const SheetObserverScope&) = delete;
    SheetObserverScope& operator=(const SheetObserverScope&) = delete;

private:
    TPropertySheet& sheet_;
    DialogObserver* observer_;
};

}  // namespace

ScriptedFrontend& DefaultScriptedFrontend() {
    static ScriptedFrontend frontend;
    return frontend;
}
Frontend& CurrentFrontend() { return currentFrontend ? *currentFrontend : DefaultScriptedFrontend(); }
void SetFrontend(Frontend* frontend) { currentFrontend = frontend; }

bool IsNoticeDialog(const TDialog& dialog) {
    if (!dialog.HasControl(kMessageText)) return false;
    bool hasOk = false;
    for (const DialogControl& control : dialog.Controls()) {
        if (!IsButton(control) || !control.visible || !control.enabled) continue;
        if (control.id != kIdOk) return false;
        hasOk = true;
    }
    return hasOk;
}

std::string ShownDialog::TextOf(int id, int page) const {
    for (const Page& shown : pages) {
        if (shown.index != page) continue;
        for (const DialogControl& control : shown.controls)
            if (control.id == id) return control.text;
    }
    return "";
}

// --- scripted ------------------------------------------------------------------------

bool ScriptedFrontend::NextAnswerFits(const std::string& name) const {
    return !answers_.empty() && SameName(answers_.front().templateName, name);
}

void ScriptedFrontend::WriteNotice(const TDialog& dialog) {
    const std::string text = dialog.NoticeText();
    (noticeSink_ ? noticeSink_ : PrintNotice)(dialog.TemplateName(), text);
}

int ScriptedFrontend::RunDialog(TDialog& dialog) {
    dialog.Initialise();
    const std::string& name = dialog.TemplateName();
    ShownDialog shown;
    shown.templateName = name;
    shown.caption = dialog.Caption();
    shown.pages.push_back(ShownDialog::Page{-1, dialog.Controls()});
    transcript_.push_back(shown);
    // By index: a dialog opened while this one runs adds to the transcript.
    const size_t entry = transcript_.size() - 1;

    std::vector<ShownDialog::Change> changes;
    ChangeRecorder recorder(changes, nullptr);
    {
        DialogObserverScope observing(dialog, &recorder);
        while (!dialog.IsEnded()) {
            if (NextAnswerFits(name)) {
                ScriptedAnswer answer = answers_.front();
                answers_.pop_front();
                transcript_[entry].scripted = true;
                bool done = true;
                for (const ControlInput& input : answer.inputs)
                    if (!(done = ApplyInput(dialog, input, name, ""))) break;
                if (done && !dialog.IsEnded()) done = PressScriptedButton(dialog, answer.button, name, "");
                if (!done) dialog.EndDialog(kIdCancel);
                continue;
            }
            if (IsNoticeDialog(dialog)) {
                WriteNotice(dialog);
                dialog.Click(kIdOk);
                if (dialog.IsEnded()) break;
            }
            RefuseUnscripted(name);
            dialog.EndDialog(kIdCancel);
        }
    }
    transcript_[entry].changes = std::move(changes);
    transcript_[entry].endCode = dialog.EndCode();
    return dialog.EndCode();
}

int ScriptedFrontend::RunSheet(TPropertySheet& sheet) {
    sheet.Initialise();
    const std::string& name = sheet.Caption();
    ShownDialog shown;
    shown.templateName = name;
    shown.caption = name;
    ChangeRecorder recorder(shown.changes, &sheet);
    SheetObserverScope observing(sheet, &recorder);
    // A page is seen (and observed) from when it is first shown.
    auto recordPage = [&](int index) {
        for (const ShownDialog::Page& page : shown.pages)
            if (page.index == index) return;
        shown.pages.push_back(ShownDialog::Page{index, sheet.Page(index)->Controls()});
        sheet.Page(index)->SetObserver(&recorder);
    };
    if (sheet.ActivePageIndex() >= 0) recordPage(sheet.ActivePageIndex());

    while (!sheet.IsEnded()) {
        if (!NextAnswerFits(name)) {
            RefuseUnscripted(name);
            sheet.PressButton(kIdCancel);
            break;
        }
        ScriptedAnswer answer = answers_.front();
        answers_.pop_front();
        shown.scripted = true;
        bool done = true;
        for (const ControlInput& input : answer.inputs) {
            int index = input.page >= 0 ? input.page : sheet.ActivePageIndex();
            if (index < 0 || index >= sheet.PageCount()) {
                RefuseScript(name, "no page " + std::to_string(index));
                done = false;
                break;
            }
            // A page that cannot be left keeps the sheet where it is, as it
            // would for the user: the input is not made.
            if (index != sheet.ActivePageIndex() && !sheet.SetActivePage(index)) continue;
            recordPage(index);
            const std::string where = " on page " + std::to_string(index);
            if (!(done = ApplyInput(*sheet.Page(index), input, name, where.c_str()))) break;
            // A page may end the sheet on a change (to build it again);
            // the rest of the answer then has nothing left to act on.
            if (sheet.IsEnded()) break;
        }
        if (sheet.IsEnded()) break;
        if (!done) {
            sheet.PressButton(kIdCancel);
            break;
        }
        if (answer.button == kIdOk || answer.button == kIdCancel) {
            sheet.PressButton(answer.button);
        } else if (answer.button == kIdApply) {
            if (!sheet.IsApplyEnabled()) {
                RefuseScript(name, sheet.HasApplyButton() ? "a disabled Apply button" : "no Apply button");
                sheet.PressButton(kIdCancel);
            } else {
                sheet.PressButton(kIdApply);
            }
        } else if (!sheet.ActivePage() ||
                   !PressScriptedButton(*sheet.ActivePage(), answer.button, name, " on the shown page")) {
            if (!ErrorPending()) RefuseScript(name, "no button " + std::to_string(answer.button));
            sheet.PressButton(kIdCancel);
        }
    }
    shown.endCode = sheet.EndCode();
    transcript_.push_back(shown);
    return sheet.EndCode();
}

// --- terminal ------------------------------------------------------------------------

bool TerminalFrontend::ReadLine(std::string* line) {
    char buffer[4096];
    line->clear();
    for (;;) {
        if (!std::fgets(buffer, sizeof buffer, input_)) return !line->empty();
        *line += buffer;
        if (!line->empty() && line->back() == '\n') break;
    }
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    *line = platform::Utf8ToWindows1252IfValid(*line);
    return true;
}

void TerminalFrontend::Write(const std::string& text) { WriteUtf8(output_, text); }

namespace {

// Writes again a visible text the dialog changes while the user answers (a
// count, a description of the choice made).
class TerminalEcho : public DialogObserver {
public:
    explicit TerminalEcho(FILE* output) : output_(output) {}
    void ControlChanged(const TDialog&, const DialogControl& control, ControlAspect aspect) override {
        if (control.kind != ControlKind::kStatic || !control.visible || control.text.empty()) return;
        if (aspect == ControlAspect::kText || aspect == ControlAspect::kVisible) WriteUtf8(output_, control.text + "\n");
    }

private:
    FILE* output_;
};

// A whole number in the line, or false.
bool ParseChoice(const std::string& line, int* number) {
    if (line.empty() || line.size() > 9) return false;
    int value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    *number = value;
    return true;
}

}  // namespace

// How many times a control or a button is asked before the answer is left
// as it was.
constexpr int kAskAttempts = 5;

void TerminalFrontend::AskControls(TDialog& dialog) {
    TerminalEcho echo(output_);
    DialogObserverScope observing(dialog, &echo);
    // By position, rereading each record: an answer may enable, show or
    // refill the controls after it.
    for (size_t position = 0; position < dialog.Controls().size(); ++position) {
        const DialogControl& control = dialog.Controls()[position];
        if (!control.visible || !control.enabled) continue;
        const int id = control.id;
        char accelerator;
        std::string line;
        switch (control.kind) {
            case ControlKind::kEdit:
                Write("[" + control.text + "]: ");
                if (!ReadLine(&line)) return;
                if (!line.empty()) dialog.TypeText(id, line);
                break;
            case ControlKind::kCheckBox: {
                const std::string label = PlainLabel(control.text, &accelerator);
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    const DialogControl& now = dialog.Controls()[position];
                    Write(label + " (Y/N) [" + (now.value ? "Y" : "N") + "]: ");
                    if (!ReadLine(&line)) return;
                    if (line.empty()) break;
                    if (line.size() == 1 && (UpperAscii(line[0]) == 'Y' || UpperAscii(line[0]) == 'N')) {
                        dialog.SelectValue(id, UpperAscii(line[0]) == 'Y' ? 1 : 0);
                        break;
                    }
                    Write("\"" + line + "\" is not Y or N.\n");
                }
                break;
            }
            case ControlKind::kRadioButton: {
                // The run of radio buttons from here is one choice.
                std::vector<size_t> group;
                for (size_t at = position; at < dialog.Controls().size(); ++at) {
                    const DialogControl& radio = dialog.Controls()[at];
                    if (radio.kind != ControlKind::kRadioButton) break;
                    if (radio.visible && radio.enabled) group.push_back(at);
                }
                const int count = static_cast<int>(group.size());
                std::string list;
                for (int item = 0; item < count; ++item)
                    list += "  " + std::to_string(item + 1) + ") " +
                            PlainLabel(dialog.Controls()[group[static_cast<size_t>(item)]].text, &accelerator) + "\n";
                Write(list);
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    int chosen = 0;
                    for (int item = 0; item < count; ++item)
                        if (dialog.Controls()[group[static_cast<size_t>(item)]].value) chosen = item + 1;
                    Write("[" + (chosen ? std::to_string(chosen) : std::string()) + "]: ");
                    if (!ReadLine(&line)) return;
                    if (line.empty()) break;
                    int number;
                    if (ParseChoice(line, &number) && number >= 1 && number <= count) {
                        dialog.SelectValue(dialog.Controls()[group[static_cast<size_t>(number - 1)]].id, 1);
                        break;
                    }
                    Write("\"" + line + "\" is not a number from 1 to " + std::to_string(count) + ".\n");
                }
                while (position + 1 < dialog.Controls().size() &&
                       dialog.Controls()[position + 1].kind == ControlKind::kRadioButton)
                    ++position;
                break;
            }
            case ControlKind::kComboBox:
            case ControlKind::kListBox: {
                if (control.items.empty()) break;
                const int count = static_cast<int>(control.items.size());
                std::string list;
                for (int item = 0; item < count; ++item)
                    list += "  " + std::to_string(item + 1) + ") " + control.items[static_cast<size_t>(item)] + "\n";
                Write(list);
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    const DialogControl& now = dialog.Controls()[position];
                    Write("[" + (now.value >= 0 ? std::to_string(now.value + 1) : std::string()) + "]: ");
                    if (!ReadLine(&line)) return;
                    if (line.empty()) break;
                    int number;
                    if (ParseChoice(line, &number) && number >= 1 && number <= count) {
                        dialog.SelectValue(id, number - 1);
                        break;
                    }
                    Write("\"" + line + "\" is not a number from 1 to " + std::to_string(count) + ".\n");
                }
                break;
            }
            default:
                break;
        }
    }
}

int TerminalFrontend::AskButton(TDialog& dialog, const std::vector<int>& extraButtons, bool* gaveUp) {
    struct Choice {
        int id;
        std::string label;
        char accelerator;
    };
    std::vector<Choice> choices;
    int defaultId = 0;
    for (const DialogControl& control : dialog.Controls()) {
        if (!IsButton(control) || !control.visible || !control.enabled) continue;
        char accelerator;
        std::string label = PlainLabel(control.text, &accelerator);
        choices.push_back(Choice{control.id, label, accelerator});
        if (control.kind == ControlKind::kDefaultButton && !defaultId) defaultId = control.id;
    }
    for (int id : extraButtons) choices.push_back(Choice{id, id == kIdOk ? "OK" : "Cancel", id == kIdOk ? 'O' : 'C'});
    if (!defaultId && !extraButtons.empty()) defaultId = extraButtons.front();
    if (choices.empty()) return kIdCancel;
    std::string prompt;
    std::string defaultLabel;
    for (const Choice& choice : choices) {
        if (!prompt.empty()) prompt += " / ";
        prompt += "(" + std::string(1, UpperAscii(choice.accelerator)) + ") " + choice.label;
        if (choice.id == defaultId) defaultLabel = choice.label;
    }
    if (!defaultLabel.empty()) prompt += " [" + defaultLabel + "]";
    for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
        Write(prompt + "? ");
        std::string line;
        if (!ReadLine(&line)) break;
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) {
            if (defaultId) return defaultId;
            Write("Type one of the letters in parentheses.\n");
            continue;
        }
        for (const Choice& choice : choices)
            if (SameName(line, choice.label)) return choice.id;
        if (line.size() == 1)
            for (const Choice& choice : choices)
                if (UpperAscii(line[0]) == UpperAscii(choice.accelerator)) return choice.id;
        Write("\"" + line + "\" is not one of the choices.\n");
        if (attempt + 1 == kAskAttempts && gaveUp) *gaveUp = true;
    }
    // End of input, or no answer that fits: cancel when the dialog can.
    for (const Choice& choice : choices)
        if (choice.id == kIdCancel) return kIdCancel;
    for (const Choice& choice : choices)
        if (choice.id == kIdNo) return kIdNo;
    return choices.back().id;
}

int TerminalFrontend::RunDialog(TDialog& dialog) {
    dialog.Initialise();
    if (IsNoticeDialog(dialog)) {
        PrintNotice(dialog.TemplateName(), dialog.NoticeText());
        dialog.Click(kIdOk);
        if (dialog.IsEnded()) return dialog.EndCode();
    }
    Write(dialog.Caption() + "\n");
    for (const DialogControl& control : dialog.Controls())
        if (control.kind == ControlKind::kStatic && control.visible && !control.text.empty())
            Write(control.text + "\n");
    // Five answers that the dialog does not take cancel it without a word.
    bool userCancelled = false;
    for (int round = 0; round < kAskAttempts && !dialog.IsEnded(); ++round) {
        AskControls(dialog);
        bool gaveUp = false;
        const int button = AskButton(dialog, {}, &gaveUp);
        if (button == kIdCancel) {
            userCancelled = !gaveUp;
            dialog.PressEscape();
        } else {
            dialog.Click(button);
        }
        // The dialog refused the values: the reason, and the questions again.
        if (!dialog.IsEnded() && ErrorPending() && ErrorCode() != kErrorSilent) {
            vstring reason;
            TakeErrorMessage(reason);
            Write(platform::Windows1252ToUtf8(reason.c_str()) + "\n");
        }
    }
    if (!dialog.IsEnded()) dialog.EndDialog(kIdCancel);
    if (userCancelled && dialog.EndCode() == kIdCancel) TheStatusBar().SetMessage("cancelled");
    return dialog.EndCode();
}

int TerminalFrontend::RunSheet(TPropertySheet& sheet) {
    sheet.Initialise();
    Write(sheet.Caption() + "\n");
    for (int round = 0; round < 5 && !sheet.IsEnded(); ++round) {
        for (int index = 0; index < sheet.PageCount(); ++index) {
            if (!sheet.SetActivePage(index)) break;
            AskControls(*sheet.Page(index));
            if (sheet.IsEnded()) break;
        }
        if (sheet.IsEnded()) break;
        if (!sheet.ActivePage()) break;
        bool gaveUp = false;
        const bool ok = AskButton(*sheet.ActivePage(), {kIdOk, kIdCancel}, &gaveUp) == kIdOk;
        sheet.PressButton(ok ? kIdOk : kIdCancel);
        if (!ok && !gaveUp && sheet.IsEnded()) TheStatusBar().SetMessage("cancelled");
    }
    if (!sheet.IsEnded()) sheet.PressButton(kIdCancel);
    return sheet.EndCode();
}
