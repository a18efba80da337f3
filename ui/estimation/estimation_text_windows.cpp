// The state-space, likelihood and system windows, the hook through which the
// estimated objects reach their windows, and their registration.
#include "ui/estimation/estimation_text_windows.h"

#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/edited_text_access.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/state_space.h"
#include "estimation/system/system.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/window_registry.h"
#include "ui/text/text_pane.h"

namespace {

TNOBWindow* MakeMLEWindow(nobject* object, workbook* book) {
    auto* logl = dynamic_cast<MLEobject*>(object);
    if (!logl) return new TNOBWindow(object, book, 0);
    return new TMLEWindow(logl, book);
}

TNOBWindow* MakeStateSpaceWindow(nobject* object, workbook* book) {
    auto* ss = dynamic_cast<StateSpace*>(object);
    if (!ss) return new TNOBWindow(object, book, 0);
    return new TStateSpaceWindow(ss, book);
}

TNOBWindow* MakeSystemWindow(nobject* object, workbook* book) {
    auto* system = dynamic_cast<System*>(object);
    if (!system) return new TNOBWindow(object, book, 0);
    return new TSystemWindow(system, book);
}

TBaseWindow* WindowOf(nobject* object) { return TheWindowRegistry().FindObjectWindow(nullptr, object, 1); }

// The text pane of the object's open window when its text was edited.
TTextSubWindow* EditedPane(nobject* object) {
    TBaseWindow* window = WindowOf(object);
    auto* pane = window ? dynamic_cast<TTextSubWindow*>(window->Pane()) : nullptr;
    return pane && pane->Client().IsModified() ? pane : nullptr;
}

int EditedText(nobject* object, std::string* text) {
    TTextSubWindow* pane = EditedPane(object);
    if (!pane) return 0;
    // The editor ends its lines with a carriage return alone.
    const std::string& chars = pane->Client().Text();
    text->clear();
    for (size_t i = 0; i < chars.size() && chars[i] != '\0'; ++i) {
        *text += chars[i];
        if (chars[i] == '\r' && (i + 1 >= chars.size() || chars[i + 1] != '\n')) *text += '\n';
    }
    return 1;
}

void BringToTop(nobject* object) {
    if (TBaseWindow* window = WindowOf(object)) window->Activate(false);
}

void Discard(nobject* object) {
    if (TTextSubWindow* pane = EditedPane(object)) pane->Client().SetModified(false);
    if (TBaseWindow* window = WindowOf(object)) window->ShowViewCode(window->GetDefaultViewCode(), 0);
}

void Committed(nobject* object) {
    if (TTextSubWindow* pane = EditedPane(object)) pane->Client().SetModified(false);
}

// An equation estimated from its window shows the busy cursor meanwhile.
void BeginBusy() { TheBusyCursor().Push(); }
void EndBusy() { TheBusyCursor().Pop(); }

// What both windows' Estimate do after their object's own estimation.
void ShowEstimationResult(TNOBWindow& window, bool estimated) {
    window.ShowViewCode(estimated ? 1 : 0, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

// The text of a file chosen in the open dialog ("Text-ASCII (*.*)"); false
// on Cancel or when it does not read (the error left pending).
bool ChooseTextFile(TBaseWindow* owner, std::string* text) {
    const std::string path = PromptForFileName(809, true, nullptr, owner, false, 1, 0, nullptr);
    if (path.empty()) return false;
    TextObject loaded;
    if (!loaded.LoadFile(vstring(path.c_str()), true) || ErrorPending()) return false;
    *text = loaded.Text() ? loaded.Text() : "";
    return true;
}

std::string Joined(const std::string& text, const std::string& added) {
    if (text.empty() || text.back() == '\n') return text + added;
    return text + "\r\n" + added;
}

// The specification (view code 0) is shown in a text pane the user edits;
// other text views in a read-only one.
TSubWindow* MakeTextPane(TBaseWindow* window, viewObject* view) {
    auto* text = dynamic_cast<TextObject*>(view);
    if (!text) return nullptr;
    auto* pane = new TTextSubWindow(window, text, false, false);
    pane->Enable(view->GetViewCode() == 0);
    return pane;
}

void AfterAppend(TNOBWindow& window) {
    if (!ErrorPending()) window.ShowViewCode(0, 0);
    UpdateStaleWindows(0);
    if (ErrorPending()) ShowError();
}

// The text-file command of the windows: a chosen file joins the object's
// text once the window's edits are taken (`join` adds it and drops what
// the old text's results were); a refused question ends it silently.
template <class Object, class Join>
void AppendChosenFile(TNOBWindow& window, Object* object, Join join) {
    if (!object || ErrorPending()) return;
    std::string added;
    if (ChooseTextFile(&window, &added)) {
        if (!object->CommitEdits()) SetError(kErrorSilent);
        else join(added);
    }
    AfterAppend(window);
}

}  // namespace

void UpdateEstimationTextWindow(TNOBWindow& window, nobject* object) {
    window.TBaseWindow::Update();
    const int code = object ? object->GetCurrentViewCode() : 0;
    // The graph of the endogenous series is drawn from the data as they
    // were: it is made again; other panes redraw what they show.
    if (window.Pane() && code != kEndogenousGraphView) window.Pane()->Redraw();
    else window.ShowViewCode(code, 0);
}

int EstimationTextWindowWidth() {
    const CascadeInputs inputs = MeasureCascadeInputs();
    return inputs.verticalScrollWidth + 63 * inputs.tableCharWidth;
}

TMLEWindow::TMLEWindow(MLEobject* object, workbook* book)
    : TNOBWindow(object, book, EstimationTextWindowWidth()), object_(object) {}

TSubWindow* TMLEWindow::MakeViewPane(viewObject* view) {
    if (TSubWindow* pane = MakeTextPane(this, view)) return pane;
    return TNOBWindow::MakeViewPane(view);
}

void TMLEWindow::Estimate() {
    if (!object_ || ErrorPending()) return;
    // The text edited in the window is what gets estimated.
    if (!object_->CommitEdits()) return;
    object_->EstimateWithDialog();
    ShowEstimationResult(*this, object_->IsEstimated());
}

void TMLEWindow::AppendTextFile() {
    AppendChosenFile(*this, object_, [this](const std::string& added) {
        object_->SetText(Joined(object_->Text() ? object_->Text() : "", added).c_str());
        object_->ClearEstimates();
    });
}

TStateSpaceWindow::TStateSpaceWindow(StateSpace* object, workbook* book)
    : TNOBWindow(object, book, EstimationTextWindowWidth()), object_(object) {}

TSubWindow* TStateSpaceWindow::MakeViewPane(viewObject* view) {
    if (TSubWindow* pane = MakeTextPane(this, view)) return pane;
    return TNOBWindow::MakeViewPane(view);
}

void TStateSpaceWindow::Estimate() {
    if (!object_ || ErrorPending()) return;
    if (!object_->CommitEdits()) return;
    object_->EstimateWithDialog();
    ShowEstimationResult(*this, object_->IsEstimated());
}

void TStateSpaceWindow::Update() { UpdateEstimationTextWindow(*this, object_); }

void TStateSpaceWindow::AppendTextFile() {
    AppendChosenFile(*this, object_, [this](const std::string& added) {
        object_->text = Joined(object_->text, added);
        object_->ClearEstimates();
    });
}

TSystemWindow::TSystemWindow(System* object, workbook* book)
    : TNOBWindow(object, book, EstimationTextWindowWidth()), object_(object) {}

TSubWindow* TSystemWindow::MakeViewPane(viewObject* view) {
    if (TSubWindow* pane = MakeTextPane(this, view)) return pane;
    return TNOBWindow::MakeViewPane(view);
}

void TSystemWindow::Estimate() {
    if (!object_ || ErrorPending()) return;
    if (!object_->CommitEdits()) return;
    // Cancel in the sheet leaves the window as it was.
    if (!object_->EstimateWithDialog() && !ErrorPending()) return;
    ShowEstimationResult(*this, object_->IsEstimated());
}

void TSystemWindow::Update() { UpdateEstimationTextWindow(*this, object_); }

void TSystemWindow::Merge() {
    AppendChosenFile(*this, object_, [this](const std::string& added) {
        object_->SetText(Joined(object_->Text() ? object_->Text() : "", added).c_str());
        object_->ClearResults();
        object_->MarkModified();
    });
}

void RegisterEstimationTextWindows() {
    RegisterObjectWindowMaker(kTypeSystem, MakeSystemWindow);
    RegisterObjectWindowMaker(kTypeLogl, MakeMLEWindow);
    RegisterObjectWindowMaker(kTypeSspace, MakeStateSpaceWindow);
    EstimationWindowAccess access;
    access.EditedText = EditedText;
    access.BringToTop = BringToTop;
    access.Discard = Discard;
    access.Committed = Committed;
    access.BeginBusy = BeginBusy;
    access.EndBusy = EndBusy;
    RegisterEstimationWindowAccess(access);
}
