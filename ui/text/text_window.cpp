// Text, program and command windows, and the printed layout of texts.
#include "ui/text/text_window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "command/command_processor.h"
#include "command/program/program.h"
#include "command/commands/program_commands.h"
#include "command/program/program_executor.h"
#include "core/objects/text_object.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/db_io_specification.h"
#include "output/spool/print_manager.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/frame_menus.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workfile.h"

namespace {

// The windows here edit one text each. A pane holds the typed edits and commits them to the text
// object, and the object is what gets saved or run; loading goes the other way, from file to
// object to pane. Program windows replace the save and title steps with ones that act on a
// Program, while the command window passes each entered line to the command language. Printing
// joins a running print job or brackets the text in a job of its own. This pointer links the
// command window to TheCommandWindow and FocusCommandWindow, and is null while no such window
// exists.
CommandWindow* commandWindow = nullptr;

bool ProgramColouringOn() { return GetProgramSettings().Option(kKeyProgramColoring) != 0; }

}  // namespace

// --- text windows ------------------------------------------------------------------------------

TTextEditWindow::TTextEditWindow(const char* caption, const char* fileName, TextObject* text, int kind, ButtonBar* bar)
    : TBaseWindow(nullptr, caption, fileName, bar, 0), text_(text) {
    // ShowViewCode picks the colouring and the right-button menu by the kind, so it must be set
    // before the first pane is made.
    SetKind(kind);
}

TTextEditWindow::~TTextEditWindow() {
    // The pane goes first, so that it forgets the object before it is freed.
    if (TSubWindow* pane = Pane()) {
        SetPane(nullptr);
        pane->ForgetOwner();
        delete pane;
    }
    // Deleting null does nothing, so a window without an object, such as the command window, needs
    // no test.
    delete text_;
}

void TTextEditWindow::SetTitle(const char* text) {
    // A null title counts as empty, since a std::string may not be assigned from a null pointer.
    nameText_ = text ? text : "";
    UpdateCaption();
}

void TTextEditWindow::UpdateCaption() { SetCaptionText(typeText_.empty() ? nameText_ : typeText_); }

// Both arguments are ignored: a text window has a single view, so a call closes the pane there is
// and builds a new one over the same object.
TSubWindow* TTextEditWindow::ShowViewCode(int, int) {
    ClosePane();
    MarkUpdated();
    const bool colouring = Kind() == kWindowProgram && ProgramColouringOn();
    auto* pane = new TTextSubWindow(this, text_, CommandLineMode(), colouring, metrics_ ? *metrics_ : ScreenMetrics());
    // A program's right-button menu begins with Run.
    if (Kind() == kWindowProgram) pane->Client().SetContextPopup(kProgramWindowPopup);
    SetPane(pane);
    CreatePaneWindow(pane, this);
    return pane;
}

int TTextEditWindow::WriteToFile() {
    TTextSubWindow* pane = TextPane();
    if (ErrorPending() || !pane) return 0;
    std::unique_ptr<TextObject> temporary;
    // A pane without an object borrows a temporary one, so that the typed text has something to be
    // committed to and saved from.
    if (!pane->GetTextObject()) {
        temporary = std::make_unique<TextObject>();
        pane->SetTextObject(temporary.get());
    }
    ShowStatusMessage("Writing");
    // The commit has to precede SaveFile, which writes the object and not the pane. A temporary
    // object starts without the pane's text, and that case passes true.
    pane->CommitEdits(temporary != nullptr);
    if (pane->GetTextObject()->SaveFile(vstring(nameText_.c_str()))) pane->Client().SetModified(false);
    // The pane must drop the temporary object before it is freed on return, or it would keep a
    // dangling pointer.
    if (temporary) pane->SetTextObject(nullptr);
    ShowStatusMessage("");
    // No error was pending on entry, so one found here arose during this call.
    return ErrorPending() ? 0 : 1;
}

int TTextEditWindow::LoadFile(bool addToRecentFiles) {
    TTextSubWindow* pane = TextPane();
    if (ErrorPending() || !pane) return 0;
    std::unique_ptr<TextObject> temporary;
    TextObject* object = pane->GetTextObject();
    if (!object) {
        temporary = std::make_unique<TextObject>();
        object = temporary.get();
    }
    // The file is read into the object first. If that fails, the pane keeps its text and its
    // modified mark.
    const int result = object->LoadFile(vstring(nameText_.c_str()), true);
    if (result) {
        // The text is taken by its length, so a zero byte inside it does not cut it short.
        pane->SetPaneText(std::string(object->Text(), object->Length()));
        // The mark is cleared after the text is set, because filling the pane may itself count as
        // an edit.
        pane->Client().SetModified(false);
        if (addToRecentFiles) GetProgramSettings().AddRecentFile(vstring(nameText_.c_str()), false);
    }
    return result;
}

void TTextEditWindow::Merge() {
    TTextSubWindow* pane = TextPane();
    if (!pane || ErrorPending()) return;
    int chosen = 1;
    const std::string path = PromptForFileName(809, true, nullptr, this, false, 1, 0, &chosen);
    if (!path.empty()) {
        // A local object takes the file, so nothing reaches the pane until the load has succeeded.
        TextObject loaded;
        if (loaded.LoadFile(vstring(path.c_str()), true)) pane->InsertText(loaded);
    }
    ShowError();
}

// Edits sit in the client until a commit moves them to the object, so both places are asked.
// Without an object the client alone decides.
bool TTextEditWindow::IsModified() {
    if (text_ && text_->IsChanged()) return true;
    TTextSubWindow* pane = TextPane();
    return pane && pane->Client().IsModified();
}

// The text lands at the client's current selection, which this method does not move to the end
// first. Without a pane the text is dropped.
void TTextEditWindow::AppendText(const std::string& text, bool newLine) {
    TTextSubWindow* pane = TextPane();
    if (!pane) return;
    pane->Client().ReplaceSelection(newLine ? text + "\r\n" : text);
}

// --- program windows ------------------------------------------------------------------------------

// The program windows' standard bar: Run, the file and edit commands,
// Encrypt.
constexpr int kProgramBarEntry = 862;
constexpr int kRunCommand = 228;
constexpr int kEncryptCommand = 250;

TProgramWindow::TProgramWindow(const char* fileName, Program* program)
    : TTextEditWindow(fileName, fileName, program, kWindowProgram, StandardButtonBar(kProgramBarEntry)) {}

void TProgramWindow::RunProgram() {
    Program* program = GetProgram();
    TTextSubWindow* pane = TextPane();
    if (!program || ErrorPending()) return;
    // An encrypted program's pane never commits: its stored text runs.
    if (pane) pane->CommitEdits(false);
    // The run reads the Program object, so it has to follow the commit; otherwise the latest
    // typing would be missed.
    RunProgramInSettingsMode(*program);
    ShowError();
    // A program can change what other windows show, and may have done so before it failed, so they
    // are updated after an error too.
    UpdateStaleWindows(0);
}

void TProgramWindow::EncryptCopy() {
    Program* program = GetProgram();
    if (!program || program->Encrypted() || ErrorPending()) return;
    // The copy is taken from the object, so typed edits must be committed to it first.
    if (TTextSubWindow* pane = TextPane()) pane->CommitEdits(false);
    auto* copy = new Program;
    copy->SetText(std::string(program->Text(), program->Length()).c_str());
    // The new window owns the copy from here on and frees it in its destructor.
    auto* window = new TProgramWindow("Untitled", copy);
    if (!OpenObjectWindow(window, nullptr, true)) {
        ShowError();
        return;
    }
    CurrentFrontend().OpenWindow(*window);
    // The mark is set last, once the copy has its text and its window. With a pane it goes through
    // the pane, otherwise straight to the object.
    if (TTextSubWindow* pane = window->TextPane()) pane->MarkEncrypted();
    else copy->MarkEncrypted();
    ShowError();
}

bool TProgramWindow::OnCommand(int id) {
    switch (id) {
        case kRunCommand: RunProgram(); return true;
        case kEncryptCommand: EncryptCopy(); return true;
        default: return false;
    }
}

// The cast holds because the constructor accepts just a Program as the object; null stays null.
Program* TProgramWindow::GetProgram() const { return static_cast<Program*>(text_); }

void TProgramWindow::SetTitle(const char* text) {
    std::string name = text ? text : "";
    // The test ignores case, so "Untitled" and "UNTITLED" both leave the program's path alone. The
    // name itself keeps its case.
    const std::string upper = UpperAscii(name);
    if (!name.empty() && upper != "UNTITLED") {
        // The search for a dot starts after the last slash, so that a dot in a folder name does
        // not pass for an extension: "/a.b/run" becomes "/a.b/run.prg", while "/a.b/run.txt" stays
        // as it is.
        const size_t slash = name.rfind('/');
        if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".prg";
        if (Program* program = GetProgram()) program->SetFilePath(vstring(name.c_str()));
    }
    nameText_ = name;
    UpdateCaption();
}

void TProgramWindow::UpdateCaption() { SetCaptionText(nameText_); }

int TProgramWindow::WriteToFile() {
    TTextSubWindow* pane = TextPane();
    Program* program = GetProgram();
    // Unlike the base version, this one makes no temporary object: without a Program there is no
    // program form to write.
    if (ErrorPending() || !pane || !program) return 0;
    ShowStatusMessage("Writing");
    // An encrypted program's pane never commits: the stored text is saved
    // as it was.
    pane->CommitEdits(false);
    if (program->Save(vstring(nameText_.c_str()))) pane->Client().SetModified(false);
    ShowStatusMessage("");
    return ErrorPending() ? 0 : 1;
}

bool OpenProgramWindow(const std::string& path) {
    auto* program = new Program;
    // Without a path the program is untitled, and a path with no file there
    // names the new program's file.
    const bool untitled = path.empty();
    // A path with no file there skips the load and leaves the new program empty. When a load
    // fails, the program is deleted here because no window owns it yet.
    if (!untitled && ::access(path.c_str(), F_OK) == 0 && !program->Load(vstring(path.c_str()))) {
        delete program;
        return false;
    }
    if (!untitled) program->SetFilePath(vstring(path.c_str()));
    auto* window = new TProgramWindow(untitled ? "Untitled" : path.c_str(), program);
    if (!OpenObjectWindow(window, nullptr, true)) return false;
    CurrentFrontend().OpenWindow(*window);
    // The window may be open and an error still pending; the caller is told of that as a failure.
    return !ErrorPending();
}

namespace {

// The radio buttons of the command window's save question (its templates
// are templates/text_window.dlg).
constexpr int kSaveCommands = 6500;
constexpr int kSaveWorkfile = 6501;

}  // namespace

// The dialog reads and writes the caller's variable through choice, so that variable must outlive
// the dialog.
CWinSaveDialog::CWinSaveDialog(TBaseWindow* owner, int* choice, bool saveAs, const std::string& commandFile,
                               const std::string& workfileFile)
    : TDialog(owner, saveAs ? "SAVEAS_CWIN" : "SAVE_CWIN"),
      choice_(choice),
      saveAs_(saveAs),
      commandFile_(commandFile),
      workfileFile_(workfileFile) {}

int CWinSaveDialog::OnInitDialog() {
    if (!saveAs_) {
        SetControlText(kSaveCommands, "Save &Commands as " + commandFile_);
        SetControlText(kSaveWorkfile, "Save &Workfile as " + workfileFile_);
    }
    return TDialog::OnInitDialog();
}

bool CWinSaveDialog::DoDataExchange(bool save) {
    if (!save) {
        SetControlValue(kSaveCommands, *choice_ == 0 ? 1 : 0);
        SetControlValue(kSaveWorkfile, *choice_ == 1 ? 1 : 0);
        return true;
    }
    *choice_ = Control(kSaveWorkfile).value ? 1 : 0;
    return true;
}

void CWinSaveDialog::OnControlChanged(const DialogControl& control) {
    // Just the button switched on clears its partner. Reacting to a change to 0 as well would
    // leave both buttons off.
    if (control.value != 1) return;
    SetControlValue(control.id == kSaveCommands ? kSaveWorkfile : kSaveCommands, 0);
}

int CommandWindow::AskAndSave(bool saveAs) {
    TBaseWindow* workfileWindow = ActiveWorkfileWindow();
    // The question makes sense only with a workbook and a workfile window to save. The base
    // methods are named in full because a plain Save() or SaveAs() would call this class's
    // override and recurse.
    if (!GetCurrentWorkbook() || !workfileWindow) return saveAs ? TTextEditWindow::SaveAs() : TTextEditWindow::Save();
    int choice = 1;
    if (RunModalDialog(new CWinSaveDialog(this, &choice, saveAs, nameText_, workfileWindow->GetTitle()), 1) != kIdOk)
        return 0;
    if (choice == 1) return saveAs ? workfileWindow->SaveAs() : workfileWindow->Save();
    return saveAs ? TTextEditWindow::SaveAs() : TTextEditWindow::Save();
}

int CommandWindow::Save() { return AskAndSave(false); }
int CommandWindow::SaveAs() { return AskAndSave(true); }

// --- the command window ----------------------------------------------------------------------------

CommandWindow::CommandWindow() : TTextEditWindow("COMMAND", "commandlog.txt", nullptr, kWindowText) {
    commandWindow = this;
    TheFrame().commandWindow = this;
    width_ = 600;
    // A saved height below 30 is raised to 30, the same floor that MouseMove keeps while dragging.
    height_ = std::max(30, TheFrame().commandWindowHeight);
}

CommandWindow::~CommandWindow() {
    // The pointers are cleared only if they still name this window, so the end of an older one
    // does not unhook a newer one.
    if (commandWindow == this) commandWindow = nullptr;
    if (TheFrame().commandWindow == this) TheFrame().commandWindow = nullptr;
}

CommandWindow* TheCommandWindow() { return commandWindow; }

int CommandWindow::CreateFrame(bool) {
    const int result = CreateAt(MakeRect(0, 0, 600, height_));
    // Resize places the pane above the strip, and for that the pane must already exist.
    if (result) Resize(600, height_);
    return result;
}

// At least 1, so that the strip can still be hit when the metric is 0.
int CommandWindow::StripHeight() const { return std::max(1, ScreenMetrics().Metric(SystemMetric::kFrameHeight)); }

void CommandWindow::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    TheFrame().commandWindowHeight = height;
    // With a height of 120 and a strip of 4 the pane gets rows 0 to 115; rows 116 to 119 are the
    // band that ButtonDown takes as the strip.
    if (TSubWindow* pane = Pane()) pane->MoveTo(0, 0, width, height - StripHeight());
}

void CommandWindow::OnCommandLine(const std::string& line) {
    // A line typed while a program runs, a transfer holds the input or the
    // database library works stays in the window unrun.
    if (TheCommandProcessor().programRunning || DataTransferBusyCount() > 0 || DatabaseBusyCount() > 0) return;
    {
        // The scope closes before the stale windows are updated, so the busy cursor covers the
        // line's execution and the focus change.
        BusyCursorScope busy;
        ExecuteCommandWindowLine(vstring(line.c_str()));
        if (GetProgramSettings().Option(kKeyCommandFocus6)) FocusCommandWindow();
    }
    // The line may have closed the workfile, so the workbook is looked up after the run.
    if (GetCurrentWorkbook()) UpdateStaleWindows(0);
}

void CommandWindow::UpdateActiveMark() {
    const bool active = TheFrame().currentWindow == this && TheFrame().active;
    // Leaving early on an unchanged state keeps the repaint count at the number of real switches.
    if (active == stripActive_) return;
    stripActive_ = active;
    ++stripRepaints_;
}

void CommandWindow::ButtonDown(int, int y, unsigned) {
    requests_.cursor = y >= height_ - StripHeight() ? kCursorRowResize : kCursorArrow;
    if (y < height_ - StripHeight()) return;
    dragging_ = true;
    // Capture keeps the moves coming while the pointer is off the strip during a drag.
    requests_.captured = true;
}

void CommandWindow::MouseMove(int x, int y, unsigned) {
    if (!dragging_) {
        requests_.cursor = y >= height_ - StripHeight() ? kCursorRowResize : kCursorArrow;
        return;
    }
    requests_.cursor = kCursorRowResize;
    const ShellFrame& frame = TheFrame();
    const int statusTop = frame.CurrentLayout().statusBarTop;
    const int highest = statusTop > 0 ? statusTop : frame.clientHeight;
    // The inner max matters in a very small frame: with a limit of 20 the upper bound becomes 30,
    // since std::clamp needs its bounds in order.
    const int height = std::clamp(y, 30, std::max(30, highest));
    const int clampedX = std::clamp(x, 0, frame.clientWidth);
    // A pointer beyond the limits is asked back by the difference: at y = 10 the height stays 30
    // and the warp is 20 down.
    if (height != y || clampedX != x) requests_.warps.emplace_back(clampedX - x, height - y);
    Resize(frame.clientWidth, height);
}

void CommandWindow::ButtonUp(int, int, unsigned) {
    dragging_ = false;
    requests_.captured = false;
}

void FocusCommandWindow() {
    if (!commandWindow) return;
    ShellFrame& frame = TheFrame();
    frame.keyboardFocus = commandWindow;
    frame.focusWindow = commandWindow;
}

// --- printing ------------------------------------------------------------------------------------

std::vector<std::string> LayoutPrintedLines(const std::string& text, int printableWidth) {
    return PrintManager::LayoutTextLines(text, printableWidth, 1.0);
}

std::string PrintedFileName(const std::string& title) {
    std::string path = title;
    // "/work/Notes.TXT" gives "notes.txt.pdf", as the old extension stays. A title ending in a
    // slash leaves an empty name and gives "untitled.pdf".
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) path = path.substr(slash + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char may be negative.
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (path.empty()) path = "untitled";
    return path + ".pdf";
}

bool PrintTextObject(const TextObject& text, const std::string& title) {
    PrintManager& job = ThePrintManager();
    // Whoever starts the job ends it. Ending a running spool job here would cut off the members
    // still to be printed.
    const bool ownJob = !job.InJob();
    if (ownJob) {
        const std::string path = PrintedFileName(title);
        if (!job.StartJob(path, 0)) {
            SetErrorWithChars(kErrorFileOpen, "", path.c_str());
            return false;
        }
    }
    // An own job starts at the page's top-left corner in the job's font;
    // inside a spool print the text goes on from the spool's place, at the
    // left edge and in the member scale the spool set.
    job.PrintTextLines(std::string(text.Text(), text.Length()));
    if (ownJob) job.EndJob();
    return true;
}
