// The scripted and terminal dialog drivers and the choice of the current
// driver.
#include "ui/dialog_driver.h"

#include <strings.h>

#include "core/text/current_error.h"
#include "platform/text_encoding.h"
#include "ui/dialog.h"
#include "ui/property_sheet.h"

namespace {

ScriptedDialogDriver& DefaultDriver() {
    static ScriptedDialogDriver driver;
    return driver;
}

DialogDriver* currentDriver = nullptr;

constexpr int kMessageText = 101;

bool IsButton(const DialogControl& control) {
    return control.kind == ControlKind::kButton || control.kind == ControlKind::kDefaultButton;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void ApplyInput(TDialog& dialog, const ControlInput& input) {
    if (!dialog.HasControl(input.id)) return;
    if (input.isValue) dialog.SetControlValue(input.id, input.value);
    else dialog.TypeText(input.id, input.text);
}

void PrintNotice(const std::string&, const std::string& text) {
    std::string shown = platform::Windows1252ToUtf8(text);
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::fflush(stderr);
}

void RefuseUnscripted(const std::string& name) { SetErrorWithChars(kErrorIncompleteInBatch, name.c_str(), ""); }

}  // namespace

DialogDriver& CurrentDialogDriver() { return currentDriver ? *currentDriver : DefaultDriver(); }
void SetDialogDriver(DialogDriver* driver) { currentDriver = driver; }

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

bool ScriptedDialogDriver::NextAnswerFits(const std::string& name) const {
    return !answers_.empty() && SameName(answers_.front().templateName, name);
}

void ScriptedDialogDriver::WriteNotice(const TDialog& dialog) {
    const std::string text = dialog.NoticeText();
    (noticeSink_ ? noticeSink_ : PrintNotice)(dialog.TemplateName(), text);
}

int ScriptedDialogDriver::RunDialog(TDialog& dialog) {
    dialog.Initialise();
    ShownDialog shown;
    shown.templateName = dialog.TemplateName();
    shown.caption = dialog.Caption();
    shown.pages.push_back(ShownDialog::Page{-1, dialog.Controls()});
    transcript_.push_back(shown);
    size_t entry = transcript_.size() - 1;

    while (!dialog.IsEnded()) {
        if (NextAnswerFits(dialog.TemplateName())) {
            ScriptedAnswer answer = answers_.front();
            answers_.pop_front();
            transcript_[entry].scripted = true;
            for (const ControlInput& input : answer.inputs) ApplyInput(dialog, input);
            dialog.Click(answer.button);
            continue;
        }
        if (IsNoticeDialog(dialog)) {
            WriteNotice(dialog);
            dialog.Click(kIdOk);
            if (dialog.IsEnded()) break;
        }
        RefuseUnscripted(dialog.TemplateName());
        dialog.EndDialog(kIdCancel);
    }
    transcript_[entry].endCode = dialog.EndCode();
    return dialog.EndCode();
}

int ScriptedDialogDriver::RunSheet(TPropertySheet& sheet) {
    sheet.Initialise();
    ShownDialog shown;
    shown.templateName = sheet.Caption();
    shown.caption = sheet.Caption();
    auto recordPage = [&](int index) {
        for (const ShownDialog::Page& page : shown.pages)
            if (page.index == index) return;
        shown.pages.push_back(ShownDialog::Page{index, sheet.Page(index)->Controls()});
    };
    if (sheet.ActivePageIndex() >= 0) recordPage(sheet.ActivePageIndex());

    while (!sheet.IsEnded()) {
        if (!NextAnswerFits(sheet.Caption())) {
            RefuseUnscripted(sheet.Caption());
            sheet.PressButton(kIdCancel);
            break;
        }
        ScriptedAnswer answer = answers_.front();
        answers_.pop_front();
        shown.scripted = true;
        for (const ControlInput& input : answer.inputs) {
            int index = input.page >= 0 ? input.page : sheet.ActivePageIndex();
            if (index < 0 || index >= sheet.PageCount()) continue;
            if (index != sheet.ActivePageIndex() && !sheet.SetActivePage(index)) continue;
            recordPage(index);
            ApplyInput(*sheet.Page(index), input);
        }
        if (answer.button == kIdOk || answer.button == kIdCancel) sheet.PressButton(answer.button);
        else if (sheet.ActivePage()) sheet.ActivePage()->Click(answer.button);
    }
    shown.endCode = sheet.EndCode();
    transcript_.push_back(shown);
    return sheet.EndCode();
}

// --- terminal ------------------------------------------------------------------------

bool TerminalDialogDriver::ReadLine(std::string* line) {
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

void TerminalDialogDriver::Write(const std::string& text) {
    std::string shown = platform::Windows1252ToUtf8(text);
    std::fputs(shown.c_str(), output_);
    std::fflush(output_);
}

namespace {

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

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

void TerminalDialogDriver::AskEdits(TDialog& dialog) {
    for (DialogControl& control : dialog.Controls()) {
        if (control.kind != ControlKind::kEdit || !control.visible || !control.enabled) continue;
        Write("[" + control.text + "]: ");
        std::string line;
        if (!ReadLine(&line)) return;
        if (!line.empty()) dialog.TypeText(control.id, line);
    }
}

int TerminalDialogDriver::AskButton(TDialog& dialog, const std::vector<int>& extraButtons) {
    struct Choice {
        int id;
        std::string label;
        char accelerator;
    };
    std::vector<Choice> choices;
    for (const DialogControl& control : dialog.Controls()) {
        if (!IsButton(control) || !control.visible || !control.enabled) continue;
        char accelerator;
        std::string label = PlainLabel(control.text, &accelerator);
        choices.push_back(Choice{control.id, label, accelerator});
    }
    for (int id : extraButtons) choices.push_back(Choice{id, id == kIdOk ? "OK" : "Cancel", id == kIdOk ? 'O' : 'C'});
    if (choices.empty()) return kIdCancel;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string prompt;
        for (const Choice& choice : choices) {
            if (!prompt.empty()) prompt += " / ";
            prompt += "(" + std::string(1, Upper(choice.accelerator)) + ") " + choice.label;
        }
        Write(prompt + "? ");
        std::string line;
        if (!ReadLine(&line)) break;
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (line.empty()) continue;
        for (const Choice& choice : choices)
            if (SameName(line, choice.label)) return choice.id;
        if (line.size() == 1)
            for (const Choice& choice : choices)
                if (Upper(line[0]) == Upper(choice.accelerator)) return choice.id;
    }
    // End of input, or no answer that fits: cancel when the dialog can.
    for (const Choice& choice : choices)
        if (choice.id == kIdCancel) return kIdCancel;
    for (const Choice& choice : choices)
        if (choice.id == kIdNo) return kIdNo;
    return choices.back().id;
}

int TerminalDialogDriver::RunDialog(TDialog& dialog) {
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
    for (int round = 0; round < 5 && !dialog.IsEnded(); ++round) {
        AskEdits(dialog);
        dialog.Click(AskButton(dialog, {}));
    }
    if (!dialog.IsEnded()) dialog.EndDialog(kIdCancel);
    return dialog.EndCode();
}

int TerminalDialogDriver::RunSheet(TPropertySheet& sheet) {
    sheet.Initialise();
    Write(sheet.Caption() + "\n");
    for (int round = 0; round < 5 && !sheet.IsEnded(); ++round) {
        for (int index = 0; index < sheet.PageCount(); ++index) {
            if (!sheet.SetActivePage(index)) break;
            AskEdits(*sheet.Page(index));
        }
        if (!sheet.ActivePage()) break;
        sheet.PressButton(AskButton(*sheet.ActivePage(), {kIdOk, kIdCancel}) == kIdOk ? kIdOk : kIdCancel);
    }
    if (!sheet.IsEnded()) sheet.PressButton(kIdCancel);
    return sheet.EndCode();
}
