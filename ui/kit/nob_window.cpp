// The named-object window, opening object windows, and the untitled-object
// and naming dialogs.
#include "ui/kit/nob_window.h"

#include <map>
#include <string>

#include "command/command_processor.h"
#include "core/objects/class_info.h"
#include "core/numbers/number_text.h"
#include "core/objects/nobject.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "database/database_registry.h"
#include "database/store_fetch.h"
#include "matrix/objects/scalar.h"
#include "statlayers/ob_view_graph.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// An object that is itself a view (a specification held as text, such as
// a system) shows itself; any other makes the view of the code through
// its class.
viewObject* DefaultOpenView(nobject* object, int code, bool) {
    if (auto* view = dynamic_cast<viewObject*>(object); view && view->IsViewObject()) return view;
    return object ? object->OpenView(code, 1) : nullptr;
}

// The Store of a window: the object goes where the store dialog says, the
// default database of the settings proposed, with the storage precision
// of the settings and the settings' group mode for this one store; a
// taken name is merged into where it can be. An untitled object that is
// still untitled afterwards (the dialog said No, or the page refused the
// stored name) is error 999, so that the untitled question stays open.
void DefaultStoreInDatabase(nobject* object) {
    if (!object || ErrorPending()) return;
    const bool untitled = !object->HasName();
    GroupStoreFetchMode() = DefaultGroupStoreFetchMode();
    GroupModeExplicit() = false;
    {
        DatabaseSession session;
        const int flags =
            GetProgramSettings().Option(kKeyDBStorageOptions) & (kStoreSinglePrecision | kStoreCompressed);
        StoreInDatabase(object, std::string(), kClashMerge, flags);
    }
    GroupStoreFetchMode() = DefaultGroupStoreFetchMode();
    GroupModeExplicit() = false;
    PurgeTemporaryRegistryEntries();
    if (untitled && !object->HasName() && !ErrorPending()) SetError(kErrorSilent);
}

// Constant-initialised (function addresses only), so the defaults hold
// before any code of the program runs.
NobWindowObjectAccess objectAccess{DefaultOpenView, DefaultStoreInDatabase};

viewObject* OpenViewOf(nobject* object, int code, bool keepOptions) {
    return (objectAccess.OpenView ? objectAccess.OpenView : DefaultOpenView)(object, code, keepOptions);
}

void StoreObject(nobject* object) {
    (objectAccess.StoreInDatabase ? objectAccess.StoreInDatabase : DefaultStoreInDatabase)(object);
}

// A workfile, one of its pages or a database shown in an object window (the
// workfile statistics view) belongs to the list of open workfiles or
// databases, never to the window: nameless or not, the window only lets go
// of it, and the workfile's own close closes the window first.
bool OwnedElsewhere(const nobject* object) {
    const int code = object ? object->GetTypeCode() : -1;
    return code == kTypeWorkfile || code == kTypeDatabase;
}

// Whether the object goes without the untitled-object question: unnamed
// series made from an expression will, and no object does yet.
bool ClosesSilently(nobject*) { return false; }

// Whether closing the window asks nothing about its object: it closes
// silently, or the window deletes nothing of it.
bool ClosesWithoutQuestion(nobject* object) { return ClosesSilently(object) || OwnedElsewhere(object); }

void DeleteViewUnlessObject(viewObject* view, nobject* object) {
    if (view && static_cast<nobject*>(view) != object) delete view;
}

void SetObjectWindow(nobject* object, TBaseWindow* window) {
    if (object && object->Header()) object->Header()->window = window;
}

std::string Capitalised(const std::string& word) {
    std::string text = word;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
    return text;
}

}  // namespace

void SetNobWindowObjectAccess(const NobWindowObjectAccess& access) { objectAccess = access; }
const NobWindowObjectAccess& CurrentNobWindowObjectAccess() { return objectAccess; }

ObjectClassWindowSettings& ClassWindowSettings(int typeCode) {
    static std::map<int, ObjectClassWindowSettings> settings;
    return settings[typeCode];
}

int CharacterWindowWidth(int characters, const DeviceMetrics& metrics) {
    const FontTextMetrics font = metrics.MeasureFont(metrics.MakeFont(FontDescription{}));
    return characters * font.averageCharWidth + metrics.Metric(SystemMetric::kVerticalScrollWidth);
}

const char* ObjectTypeWord(int typeCode) {
    static const char* const kWords[] = {
        "OBJECT", "SAMPLE", "FORMULA", "EQUATION", "GRAPH", "TABLE", "TEXT", "PROGRAM", "MODEL", "SYSTEM",
        "VAR", "STRING", "POOL", "SSPACE", "LOGL", "ALPHA", "VALMAP", "FACTOR", "SPOOL", "", "", "", "", "",
        "", "", "", "", "", "", "", "", "DATABASE", "WORKFILE", "STRINGARRAY", "SCALAR", "MATRIX", "COEFLIST",
        "GROUP", "MATVECLIST", "SYM", "MATRIX", "VECTOR", "COEF", "SERIES"};
    if (typeCode < 0 || typeCode >= static_cast<int>(sizeof kWords / sizeof kWords[0])) return "";
    return kWords[typeCode];
}

namespace {

std::map<int, ObjectWindowMaker>& WindowMakers() {
    static std::map<int, ObjectWindowMaker> makers;
    return makers;
}

}  // namespace

void RegisterObjectWindowMaker(int typeCode, ObjectWindowMaker maker) {
    if (maker) WindowMakers()[typeCode] = maker;
    else WindowMakers().erase(typeCode);
}

ObjectWindowMaker ObjectWindowMakerFor(int typeCode) {
    auto found = WindowMakers().find(typeCode);
    return found == WindowMakers().end() ? nullptr : found->second;
}

TNOBWindow* MakeObjectWindow(nobject* object, workbook* book) {
    if (object) {
        auto found = WindowMakers().find(object->GetTypeCode());
        if (found != WindowMakers().end()) return found->second(object, book);
    }
    return new TNOBWindow(object, book, 0);
}

TBaseWindow* ObjectWindowOf(nobject* object) {
    return (object && object->Header()) ? object->Header()->window : nullptr;
}

// --- TNOBWindow ------------------------------------------------------------------

namespace {

// A window given no bar of its own shows its kind's, from the class
// descriptor (none before start-up made the descriptors).
ButtonBar* KindBarOf(const nobject* object, ButtonBar* bar) {
    if (bar || !object) return bar;
    const ObjectClassInfo* info = object->GetClassInfo();
    return info ? info->buttonBar : nullptr;
}

}  // namespace

TNOBWindow::TNOBWindow(nobject* object, workbook* book, int width, ButtonBar* bar)
    : TBaseWindow(nullptr, object ? ObjectTypeWord(object->GetTypeCode()) : "", object ? object->GetNameChars() : "",
                  KindBarOf(object, bar), width),
      object_(object) {
    SetKind(kWindowObject);
    if (object_) object_->AddRef();
    SetWorkfile(book, ActivePageOf(book));
}

TNOBWindow::~TNOBWindow() {
    MarkUpdated();
    if (!object_) return;
    nobject* object = object_;
    object_ = nullptr;
    if (ObjectWindowOf(object) == this) SetObjectWindow(object, nullptr);
    if (OwnedElsewhere(object)) {
        object->DropReference();
        return;
    }
    if (!object->HasName() && !(object->GetStateByte() & 1)) object->DropReference();
    if (object->HasName()) {
        object->Release();
        return;
    }
    // An unnamed object that goes with its window (the series of an
    // expression) leaves its sources' lists of dependents through its page,
    // which is current meanwhile even when its workfile is closing.
    CurrentPageScope current(Page() ? Page() : GetCurrentWorkfile());
    object->Dispose();
}

void TNOBWindow::GiveBackObject() {
    if (!object_) return;
    // The untitled slot of the object's class is found through the object:
    // it is let go of while the window still knows it.
    if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    nobject* object = object_;
    object_ = nullptr;
    if (ObjectWindowOf(object) == this) SetObjectWindow(object, nullptr);
    // Only the reference the window took goes; the object stays.
    object->DropReference();
}

void TNOBWindow::UpdateCaption() {
    std::string name;
    if (IsUntitled()) {
        name = "UNTITLED";
    } else {
        name = object_->GetNameChars();
        if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
    }
    std::string caption = Capitalised(GetTypeWord()) + ": " + name;
    if (Workbook()) {
        caption += "   Workfile: ";
        caption += Workbook()->GetWorkfileName();
        const char* page = Page() ? Page()->GetNameChars() : "";
        if (*page) caption += std::string("::") + page + "\\";
    }
    SetCaptionText(caption);
}

std::string TNOBWindow::GetTitle() { return IsUntitled() ? "Untitled" : object_->GetNameChars(); }

int TNOBWindow::Save() {
    TBaseWindow* active = ActiveWorkfileWindow();
    return (active && active != this) ? active->Save() : 0;
}

int TNOBWindow::SaveAs() {
    TBaseWindow* active = ActiveWorkfileWindow();
    return (active && active != this) ? active->SaveAs() : 0;
}

void TNOBWindow::Store() {
    if (object_) StoreObject(object_);
}

bool TNOBWindow::IsUntitled() { return !object_ || !object_->HasName(); }

// The untitled-window settings come from the object's class descriptor,
// which points into the settings object; kinds without a descriptor of
// their own keep theirs by type code.
namespace {

const ObjectClassInfo* DescriptorOf(const nobject* object) { return object ? object->GetClassInfo() : nullptr; }

}  // namespace

bool TNOBWindow::AsksAboutUntitled() {
    if (!object_) return true;
    const ObjectClassInfo* info = DescriptorOf(object_);
    if (info && info->askBeforeDeletingUntitled) return *info->askBeforeDeletingUntitled != 0;
    return ClassWindowSettings(object_->GetTypeCode()).askBeforeDeletingUntitled != 0;
}

bool TNOBWindow::KeepsOneUntitled() {
    if (!object_) return true;
    const ObjectClassInfo* info = DescriptorOf(object_);
    if (info && info->keepOneUntitledWindow) return *info->keepOneUntitledWindow != 0;
    return ClassWindowSettings(object_->GetTypeCode()).keepOneUntitledWindow != 0;
}

void TNOBWindow::SetUntitledWindow(TBaseWindow* window) {
    if (!object_) return;
    const ObjectClassInfo* info = DescriptorOf(object_);
    if (info && info->untitledWindowSlot) *info->untitledWindowSlot = window;
    else ClassWindowSettings(object_->GetTypeCode()).untitledWindow = window;
}

TBaseWindow* TNOBWindow::GetUntitledWindow() {
    if (!object_) return nullptr;
    const ObjectClassInfo* info = DescriptorOf(object_);
    if (info && info->untitledWindowSlot) return static_cast<TBaseWindow*>(*info->untitledWindowSlot);
    return ClassWindowSettings(object_->GetTypeCode()).untitledWindow;
}

bool TNOBWindow::IsModified() {
    TBaseWindow* active = ActiveWorkfileWindow();
    return active && active != this && active->IsModified();
}

int TNOBWindow::GetDefaultViewCode() { return (object_ && object_->Header()) ? object_->Header()->lastViewCode : 0; }

void TNOBWindow::Rename() { RenameObject(object_); }

void TNOBWindow::DeleteObject() {
    if (!object_ || !object_->HasName()) return;
    vstring line("DELETE ");
    line.AppendChars(object_->GetNameChars());
    ExecuteCommandLine(line);
}

void TNOBWindow::Freeze() {
    viewObject* view = pane_ ? pane_->View() : nullptr;
    if (!view) return;
    viewObject* frozen = view->MakeFrozenCopy();
    if (!frozen && !ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "Freezing this view", nullptr);
    if (ErrorPending()) {
        delete frozen;
        ShowError();
        return;
    }
    // The copy is the new window's own: it goes with it unless named.
    if (!ShowObjectWindow(frozen, frozen, 1)) ShowError();
}

TSubWindow* TNOBWindow::ShowViewCode(int code, int keepOptions) {
    if (Pane() && !PaneCanClose(Pane())) return Pane();
    if (!object_) return nullptr;
    viewObject* view = OpenViewOf(object_, code, keepOptions != 0);
    return ShowView(view, -1);
}

bool TNOBWindow::NeedsUpdate() {
    if (!object_) return false;
    object_->BringUpToDate();
    if (IsNewerStamp(object_->GetModificationStamp(), UpdateStamp())) return true;
    return Pane() && Pane()->IsStale();
}

void TNOBWindow::Update() {
    if (Pane()) Pane()->Redraw();
    TBaseWindow::Update();
}

bool TNOBWindow::RefreshShownGraphView() {
    auto* view = Pane() ? dynamic_cast<ObViewGraph*>(Pane()->View()) : nullptr;
    if (!view || !object_ || view->GetSourceObject() != object_) return false;
    if (!view->Refresh()) {
        ClearError();
        return false;
    }
    Pane()->Redraw();
    return true;
}

bool TNOBWindow::IsLive() { return TBaseWindow::IsLive() && object_; }

std::string TNOBWindow::GetTypeWord() {
    const char* word = object_ ? ObjectTypeWord(object_->GetTypeCode()) : "";
    return *word ? word : "File";
}

int TNOBWindow::GetViewMenuIndex() { return object_ ? object_->GetViewMenuIndex() : 0; }

int TNOBWindow::GetProcMenuIndex() { return object_ ? object_->GetProcMenuIndex() : 0; }

bool TNOBWindow::ShownObjectClosesSilently() { return ClosesWithoutQuestion(object_); }

bool TNOBWindow::AsksBeforeDeletingUntitled() {
    return IsUntitled() && AsksAboutUntitled() && !ClosesWithoutQuestion(object_);
}

bool TNOBWindow::AskAboutUntitled(const char* templateName, int* answerOut) {
    if (!Pane()) return true;
    FocusState focus;
    TheFrame().BringToTop(this);
    int answer = RunModalDialog(new UntitledObDialog(TheFrame().commandWindow, object_, templateName), 1);
    if (answerOut) *answerOut = answer;
    bool yes = answer == kIdYes || answer == kIdYesToAll;
    if (yes) {
        if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
        SetObjectWindow(object_, nullptr);
    }
    focus.Restore();
    return yes;
}

bool TNOBWindow::AskSaveChanges() { return AskAboutUntitled("OBJ_DEL_UNTITLED", nullptr); }

bool TNOBWindow::CanClose() {
    if (Pane() && !PaneCanClose(Pane())) return false;
    if (!ClosesWithoutQuestion(object_) && !IsProgramRunning() && IsUntitled() && AsksAboutUntitled()) {
        if (!AskSaveChanges()) return false;
    } else if (GetUntitledWindow() == this) {
        SetUntitledWindow(nullptr);
    }
    SetObjectWindow(object_, nullptr);
    return true;
}

bool TNOBWindow::CanReplace() {
    if (!IsProgramRunning() && IsUntitled() && AsksAboutUntitled() && !ClosesWithoutQuestion(object_)) {
        if (!AskSaveChanges()) return false;
        if (object_ && !object_->HasName()) {
            SetObjectWindow(object_, nullptr);
            return true;
        }
        return false;
    }
    return CanClose();
}

bool TNOBWindow::CanReplaceWith(TBaseWindow* newer) {
    auto* oldGroup = dynamic_cast<series_list*>(object_);
    auto* newGroup = newer ? dynamic_cast<series_list*>(newer->GetObject()) : nullptr;
    if (oldGroup && newGroup && oldGroup != newGroup && !oldGroup->HasName() && !newGroup->HasName() &&
        oldGroup->GetMemberListText(true, false) == newGroup->GetMemberListText(true, false)) {
        if (GetUntitledWindow() == this) SetUntitledWindow(nullptr);
        SetObjectWindow(object_, nullptr);
        return true;
    }
    return CanReplace();
}

// Used by the registry when several windows close together.
int AskAboutUntitledObject(TBaseWindow* window, const char* templateName) {
    auto* objectWindow = dynamic_cast<TNOBWindow*>(window);
    if (!objectWindow) return kIdYes;
    int answer = kIdYes;
    objectWindow->AskAboutUntitled(templateName, &answer);
    return answer;
}

// --- opening windows ---------------------------------------------------------------

namespace {

// A scalar has no views of its own: what its window shows is its value, the
// line its status message reads ("Scalar N = 3"), handed to the front end
// as the output of the command that showed it.
TBaseWindow* ShowScalarValue(Scalar* scalar) {
    std::string line = "Scalar ";
    line += scalar->GetNameChars();
    line += " = ";
    line += FormatNumberText(scalar->GetValue(), 0.0, 0);
    auto* text = new TextObject();
    text->SetText(line.c_str());
    if (ErrorPending()) {
        delete text;
        return nullptr;
    }
    // The front end takes the text.
    if (!CurrentFrontend().ShowCommandOutput(*scalar, text)) return nullptr;
    return TheWindowRegistry().FindObjectWindow(GetCurrentWorkbook(), scalar, kWindowObject);
}

}  // namespace

TBaseWindow* ShowObjectWindow(nobject* object, viewObject* view, int option) {
    if (!object) return nullptr;
    if (!view && object->GetTypeCode() == kTypeScalar && !ErrorPending()) {
        TBaseWindow* window = ShowScalarValue(static_cast<Scalar*>(object));
        // Without a window the object is let go as when no view opens.
        if (!window) object->Release();
        return window;
    }
    ShellFrame& frame = TheFrame();
    TBaseWindow* window = TheWindowRegistry().FindObjectWindow(GetCurrentWorkbook(), object, kWindowObject);
    bool keepFocus = SettingKeepFocusInCommandWindow() && frame.focusWindow && frame.focusWindow == frame.commandWindow;

    if (!view) {
        if (window && window->Pane() && !PaneCanClose(window->Pane())) return window;
        int code = object->Header() ? object->Header()->lastViewCode : 0;
        if (code > 0 && object->ViewTakesArguments(code)) {
            // A view made from what was typed with it (a Wald test's
            // restrictions) cannot be made again from its code alone, and
            // must not ask for them anew: after a procedure the window keeps
            // showing it, and the procedure's own result stands; an object
            // without a window opens on its default view.
            if (window && window->Pane()) {
                frame.BringToTop(window);
                return window;
            }
            code = 0;
        }
        view = OpenViewOf(object, code, false);
        // Shown by the user, a class whose views leave their error pending
        // (an equation's results before it is estimated) has it completed
        // as every view is: the error is reported and the object's default
        // view stands in its place, so that the window opens. A program
        // keeps the error, to report it at its line.
        // A user break is reported and opens nothing in its place.
        const bool userBreak = ErrorCode() == kErrorUserBreak;
        if (!view && ErrorPending() && code > 0 && !IsProgramRunning())
            view = object->FinishView(code, nullptr, nullptr, true);
        if (!view && !ErrorPending() && code > 0 && !userBreak) view = OpenViewOf(object, 0, false);
        // An object whose views are not built yet says so; no window opens.
        if (!view && !ErrorPending() && !userBreak) {
            const std::string what = "(the view of a " + std::string(ObjectTypeWord(object->GetTypeCode())) + ")";
            SetErrorWithChars(kErrorNotAvailableYet, "Showing this object", what.c_str());
        }
        if (ErrorPending() || !view) {
            DeleteViewUnlessObject(view, object);
            object->Release();
            return nullptr;
        }
    }
    if (window) {
        frame.BringToTop(window);
        window->ShowView(view, keepFocus ? 1 : 0);
        return window;
    }
    TBaseWindow* opened = OpenObjectWindow(MakeObjectWindow(object, GetCurrentWorkbook()), view, option != 0);
    if (!opened) {
        DeleteViewUnlessObject(view, object);
        return nullptr;
    }
    if (keepFocus) frame.FocusCommandWindow();
    SetObjectWindow(object, opened);
    return opened;
}

TBaseWindow* FindOrOpenObjectWindow(nobject* object, workbook* book, bool bringUp) {
    TBaseWindow* window = TheWindowRegistry().FindObjectWindow(book, object, kWindowObject);
    if (!bringUp) return window;
    if (window) {
        TheFrame().BringToTop(window);
        return window;
    }
    return ShowObjectWindow(object, nullptr, 1);
}

void UpdateObjectWindow(nobject* object) {
    TBaseWindow* window = TheWindowRegistry().FindObjectWindow(GetCurrentWorkbook(), object, kWindowObject);
    if (window) window->Update();
}

// --- the untitled-object question -------------------------------------------------------

UntitledObDialog::UntitledObDialog(TBaseWindow* owner, nobject* object, const char* templateName)
    : TDialog(owner, templateName), object_(object) {}

int UntitledObDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    if (HasControl(102)) {
        std::string word = object_ ? ObjectTypeWord(object_->GetTypeCode()) : "";
        SetControlText(102, "Delete Untitled " + word + "?");
        SetControlFont(102, SettingMessageFont());
    }
    return 1;
}

bool UntitledObDialog::OnCommand(int id) {
    switch (id) {
        case kIdYes:
        case kIdYesToAll:
        case kIdNo:
            EndDialog(id);
            return true;
        case 103:
            RenameObject(object_);
            if (object_ && object_->HasName()) EndDialog(kIdYes);
            else TheFrame().BringToTop(Owner());
            return true;
        case 104:
            if (object_) StoreObject(object_);
            if (ErrorPending()) ShowError();
            else EndDialog(kIdYes);
            return true;
        default:
            return TDialog::OnCommand(id);
    }
}

// --- naming ----------------------------------------------------------------------------

namespace {

// The name field (24 characters and the NUL) and the display-name field (79
// and the NUL) of the shared edit buffer.
constexpr int kNameOffset = 0;
constexpr int kNameField = 25;
constexpr int kDisplayNameOffset = 25;
constexpr int kDisplayNameField = 80;

}  // namespace

NameDialog::NameDialog(vstring& name, vstring& displayName)
    : TDialog(nullptr, "OBJ_NAME"), name_(name), displayName_(displayName) {}

int NameDialog::OnInitDialog() {
    vstring shown(name_);
    shown.ApplyCaseSetting();
    StoreInSharedEditBuffer(kNameOffset, kNameField, shown.c_str());
    StoreInSharedEditBuffer(kDisplayNameOffset, kDisplayNameField, displayName_.c_str());
    return TDialog::OnInitDialog();
}

bool NameDialog::DoDataExchange(bool save) {
    char* buffer = SharedEditBuffer();
    ExchangeEditText(*this, save, 996, buffer + kNameOffset, kNameField);
    ExchangeEditText(*this, save, 997, buffer + kDisplayNameOffset, kDisplayNameField);
    return true;
}

NameDialog::~NameDialog() {
    if (!IsInitialised()) return;
    const char* buffer = SharedEditBuffer();
    name_.AssignFromChars(buffer + kNameOffset);
    name_.MakeUpperAll();
    name_.Trim();
    displayName_.AssignFromChars(buffer + kDisplayNameOffset);
}

void RenameObject(nobject* object) {
    if (!object) return;
    int displayFlags = object->GetFlagByte(4);
    if (displayFlags & 2) {
        std::string subject = object->GetNameChars();
        if (displayFlags & 64) subject += " is in use by another object and";
        SetErrorWithChars(kErrorProtected, subject.c_str(), "");
        return;
    }
    // An untitled object is offered the name UNTITLED. Objects keep no
    // display name yet: the field opens empty and what is typed there is
    // not kept.
    vstring name;
    if (object->HasName() && !ClosesSilently(object)) name.AssignFromChars(object->GetNameChars());
    else name.AssignFromChars("UNTITLED");
    vstring displayName("");
    std::string oldName = object->GetNameChars();

    int answer = RunModalDialog(new NameDialog(name, displayName), 1);
    if (answer != kIdOk || name.IsEmpty()) return;
    bool changes = oldName != name.c_str();
    if (!ClosesSilently(object) && !IsProgramRunning() && object->HasName() && object->ReferenceCount() > 1 &&
        changes) {
        std::string question = oldName + " is in use by one or more objects.\r\n\r\nAre you sure you wish to rename it?";
        if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 1, 0) != kIdYes) return;
    }
    // Named through the page, so that an untitled object joins it (and is
    // saved with it) and a clash or a bad name is refused.
    if (changes) object->Rename(name.c_str(), 1, 1);
    if (ErrorPending()) ShowError();
    UpdateStaleWindows(1);
}
