// The dialogs of the scripted and terminal front ends, and the choice of the
// current front end.
#include "ui/kit/frontend.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "core/objects/program_objects_access.h"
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

// A button's label without the "&" marks, and its underlined letter; "&&"
// is one "&" and marks nothing.
std::string PlainLabel(const std::string& label, char* accelerator) {
    std::string plain;
    *accelerator = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            if (label[i + 1] == '&') {
                plain += '&';
                ++i;
                continue;
            }
            if (!*accelerator) *accelerator = label[i + 1];
            continue;
        }
        plain += label[i];
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    if (!*accelerator && !plain.empty()) *accelerator = plain[0];
    return plain;
}

// A static text as it reads on the screen: a "&" that marks the next
// letter as the mnemonic goes, "&&" is one "&".
std::string WithoutMnemonics(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') shown += '&';
            else shown += text[i + 1];
            ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

void WriteUtf8(FILE* stream, const std::string& text) {
    EraseTerminalStatus();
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

namespace {

// The folder ostrel was started in, ending in "/", taken as the process
// loads: a program may change folders before its first error.
std::string FolderAtStart() {
    std::string folder;
    if (char* path = ::getcwd(nullptr, 0)) {
        folder = path;
        std::free(path);
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}
const std::string startFolder = FolderAtStart();

}  // namespace

std::string WithProgramPlace(const std::string& message) {
    std::string place = ProgramErrorPlace();
    if (place.empty()) return message;
    // A file in or below the folder ostrel was started in is named from
    // there, as the user named it ("bad.prg", "sub/bad.prg"); others by
    // their path.
    if (place.size() > startFolder.size() && place.compare(0, startFolder.size(), startFolder) == 0)
        place.erase(0, startFolder.size());
    return message + " (" + place + ")";
}

void ScriptedFrontend::WriteNotice(const TDialog& dialog) {
    const std::string text = WithProgramPlace(dialog.NoticeText());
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
            // A question is named by what it asks, which a reader of the
            // error can act on; another dialog by its template.
            RefuseUnscripted(dialog.HasControl(kMessageText) && !dialog.NoticeText().empty() ? dialog.NoticeText()
                                                                                          : name);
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

namespace {

// How many times a control or a button is asked before the answer is left
// as it was.
constexpr int kAskAttempts = 5;

// Set by Ctrl-C while a dialog's question waits for its line.
volatile sig_atomic_t questionInterrupted = 0;
// The thread that waits for the line: a signal taken by another thread of
// the process is passed on to it, so that its read ends.
pthread_t questionThread;

void OnQuestionInterrupt(int) {
    questionInterrupted = 1;
    if (!pthread_equal(pthread_self(), questionThread)) pthread_kill(questionThread, SIGINT);
}

// While a question waits on a terminal, Ctrl-C ends the read (it is the
// dialog's Cancel) instead of breaking the command after it. SIGINT stays
// blocked in this thread except while WaitForLine waits, so that a Ctrl-C
// that comes before the wait begins is not lost in the gap between testing
// the flag and starting to read.
class QuestionInterruptScope {
public:
    explicit QuestionInterruptScope(bool active) : active_(active) {
        if (!active_) return;
        questionInterrupted = 0;
        questionThread = pthread_self();
        struct sigaction action {};
        action.sa_handler = OnQuestionInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGINT, &action, &previous_);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt, &mask_);
        // The mask the wait runs under: the thread's own, SIGINT let through
        // (even when whoever started us had it blocked).
        waiting_ = mask_;
        sigdelset(&waiting_, SIGINT);
    }
    ~QuestionInterruptScope() {
        if (!active_) return;
        // A Ctrl-C pressed meanwhile is this question's, not the next command's:
        // it is taken by our handler before the previous one comes back.
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
        sigaction(SIGINT, &previous_, nullptr);
    }
    QuestionInterruptScope(const QuestionInterruptScope&) = delete;
    QuestionInterruptScope& operator=(const QuestionInterruptScope&) = delete;

    // Waits until the input has a line to read (true) or Ctrl-C was pressed
    // (false).
    bool WaitForLine(FILE* input) const {
        if (!active_) return true;
        for (;;) {
            if (questionInterrupted) return false;
            if (HasBufferedInput(input)) return true;
            struct pollfd wait {};
            wait.fd = fileno(input);
            wait.events = POLLIN;
            const int ready = ppoll(&wait, 1, nullptr, &waiting_);
            if (questionInterrupted) return false;
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return true;
        }
    }

private:
    // Whether the stream holds read-ahead characters that a poll of its
    // descriptor would not see.
    static bool HasBufferedInput(FILE* input) {
#ifdef __GLIBC__
        return input->_IO_read_ptr < input->_IO_read_end;
#else
        (void)input;
        return false;
#endif
    }

    bool active_;
    struct sigaction previous_ {};
    sigset_t mask_ {};
    sigset_t waiting_ {};
};

std::string EndsTrimmed(const std::string& text) { return TrimmedBlanks(text, kSpacesAndTabs); }

// The first line of a control's text without its "&" marks, its blanks at
// the ends and a colon at its end: what a question calls the control.
std::string LabelText(const std::string& text) {
    char accelerator;
    std::string first = text.substr(0, text.find('\n'));
    std::string plain = EndsTrimmed(PlainLabel(first, &accelerator));
    if (!plain.empty() && plain.back() == ':') plain.pop_back();
    return EndsTrimmed(plain);
}

std::string PlainLabelOf(const std::string& text) {
    char accelerator;
    return PlainLabel(text, &accelerator);
}

bool IsInput(const DialogControl& control) {
    return control.kind == ControlKind::kEdit || control.kind == ControlKind::kComboBox ||
           control.kind == ControlKind::kListBox;
}

// Shown to the user: visible, and not parked out of sight to the left as
// the templates keep the controls a form does not use.
bool OnScreen(const DialogControl& control) { return control.visible && control.rect.right > 0; }

// A text short enough to name a control; a longer one is a description the
// dialog shows as a text of its own.
constexpr size_t kLongestLabel = 48;
bool CanLabel(const DialogControl& control) {
    if (!OnScreen(control) || control.text.empty()) return false;
    if (control.text.find('\n') != std::string::npos) return false;
    return LabelText(control.text).size() <= kLongestLabel && !LabelText(control.text).empty();
}

// Where a control stands on its row: a combo box's rectangle holds its
// dropped list below the box.
UiRect RowRect(const DialogControl& control) {
    UiRect rect = control.rect;
    constexpr int kComboBoxHeight = 24;
    if (control.kind == ControlKind::kComboBox && rect.Height() > kComboBoxHeight) rect.bottom = rect.top + kComboBoxHeight;
    return rect;
}

bool RowsMeet(const UiRect& a, const UiRect& b) {
    const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return overlap > 0 && overlap * 2 >= std::min(a.Height(), b.Height());
}

// The innermost shown frame that holds the rectangle (with a title, when
// labelled is set), -1 for none.
int InnermostFrame(const std::vector<DialogControl>& controls, const UiRect& at, bool labelled = false) {
    int best = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& frame = controls[i];
        if (frame.kind != ControlKind::kGroupBox || !OnScreen(frame)) continue;
        if (labelled && LabelText(frame.text).empty()) continue;
        const UiRect& r = frame.rect;
        if (r.left > at.left || r.top > at.top || r.right < at.right || r.bottom < at.bottom) continue;
        if (best < 0 || r.Width() * r.Height() < controls[static_cast<size_t>(best)].rect.Width() *
                                                      controls[static_cast<size_t>(best)].rect.Height())
            best = static_cast<int>(i);
    }
    return best;
}

// The control that names the one at position, as the dialog lays them out:
// the nearest short text at its left on its row (with no other input
// between), else one just above it, else the innermost frame around it. A
// text in another frame names nothing here: two frames side by side share
// their rows. -1 when none does.
int LabelPosition(const std::vector<DialogControl>& controls, size_t position) {
    const DialogControl& target = controls[position];
    const UiRect at = RowRect(target);
    const int frame = InnermostFrame(controls, at);
    int best = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& candidate = controls[i];
        if (i == position || !CanLabel(candidate)) continue;
        if (InnermostFrame(controls, candidate.rect) != frame) continue;
        const bool names = candidate.kind == ControlKind::kStatic ||
                           (IsInput(target) && (candidate.kind == ControlKind::kRadioButton ||
                                                candidate.kind == ControlKind::kCheckBox));
        if (!names || !RowsMeet(candidate.rect, at) || candidate.rect.right > at.left + 4) continue;
        bool between = false;
        for (const DialogControl& other : controls)
            if (&other != &target && IsInput(other) && OnScreen(other) && RowsMeet(RowRect(other), at) &&
                other.rect.left >= candidate.rect.right - 4 && other.rect.right <= at.left + 4)
                between = true;
        if (between) continue;
        if (best < 0 || candidate.rect.right > controls[static_cast<size_t>(best)].rect.right)
            best = static_cast<int>(i);
    }
    if (best >= 0) return best;
    for (size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& candidate = controls[i];
        if (i == position || candidate.kind != ControlKind::kStatic || !CanLabel(candidate)) continue;
        if (InnermostFrame(controls, candidate.rect) != frame) continue;
        // Just above, and no wider than the control: a title across the
        // dialog names none of its controls.
        const int gap = at.top - candidate.rect.bottom;
        if (gap < -2 || gap > 6) continue;
        if (candidate.rect.left > at.left + 12 || candidate.rect.right <= at.left) continue;
        if (candidate.rect.Width() > at.Width() + 24) continue;
        if (best < 0 || candidate.rect.bottom > controls[static_cast<size_t>(best)].rect.bottom)
            best = static_cast<int>(i);
    }
    if (best >= 0) return best;
    return InnermostFrame(controls, at, true);
}

// A button a terminal user has no use for: the arrows of a spin or a cell
// ("+", "-", "^", "v", "<", ">"), whose edit is asked instead.
bool IsArrowButton(const DialogControl& control) {
    char accelerator;
    const std::string label = EndsTrimmed(PlainLabel(control.text, &accelerator));
    return label.size() == 1 && !std::isalnum(static_cast<unsigned char>(label[0]));
}

// The positions of a run of radio buttons that one question asks: the
// shown and enabled ones from position on.
// The run goes on past the edits and combo boxes that stand beside its
// buttons (a custom delimiter's edit), which are asked after it.
std::vector<size_t> RadioRun(const std::vector<DialogControl>& controls, size_t position) {
    std::vector<size_t> run;
    for (size_t at = position; at < controls.size(); ++at) {
        const DialogControl& radio = controls[at];
        if (radio.kind == ControlKind::kEdit || radio.kind == ControlKind::kComboBox) continue;
        if (radio.kind != ControlKind::kRadioButton) break;
        if (OnScreen(radio) && radio.enabled) run.push_back(at);
    }
    return run;
}

bool StartsRadioRun(const std::vector<DialogControl>& controls, size_t position) {
    for (size_t at = position; at-- > 0;) {
        const ControlKind kind = controls[at].kind;
        if (kind == ControlKind::kRadioButton) return false;
        if (kind != ControlKind::kEdit && kind != ControlKind::kComboBox) return true;
    }
    return true;
}

// The label of each asked control, by position ("" for none), and which
// controls serve as labels (so that their texts are not written twice).
struct DialogLabels {
    std::vector<std::string> label;
    std::vector<bool> namesAnother;
    // A label whose control is a text the dialog writes ("Equation:" and
    // the equation's name): the position of that text, else -1.
    std::vector<int> namesText;
};

DialogLabels LabelDialog(const TDialog& dialog) {
    const std::vector<DialogControl>& controls = dialog.Controls();
    DialogLabels labels{std::vector<std::string>(controls.size()), std::vector<bool>(controls.size(), false),
                        std::vector<int>(controls.size(), -1)};
    std::vector<bool> namesInput(controls.size(), false);
    for (size_t position = 0; position < controls.size(); ++position) {
        const DialogControl& control = controls[position];
        if (!OnScreen(control) || !control.enabled) continue;
        if (!IsInput(control) && control.kind != ControlKind::kRadioButton) continue;
        size_t named = position;
        if (control.kind == ControlKind::kRadioButton) {
            // A run is named by what names its first button.
            if (!StartsRadioRun(controls, position)) continue;
            const std::vector<size_t> run = RadioRun(controls, position);
            if (run.empty()) continue;
            named = run.front();
        }
        const int label = LabelPosition(controls, named);
        if (label < 0) continue;
        labels.label[position] = LabelText(controls[static_cast<size_t>(label)].text);
        if (controls[static_cast<size_t>(label)].kind == ControlKind::kStatic)
            labels.namesAnother[static_cast<size_t>(label)] = true;
        namesInput[static_cast<size_t>(label)] = true;
    }
    // A short text ending in a colon names a control even where the one it
    // names is hidden now (two labels may share a place, one shown with
    // each choice): it is never a text of its own.
    for (size_t position = 0; position < controls.size(); ++position) {
        const DialogControl& control = controls[position];
        if (control.kind != ControlKind::kStatic || !CanLabel(control)) continue;
        const std::string text = EndsTrimmed(control.text);
        if (text.empty() || text.back() != ':') continue;
        labels.namesAnother[position] = true;
        if (namesInput[position]) continue;
        // The nearest text at its right on its row is its value.
        for (size_t i = 0; i < controls.size(); ++i) {
            const DialogControl& value = controls[i];
            if (i == position || value.kind != ControlKind::kStatic || !OnScreen(value) ||
                !RowsMeet(value.rect, control.rect) || value.rect.left < control.rect.right - 4)
                continue;
            const int best = labels.namesText[position];
            if (best < 0 || value.rect.left < controls[static_cast<size_t>(best)].rect.left)
                labels.namesText[position] = static_cast<int>(i);
        }
    }
    return labels;
}

// Writes again a visible text the dialog changes while the user answers (a
// count, a description of the choice made); a control's label is not news.
class TerminalEcho : public DialogObserver {
public:
    TerminalEcho(FILE* output, const TDialog& dialog) : output_(output) {
        const DialogLabels labels = LabelDialog(dialog);
        for (size_t i = 0; i < labels.namesAnother.size(); ++i)
            if (labels.namesAnother[i]) labelIds_.push_back(dialog.Controls()[i].id);
    }
    void ControlChanged(const TDialog&, const DialogControl& control, ControlAspect aspect) override {
        if (control.kind != ControlKind::kStatic || !OnScreen(control) || control.text.empty()) return;
        if (std::find(labelIds_.begin(), labelIds_.end(), control.id) != labelIds_.end()) return;
        if (aspect == ControlAspect::kText || aspect == ControlAspect::kVisible) WriteUtf8(output_, control.text + "\n");
    }

private:
    FILE* output_;
    std::vector<int> labelIds_;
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

// The choice the line names: its number, or the text of one choice (or the
// beginning of only one), without regard to case; -1 when none.
int ChosenItem(const std::string& line, const std::vector<std::string>& items) {
    int number;
    if (ParseChoice(line, &number)) return number >= 1 && number <= static_cast<int>(items.size()) ? number - 1 : -1;
    int found = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (SameName(EndsTrimmed(items[i]), line)) return static_cast<int>(i);
        if (items[i].size() >= line.size() && strncasecmp(items[i].c_str(), line.c_str(), line.size()) == 0)
            found = found == -1 ? static_cast<int>(i) : -2;
    }
    return found >= 0 ? found : -1;
}

// "(1 Breusch-Pagan-Godfrey, 2 Harvey, ...)": the choices a question names,
// the first two of a longer list.
std::string ChoiceSummary(const std::vector<std::string>& items) {
    const size_t shown = items.size() <= 3 ? items.size() : 2;
    std::string text = "(";
    for (size_t i = 0; i < shown; ++i) {
        if (i) text += ", ";
        text += std::to_string(i + 1) + " " + EndsTrimmed(items[i]);
    }
    if (shown < items.size()) text += ", ...";
    return text + ")";
}

std::string ChoiceList(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) list += "  " + std::to_string(i + 1) + ") " + EndsTrimmed(items[i]) + "\n";
    return list;
}

std::string Question(const std::string& label, const std::string& kind, const std::string& value) {
    std::string question = label;
    if (!kind.empty()) question += (question.empty() ? "" : " ") + kind;
    return question + " [" + value + "]: ";
}

// A number as an edit shows one: then the edit is asked as a number.
bool LooksNumeric(const std::string& text) {
    const std::string value = EndsTrimmed(text);
    if (value.empty()) return false;
    char* end = nullptr;
    std::strtod(value.c_str(), &end);
    return end && *end == 0;
}

constexpr const char* kHowToCancel = "a line beginning with . cancels the dialog";

// What a command typed whole looks like, for the commands whose bare form
// users meet first; others are named with their arguments to follow.
std::string WholeCommandExample(const std::string& typed) {
    std::string word = typed.substr(0, typed.find('('));
    const size_t dot = word.rfind('.');
    const std::string object = dot == std::string::npos ? "" : word.substr(0, dot + 1);
    const std::string keyword = UpperAscii(dot == std::string::npos ? word : word.substr(dot + 1));
    struct Example {
        const char* keyword;
        const char* whole;
    };
    static const Example examples[] = {
        {"LS", "ls y c x"},
        {"SHOW", "show x y"},
        {"HETTEST", "hettest(type=glejser) @regs"},
        {"FORECAST", "forecast(e,g) yf"},
        {"WFSAVE", "wfsave macro"},
        {"WFOPEN", "wfopen macro.csv"},
        {"LINE", "line x y"},
    };
    for (const Example& example : examples)
        if (keyword == example.keyword) return object + example.whole;
    return typed + " followed by its arguments";
}

// Counts the dialogs running one inside another.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

bool TerminalFrontend::ReadLine(std::string* line) {
    char buffer[4096];
    line->clear();
    // Lines the pager kept come first, each shown as the answer it gives
    // (a paste at the pager's prompt was not echoed).
    if (TakeTypedAheadLine(line)) {
        Write(platform::Utf8ToWindows1252IfValid(*line) + "\n");
    } else {
        // A line begun before the pager's prompt goes on at the terminal.
        line->swap(TerminalTypeAhead());
        for (;;) {
            if (!std::fgets(buffer, sizeof buffer, input_)) return !line->empty();
            *line += buffer;
            if (!line->empty() && line->back() == '\n') break;
        }
    }
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    *line = platform::Utf8ToWindows1252IfValid(*line);
    return true;
}

void TerminalFrontend::Write(const std::string& text) { WriteUtf8(output_, text); }

void TerminalFrontend::ShowErrorLogLine(const std::string& text) {
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
    PrintNotice("", WithProgramPlace(shown));
}

TerminalFrontend::Answer TerminalFrontend::Ask(const std::string& prompt, std::string* line) {
    bool read;
    {
        // Ctrl-C is the dialog's from before the question shows.
        QuestionInterruptScope interrupt(isatty(fileno(input_)) != 0);
        Write(prompt);
        const bool typedAhead = TerminalTypeAhead().find('\n') != std::string::npos;
        read = (typedAhead || interrupt.WaitForLine(input_)) && ReadLine(line);
        if (!read && questionInterrupted) {
            std::clearerr(input_);
            Write("\n");
            return Answer::kCancel;
        }
    }
    if (!read) return Answer::kEnd;
    const std::string answer = EndsTrimmed(*line);
    if (!answer.empty() && (answer[0] == '.' || answer[0] == '\x1b')) return Answer::kCancel;
    *line = answer;
    return Answer::kLine;
}

void TerminalFrontend::WriteDialogTexts(TDialog& dialog) {
    const DialogLabels labels = LabelDialog(dialog);
    const std::vector<DialogControl>& controls = dialog.Controls();
    std::vector<bool> written(controls.size(), false);
    for (size_t position = 0; position < controls.size(); ++position) {
        const int value = labels.namesText[position];
        if (value < 0 || controls[static_cast<size_t>(value)].text.empty()) continue;
        written[static_cast<size_t>(value)] = true;
    }
    for (size_t position = 0; position < controls.size(); ++position) {
        const DialogControl& control = controls[position];
        const int value = labels.namesText[position];
        if (value >= 0 && written[static_cast<size_t>(value)]) {
            Write(EndsTrimmed(PlainLabelOf(control.text)) + " " + controls[static_cast<size_t>(value)].text + "\n");
            continue;
        }
        if (control.kind == ControlKind::kStatic && OnScreen(control) && !control.text.empty() &&
            !labels.namesAnother[position] && !written[position])
            Write(WithoutMnemonics(control.text) + "\n");
        // A list the dialog draws itself is a picture of data (a preview):
        // its first rows are shown, not asked.
        if (control.kind == ControlKind::kListBox && OnScreen(control) && !control.items.empty() &&
            dialog.ItemPicture(control.id, 0)) {
            // A strip many times wider than tall (a column header) holds an
            // item a column: its items go on one line.
            if (control.rect.Height() * 10 < control.rect.Width()) {
                std::string line = " ";
                for (const std::string& item : control.items) line += " " + item;
                Write(line + "\n");
                continue;
            }
            constexpr size_t kPreviewRows = 6;
            for (size_t row = 0; row < control.items.size() && row < kPreviewRows; ++row)
                Write("  " + control.items[row] + "\n");
            if (control.items.size() > kPreviewRows)
                Write("  ... (" + std::to_string(control.items.size()) + " rows)\n");
        }
    }
}

bool TerminalFrontend::AskControls(TDialog& dialog, bool onlyLabelled) {
    TerminalEcho echo(output_, dialog);
    DialogObserverScope observing(dialog, &echo);
    // By position, rereading each record: an answer may enable, show or
    // refill the controls after it.
    for (size_t position = 0; position < dialog.Controls().size(); ++position) {
        const DialogControl& control = dialog.Controls()[position];
        if (!OnScreen(control) || !control.enabled) continue;
        const int id = control.id;
        const std::string label = LabelDialog(dialog).label[position];
        if (onlyLabelled && label.empty() && control.kind != ControlKind::kCheckBox &&
            control.kind != ControlKind::kRadioButton)
            continue;
        std::string line;
        switch (control.kind) {
            case ControlKind::kEdit: {
                const bool numeric = LooksNumeric(control.text);
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    const std::string& now = dialog.Controls()[position].text;
                    const Answer answer = Ask(Question(label, numeric ? "(number)" : "(text)", now), &line);
                    if (answer != Answer::kLine) return false;
                    if (line == "?") {
                        Write(std::string("Type ") + (numeric ? "a number" : "a text") + "; Enter keeps [" + now +
                              "]; " + kHowToCancel + ".\n");
                        continue;
                    }
                    // A field that shows a number takes one: "abc" or "4x"
                    // is asked again, never passed on for the dialog to read
                    // its leading digits (or 0) from.
                    if (numeric && !line.empty() && !LooksNumeric(line) && UpperAscii(line) != "NA") {
                        Write("\"" + line + "\" is not a number" + (label.empty() ? "" : " for " + label) + ".\n");
                        continue;
                    }
                    if (!line.empty()) dialog.TypeText(id, line);
                    break;
                }
                break;
            }
            case ControlKind::kCheckBox: {
                const std::string name = LabelText(control.text);
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    const DialogControl& now = dialog.Controls()[position];
                    const Answer answer = Ask(Question(name, "(Y/N)", now.value ? "Y" : "N"), &line);
                    if (answer != Answer::kLine) return false;
                    if (line.empty()) break;
                    if (line.size() == 1 && (UpperAscii(line[0]) == 'Y' || UpperAscii(line[0]) == 'N')) {
                        dialog.SelectValue(id, UpperAscii(line[0]) == 'Y' ? 1 : 0);
                        break;
                    }
                    if (line == "?") {
                        Write(std::string("Y checks it, N clears it; Enter keeps it; ") + kHowToCancel + ".\n");
                        continue;
                    }
                    Write("\"" + line + "\" is not Y or N.\n");
                }
                break;
            }
            case ControlKind::kRadioButton: {
                // The run of radio buttons from here is one choice, asked
                // at its first button.
                if (!StartsRadioRun(dialog.Controls(), position)) break;
                const std::vector<size_t> run = RadioRun(dialog.Controls(), position);
                std::vector<std::string> items;
                for (size_t at : run) items.push_back(LabelText(dialog.Controls()[at].text));
                if (!items.empty()) {
                    for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                        int chosen = 0;
                        for (size_t item = 0; item < run.size(); ++item)
                            if (dialog.Controls()[run[item]].value) chosen = static_cast<int>(item) + 1;
                        const Answer answer =
                            Ask(Question(label, ChoiceSummary(items), chosen ? std::to_string(chosen) : ""), &line);
                        if (answer != Answer::kLine) return false;
                        if (line.empty()) break;
                        if (line == "?") {
                            Write(ChoiceList(items));
                            continue;
                        }
                        const int item = ChosenItem(line, items);
                        if (item >= 0) {
                            dialog.SelectValue(dialog.Controls()[run[static_cast<size_t>(item)]].id, 1);
                            break;
                        }
                        Write("\"" + line + "\" is not one of the choices: a number from 1 to " +
                              std::to_string(items.size()) + ", ? lists them, " + kHowToCancel + ".\n");
                    }
                }
                break;
            }
            case ControlKind::kComboBox:
            case ControlKind::kListBox: {
                if (control.items.empty()) break;
                if (control.kind == ControlKind::kListBox && dialog.ItemPicture(id, 0)) break;
                const std::vector<std::string> items = control.items;
                for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
                    const DialogControl& now = dialog.Controls()[position];
                    const Answer answer = Ask(
                        Question(label, ChoiceSummary(items), now.value >= 0 ? std::to_string(now.value + 1) : ""),
                        &line);
                    if (answer != Answer::kLine) return false;
                    if (line.empty()) break;
                    if (line == "?") {
                        Write(ChoiceList(items));
                        continue;
                    }
                    const int item = ChosenItem(line, items);
                    if (item >= 0) {
                        dialog.SelectValue(id, item);
                        break;
                    }
                    Write("\"" + line + "\" is not one of the choices: a number from 1 to " +
                          std::to_string(items.size()) + ", ? lists them, " + kHowToCancel + ".\n");
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

int TerminalFrontend::AskButton(TDialog& dialog, const std::vector<int>& extraButtons, bool* gaveUp,
                                bool* cancelled, int finishId) {
    struct Choice {
        int id;
        std::string label;
        char accelerator;
    };
    std::vector<Choice> choices;
    int defaultId = 0;
    // Each choice has a letter of its own: a letter another button took
    // gives way to the next letter of the label.
    auto add = [&](int id, const std::string& label, char accelerator) {
        auto taken = [&](char letter) {
            for (const Choice& choice : choices)
                if (UpperAscii(choice.accelerator) == UpperAscii(letter)) return true;
            return false;
        };
        if (taken(accelerator) || !std::isalnum(static_cast<unsigned char>(accelerator))) {
            accelerator = 0;
            for (char c : label)
                if (std::isalnum(static_cast<unsigned char>(c)) && !taken(c)) {
                    accelerator = c;
                    break;
                }
        }
        choices.push_back(Choice{id, label, accelerator});
    };
    bool finishShown = false;
    for (const DialogControl& control : dialog.Controls()) {
        if (!IsButton(control) || !OnScreen(control) || IsArrowButton(control)) continue;
        char accelerator;
        std::string label = EndsTrimmed(PlainLabel(control.text, &accelerator));
        if (finishId && SameName(label, "Finish")) {
            add(finishId, label, accelerator);
            finishShown = true;
            continue;
        }
        if (!control.enabled) continue;
        add(control.id, label, accelerator);
        if (control.kind == ControlKind::kDefaultButton && !defaultId) defaultId = control.id;
    }
    if (finishId && !finishShown) add(finishId, "Finish", 'F');
    // A wizard's last page, whose Next is off, finishes with Enter.
    if (finishId && !defaultId) defaultId = finishId;
    for (int id : extraButtons) add(id, id == kIdOk ? "OK" : "Cancel", id == kIdOk ? 'O' : 'C');
    if (!defaultId && !extraButtons.empty()) defaultId = extraButtons.front();
    if (choices.empty()) return kIdCancel;
    std::string prompt;
    std::string defaultLabel;
    for (const Choice& choice : choices) {
        if (!prompt.empty()) prompt += " / ";
        if (choice.accelerator) prompt += "(" + std::string(1, UpperAscii(choice.accelerator)) + ") ";
        prompt += choice.label;
        if (choice.id == defaultId) defaultLabel = choice.label;
    }
    if (!defaultLabel.empty()) prompt += " [" + defaultLabel + "]";
    for (int attempt = 0; attempt < kAskAttempts; ++attempt) {
        std::string line;
        const Answer answer = Ask(prompt + "? ", &line);
        if (answer == Answer::kCancel) {
            if (cancelled) *cancelled = true;
            return kIdCancel;
        }
        if (answer == Answer::kEnd) break;
        if (line.empty()) {
            if (defaultId) return defaultId;
            Write("Type one of the letters in parentheses.\n");
            continue;
        }
        for (const Choice& choice : choices)
            if (SameName(line, choice.label)) return choice.id;
        if (line.size() == 1)
            for (const Choice& choice : choices)
                if (choice.accelerator && UpperAscii(line[0]) == UpperAscii(choice.accelerator)) return choice.id;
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

void TerminalFrontend::NoteDialogOfBareCommand(const TDialog& dialog) {
    // Only the dialog a command opens itself, not a question inside it or
    // one a program's command opens.
    if (dialogDepth_ != 1 || !InCommand() || IsProgramRunning() || dialog.HasControl(kMessageText)) return;
    std::string typed = EndsTrimmed(TheCommandProcessor().line.c_str());
    // A typed "name.word" line runs as DO_ before it.
    if (typed.size() > 4 && strncasecmp(typed.c_str(), "DO_ ", 4) == 0) typed = EndsTrimmed(typed.substr(4));
    if (typed.empty() || typed.find_first_of(" \t") != std::string::npos) return;
    Write(typed + " without its arguments opens its dialog (. cancels it); typed whole: " + WholeCommandExample(typed) +
          "\n");
}

int TerminalFrontend::RunDialog(TDialog& dialog) {
    DepthScope depth(dialogDepth_);
    // Each dialog's end is news, even when the last one ended the same way.
    lastStatus_.clear();
    dialog.Initialise();
    if (IsNoticeDialog(dialog)) {
        PrintNotice(dialog.TemplateName(), WithProgramPlace(dialog.NoticeText()));
        dialog.Click(kIdOk);
        if (dialog.IsEnded()) return dialog.EndCode();
    }
    NoteDialogOfBareCommand(dialog);
    Write(dialog.Caption() + "\n");
    WriteDialogTexts(dialog);
    // Five answers that the dialog does not take cancel it without a word.
    bool userCancelled = false;
    for (int round = 0; round < kAskAttempts && !dialog.IsEnded(); ++round) {
        if (!AskControls(dialog)) {
            userCancelled = true;
            dialog.PressEscape();
            break;
        }
        bool gaveUp = false;
        bool cancelled = false;
        const int button = AskButton(dialog, {}, &gaveUp, &cancelled);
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

int TerminalFrontend::RunWizard(TPropertySheet& sheet) {
    // A page the user does not move from (a refused value, answers that fit
    // nothing) is asked a few times, then the wizard is cancelled.
    int lastPage = -1;
    int roundsOnPage = 0;
    bool userCancelled = false;
    while (!sheet.IsEnded() && sheet.ActivePage()) {
        TPropertyPage& page = *sheet.ActivePage();
        const int index = sheet.ActivePageIndex();
        roundsOnPage = index == lastPage ? roundsOnPage + 1 : 0;
        lastPage = index;
        if (roundsOnPage >= kAskAttempts) break;
        WriteDialogTexts(page);
        // A wizard page's controls without a label edit what is picked in
        // its preview (a column), which a terminal does not pick.
        if (!AskControls(page, true)) {
            userCancelled = true;
            break;
        }
        if (sheet.IsEnded()) break;
        bool gaveUp = false;
        bool cancelled = false;
        // Finish is kIdOk of the sheet: it reads the pages shown and ends.
        const int button = AskButton(page, {}, &gaveUp, &cancelled, kIdOk);
        if (button == kIdOk) {
            sheet.PressButton(kIdOk);
        } else if (button == kIdCancel) {
            userCancelled = !gaveUp;
            break;
        } else {
            page.Click(button);
        }
        if (!sheet.IsEnded() && ErrorPending() && ErrorCode() != kErrorSilent) {
            vstring reason;
            TakeErrorMessage(reason);
            Write(platform::Windows1252ToUtf8(reason.c_str()) + "\n");
        }
    }
    if (!sheet.IsEnded()) sheet.PressButton(kIdCancel);
    if (userCancelled && sheet.EndCode() == kIdCancel) TheStatusBar().SetMessage("cancelled");
    return sheet.EndCode();
}

int TerminalFrontend::RunSheet(TPropertySheet& sheet) {
    DepthScope depth(dialogDepth_);
    lastStatus_.clear();
    sheet.Initialise();
    if (sheet.ActivePage()) NoteDialogOfBareCommand(*sheet.ActivePage());
    Write(sheet.Caption() + "\n");
    if (sheet.IsWizard()) return RunWizard(sheet);
    bool userCancelled = false;
    for (int round = 0; round < 5 && !sheet.IsEnded(); ++round) {
        for (int index = 0; index < sheet.PageCount(); ++index) {
            if (!sheet.SetActivePage(index)) break;
            if (round == 0) WriteDialogTexts(*sheet.Page(index));
            if (!AskControls(*sheet.Page(index))) {
                userCancelled = true;
                break;
            }
            if (sheet.IsEnded()) break;
        }
        if (sheet.IsEnded() || userCancelled) break;
        if (!sheet.ActivePage()) break;
        bool gaveUp = false;
        bool cancelled = false;
        const bool ok = AskButton(*sheet.ActivePage(), {kIdOk, kIdCancel}, &gaveUp, &cancelled) == kIdOk;
        sheet.PressButton(ok ? kIdOk : kIdCancel);
        if (!ok && !gaveUp && sheet.IsEnded()) userCancelled = true;
        if (!sheet.IsEnded() && ErrorPending() && ErrorCode() != kErrorSilent) {
            vstring reason;
            TakeErrorMessage(reason);
            Write(platform::Windows1252ToUtf8(reason.c_str()) + "\n");
        }
    }
    if (!sheet.IsEnded()) sheet.PressButton(kIdCancel);
    if (userCancelled && sheet.EndCode() == kIdCancel) TheStatusBar().SetMessage("cancelled");
    return sheet.EndCode();
}
