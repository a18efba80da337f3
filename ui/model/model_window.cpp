// The model window, the source edits it hands to the model, and its
// registration with the model library's hook.
#include "ui/model/model_window.h"

#include <string>
#include <utility>
#include <vector>

#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "model/model.h"
#include "model/model_window_access.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/model/model_equation_pane.h"
#include "ui/model/model_variables_pane.h"
#include "ui/text/text_pane.h"

namespace {

constexpr int kModelWindowCharacters = 66;

constexpr const char kRecompileQuestion[] =
    "The model source has been modified.  Saving the modifications will recompile the model.\n\n"
    "Save modifications and compile?";

TNOBWindow* MakeModelWindow(nobject* object, workbook* book) {
    auto* model = dynamic_cast<Model*>(object);
    if (!model) return new TNOBWindow(object, book, 0);
    return new TModelWindow(model, book);
}

TModelWindow* WindowOfModel(Model& model) { return dynamic_cast<TModelWindow*>(ObjectWindowOf(&model)); }

int CommitEditsOfModel(Model& model, bool ask) {
    TModelWindow* window = WindowOfModel(model);
    return window ? window->CommitSourceEdits(ask) : 1;
}

void ShowViewOfModel(Model& model, int viewCode) {
    if (TModelWindow* window = WindowOfModel(model)) window->ShowViewCode(viewCode, 0);
}

void OpenWindowOfObject(nobject* object) {
    if (object) ShowObjectWindow(object, nullptr, object->HasName() ? 0 : 1);
}

void SelectInWorkfileWindow(const std::string& names) {
    TWFWindow* window = CurrentWorkfileWindow();
    if (!window) return;
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = names.find_first_not_of(" \t", at)) != std::string::npos) {
        const size_t end = names.find_first_of(" \t", at);
        words.push_back(names.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    // The selection is replaced, then the list shows it.
    window->Select(words);
    if (window->Pane()) window->Pane()->Redraw();
}

// The source text's pane. Shown again while the user was typing in the pane
// it replaces (a command on the model shows its remembered view anew), it
// starts with that typing, still marked modified.
class TModelSourcePane : public TTextSubWindow {
public:
    TModelSourcePane(TBaseWindow* owner, TextObject* text, std::string typed)
        : TTextSubWindow(owner, text, false, false), typed_(std::move(typed)) {}
    int OnCreated() override {
        const int created = TTextSubWindow::OnCreated();
        if (!typed_.empty()) {
            Client().SetText(typed_);
            Client().SetModified(true);
        }
        return created;
    }

private:
    std::string typed_;
};

}  // namespace

int ModelWindowWidth(const DeviceMetrics& metrics) { return CharacterWindowWidth(kModelWindowCharacters, metrics); }

TModelWindow::TModelWindow(Model* model, workbook* book)
    : TNOBWindow(model, book, ModelWindowWidth(ScreenMetrics())), model_(model) {}

TTextSubWindow* TModelWindow::SourcePane() {
    return ShownViewCode() == kModelViewText ? dynamic_cast<TTextSubWindow*>(Pane()) : nullptr;
}

int TModelWindow::ShownViewCode() {
    viewObject* view = Pane() ? Pane()->View() : nullptr;
    return view ? view->GetViewCode() : -1;
}

int TModelWindow::CommitSourceEdits(bool ask) {
    TTextSubWindow* pane = SourcePane();
    if (!model_ || !pane || !pane->Client().IsModified()) return 1;
    if (ask && !IsProgramRunning() && model_->IsCompiled()) {
        TheFrame().BringToTop(this);
        const int answer = ShowMsgDialogFor(this, "MSG_QUESTION_YNC", kRecompileQuestion, 1, 0);
        if (answer == kIdCancel) return 0;
        if (answer == kIdNo) {
            // The text goes back to what the compiled equations say.
            pane->Client().SetModified(false);
            TNOBWindow::ShowViewCode(kModelViewText, 0);
            return 1;
        }
    }
    // The pane's text (line breaks made whole) becomes the model's source.
    pane->CommitEdits(false);
    TextObject* edited = pane->GetTextObject();
    if (ErrorPending() || !edited) return 1;
    model_->TakeEditedSource(std::string(edited->Text(), edited->Length()));
    return 1;
}

void TModelWindow::Forecast() {
    if (!model_ || ErrorPending()) return;
    if (!model_->CommitSourceEdits(true)) return;
    model_->SolveWithDialog();
    if (ErrorPending()) {
        ShowError();
        model_->MarkModified();
    }
    UpdateStaleWindows(0);
}

void TModelWindow::Merge() { SelectView(this, kModelViewInsertText); }

TSubWindow* TModelWindow::MakeViewPane(viewObject* view) {
    auto* text = dynamic_cast<TextObject*>(view);
    if (text && view->GetViewCode() == kModelViewText) {
        TTextSubWindow* source = SourcePane();
        std::string typed;
        if (source && source->Client().IsModified()) typed = source->Client().Text();
        return new TModelSourcePane(this, text, std::move(typed));
    }
    // The equations are listed one entry a line, with the entries'
    // commands.
    if (view && view->GetViewCode() == kModelViewEquations && model_) return new TModEqSpecWindow(this, model_, view);
    if (view && view->GetViewCode() == kModelViewVariables && model_) return new TModSerWindow(this, model_, view);
    return TNOBWindow::MakeViewPane(view);
}

TSubWindow* TModelWindow::ShowViewCode(int code, int keepOptions) {
    // View 13 shows nothing, so the source stays as it is.
    if (code != kModelViewInsertText && !CommitSourceEdits(true)) return Pane();
    // The equations, variables and source text chosen here are the view
    // the model comes back to (after a command on it, or reopened).
    if (code >= kModelViewEquations && code <= kModelViewText && model_) {
        if (ObjectHeader* header = model_->Header()) header->lastViewCode = static_cast<uint8_t>(code);
    }
    return TNOBWindow::ShowViewCode(code, keepOptions);
}

bool TModelWindow::CanClose() {
    if (!CommitSourceEdits(true)) return false;
    return TNOBWindow::CanClose();
}

void TModelWindow::Update() {
    TTextSubWindow* source = SourcePane();
    // Typing in the source is never thrown away by a refresh.
    const bool editing = source && source->Client().IsModified();
    if (model_ && !editing) {
        const int shown = ShownViewCode();
        TNOBWindow::ShowViewCode(shown >= 0 ? shown : model_->GetCurrentViewCode(), 0);
        // A pane that could not be made took the window with it.
        if (!IsOpenWindow(this)) return;
    }
    TNOBWindow::Update();
}

void RegisterModelWindowWithTheKit() {
    RegisterObjectWindowMaker(kTypeModel, MakeModelWindow);
    ModelWindowAccess access;
    access.CommitSourceEdits = CommitEditsOfModel;
    access.ShowViewInWindow = ShowViewOfModel;
    access.OpenObjectWindow = OpenWindowOfObject;
    access.SelectInWorkfileWindow = SelectInWorkfileWindow;
    RegisterModelWindowAccess(access);
}
