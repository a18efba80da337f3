// The text pane: showing a text object, committing edits back into it, the
// encrypted-program placeholder and printing.
#include "ui/text/text_pane.h"

#include <string>

#include "command/program/program.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/print/print_views.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

Program* AsProgram(TextObject* text) { return dynamic_cast<Program*>(text); }

// The view the pane shows its window with: the object itself, or for a
// program stored encrypted a text of the placeholder, so that nothing shows
// the program's lines.
TextObject* ViewFor(TextObject* text) {
    Program* program = AsProgram(text);
    if (!program || !program->Encrypted()) return text;
    auto* placeholder = new TextObject;
    placeholder->SetText(kEncryptedPlaceholder);
    return placeholder;
}

}  // namespace

TTextSubWindow::TTextSubWindow(TBaseWindow* owner, TextObject* text, bool commandLineMode, bool colouring,
                               const DeviceMetrics& metrics)
    : TSubWindow(owner, ViewFor(text)),
      text_(text),
      client_(std::make_unique<TEditClient>(this, commandLineMode, colouring, metrics)) {
    if (View() != text_) TakeViewOwnership();
}

TTextSubWindow::~TTextSubWindow() {
    if (ownsText_ && text_ && View() != text_) delete text_;
}

int TTextSubWindow::OnCreated() {
    const UiRect rect = Rect();
    client_->SetVisibleHeight(rect.Height() - 1);
    ShowText();
    return 1;
}

void TTextSubWindow::ShowText() {
    if (Program* program = AsProgram(text_); program && program->Encrypted()) encrypted_ = true;
    // Text made as tabular output keeps its columns in a fixed-pitch face.
    if (text_ && text_->DisplayFlagA() != 0) client_->SetFixedPitchFont();
    if (encrypted_) {
        client_->SetText(kEncryptedPlaceholder);
    } else if (text_ && text_->Length() > 1) {
        client_->SetText(std::string(text_->Text(), text_->Length()));
    }
    client_->SetModified(false);
}

int TTextSubWindow::RequestContentHeight() {
    requestedHeight_ = client_->ContentHeight();
    return requestedHeight_ + 2;
}

void TTextSubWindow::SetPaneText(const std::string& text) { client_->SetText(encrypted_ ? kEncryptedPlaceholder : text); }

void TTextSubWindow::InsertText(const TextObject& text) {
    if (ErrorPending()) return;
    client_->ReplaceSelection(std::string(text.Text(), text.Length()));
}

void TTextSubWindow::AppendLine(const std::string& text) {
    TEditClient& client = *client_;
    client.SetCaret(client.Length());
    if (client.Length() > 1 && static_cast<unsigned char>(client.Text().back()) >= 32) client.ReplaceSelection("\r\n");
    client.ReplaceSelection(text + "\r\n");
}

void TTextSubWindow::CommitEdits(bool force) {
    if (encrypted_) {
        client_->SetText(kEncryptedPlaceholder);
        client_->SetModified(false);
        return;
    }
    if ((!client_->IsModified() && !force) || !text_) return;
    if (ErrorPending()) return;
    const std::string& chars = client_->Text();
    std::string copied;
    copied.reserve(chars.size() + chars.size() / 8 + 5);
    for (size_t i = 0; i < chars.size() && chars[i] != '\0'; ++i) {
        copied += chars[i];
        if (chars[i] == '\r' && (i + 1 >= chars.size() || chars[i + 1] != '\n')) copied += '\n';
    }
    // Trailing blanks and control characters go, the first character stays.
    size_t kept = copied.size();
    while (kept > 1 && static_cast<unsigned char>(copied[kept - 1]) <= 32) --kept;
    copied.resize(kept);
    copied += "\r\n\r\n";
    text_->SetText(copied.c_str());
    if (ErrorPending()) return;
    text_->MarkModified();
    client_->SetModified(false);
    if (Owner()) Owner()->MarkUpdated();
}

void TTextSubWindow::MarkEncrypted() {
    if (encrypted_) return;
    CommitEdits(false);
    encrypted_ = true;
    if (Program* program = AsProgram(text_); program && !program->Encrypted()) program->MarkEncrypted();
    client_->SetText(kEncryptedPlaceholder);
    client_->SetModified(false);
}

void TTextSubWindow::Print() {
    // The print dialog first; then the text goes where PRINT sends it.
    if (text_) {
        CommitEdits(false);
        PrintViewAsked(Owner(), text_, text_, "PRINTOPT_TEXT", false, false);
        return;
    }
    TextObject temporary;
    text_ = &temporary;
    CommitEdits(true);
    text_ = nullptr;
    PrintViewAsked(Owner(), &temporary, &temporary, "PRINTOPT_TEXT", false, false);
}

void TTextSubWindow::OnDestroying() {
    if (!text_) return;
    if (ownsText_) return;
    CommitEdits(false);
}

int TTextSubWindow::SetZoom(double factor) {
    if (factor < 0.1) return 0;
    TSubWindow::SetZoom(factor);
    client_->ApplyFont(factor);
    return 1;
}

void TTextSubWindow::MoveTo(int x, int y, int width, int height) {
    TSubWindow::MoveTo(x, y, width, height);
    client_->SetVisibleHeight(height - 1);
}

void TTextSubWindow::RunCommandLine(TEditClient&, const std::string& line) {
    if (auto* window = dynamic_cast<TTextEditWindow*>(Owner())) window->OnCommandLine(line);
}

void TTextSubWindow::TextTyped(TEditClient&) {
    if (workbook* book = GetCurrentWorkbook()) book->changed = 1;
}

void TTextSubWindow::ClientFocused(TEditClient&) {
    if (Owner()) TheFrame().focusWindow = Owner();
}
