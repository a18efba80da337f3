// The windows that edit one text in a text pane: TTextEditWindow (text
// files, logs, output texts), TProgramWindow (a program file, coloured when
// the settings say so) and the CommandWindow strip across the top of the
// frame, whose client runs the line under the caret on Enter; and the
// printed layout of a text object.
#pragma once

#include <string>

#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/event_driver.h"
#include "ui/text/text_pane.h"

class Program;
class PrintManager;
class TextObject;

class TTextEditWindow : public TBaseWindow {
public:
    // The window takes the text object (may be null) and deletes it; the
    // bar (not owned, null for none) is its button bar.
    TTextEditWindow(const char* caption, const char* fileName, TextObject* text, int kind = kWindowText,
                    ButtonBar* bar = nullptr);
    ~TTextEditWindow() override;

    // The one pane: a text pane over the window's object, in command-line
    // mode for the command window, coloured for program windows when the
    // option "Program Coloring" is on.
    TSubWindow* ShowViewCode(int viewCode, int flag) override;
    // Commits the pane and writes the object (a temporary one when the
    // window has none) to the window's file; 1 when no error is pending
    // afterwards. Refused (0) while an error is pending or without a pane.
    int WriteToFile() override;
    // Loads the window's file into its object and shows it; the load's
    // result.
    int LoadFile(bool addToRecentFiles);
    // The object's changed flag, else the client's modified mark.
    bool IsModified() override;
    std::string GetTitle() override { return nameText_; }
    // The name is the file's path as given (its case kept); the caption is
    // the window's caption text, or the path when it has none.
    void SetTitle(const char* text) override;
    void UpdateCaption() override;
    // Edit > Merge: a file chosen in the file dialog replaces the
    // selection; an error of the load is shown and the text stays.
    void Merge() override;
    // The text (and, when asked, CR LF) replaces the client's selection.
    void AppendText(const std::string& text, bool newLine);
    TextObject* GetTextObject() const { return text_; }
    TTextSubWindow* TextPane() const { return dynamic_cast<TTextSubWindow*>(Pane()); }
    // A line the command-line client took (only the command window runs it).
    virtual void OnCommandLine(const std::string&) {}
    // The metrics the pane measures with (the screen's unless a test sets
    // its own before the window is created).
    void SetMetrics(const DeviceMetrics* metrics) { metrics_ = metrics; }

protected:
    virtual bool CommandLineMode() const { return false; }
    TextObject* text_;
    const DeviceMetrics* metrics_ = nullptr;
};

// A program in its window: the caption is the file name, the object a
// Program; saving writes the program's own form (an encrypted program stays
// as it was stored).
class TProgramWindow : public TTextEditWindow {
public:
    TProgramWindow(const char* fileName, Program* program);
    std::string GetTypeWord() override { return "Program"; }
    // The name becomes the program's file: ".prg" is added to a name
    // without an extension, the program takes the path, and the caption
    // shows it.
    void SetTitle(const char* text) override;
    void UpdateCaption() override;
    int WriteToFile() override;
    Program* GetProgram() const;
    // Run (its bar's button and its right-button menu): the text as the
    // pane shows it, edits not yet saved included, runs as RUN runs a
    // program, in the settings' execution mode.
    void RunProgram();
    // Encrypt: a copy of the text opens in a new untitled program window,
    // in the encrypted form; this program stays as it is. Nothing for a
    // program that is encrypted already.
    void EncryptCopy();
    // The window's own commands of its bar and menu (Run, Encrypt); false
    // for another.
    bool OnCommand(int id);
};

// The command window: the strip across the top of the frame whose client
// takes each line on Enter and hands it to the command language.
class CommandWindow : public TTextEditWindow, public InputTarget {
public:
    // Records itself as the frame's command window; the height is the
    // frame's saved command-window height.
    CommandWindow();
    ~CommandWindow() override;

    // Creates the window at (0, 0), 600 wide, with its pane (not an MDI
    // child); the pane covers all but the bottom strip.
    int CreateFrame(bool visible) override;
    void OnCommandLine(const std::string& line) override;
    // With a workfile page current, asks whether the commands or the
    // workfile are saved ("SAVE_CWIN", the workfile preset; Cancel saves
    // nothing); without one the window's text is saved.
    int Save() override;
    int SaveAs() override;
    // Resizes the window; the pane leaves the strip free and the height
    // becomes the frame's saved command-window height.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The sizing strip below the pane (the system's sizing-frame height).
    int StripHeight() const;
    // Whether the strip shows the active colour, and its repaint when the
    // active state changed.
    bool StripShowsActive() const { return stripActive_; }
    void UpdateActiveMark();
    int StripRepaints() const { return stripRepaints_; }
    TEditClient& Client() { return TextPane()->Client(); }

    // The strip's dragging: press, move and release at window pixels.
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;
    void ButtonUp(int x, int y, unsigned modifiers) override;
    ViewRequests& Requests() { return requests_; }

protected:
    bool CommandLineMode() const override { return true; }

private:
    int AskAndSave(bool saveAs);
    bool stripActive_ = false;
    int stripRepaints_ = 0;
    bool dragging_ = false;
    ViewRequests requests_;
};

// The command window's save question: *choice 0 the command log, 1 the
// workfile. The Save variant names both files in its buttons.
class CWinSaveDialog : public TDialog {
public:
    CWinSaveDialog(TBaseWindow* owner, int* choice, bool saveAs, const std::string& commandFile,
                   const std::string& workfileFile);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    int* choice_;
    bool saveAs_;
    std::string commandFile_;
    std::string workfileFile_;
};

// The one command window, null before its creation and after it goes.
CommandWindow* TheCommandWindow();
// Gives the keyboard focus to the command window's client.
void FocusCommandWindow();

// Prints a text object as its own job (a PDF named after the title in the
// working folder), or as a member of the spool print that is running: lines
// longer than the printable width continue on the next printed line, none
// of their characters lost. False when the job could not start.
bool PrintTextObject(const TextObject& text, const std::string& title);
// The file a window's own print job writes: the title's last path part in
// lower case (or "untitled") with ".pdf", in the working folder.
std::string PrintedFileName(const std::string& title);
// The printed lines of a text at a printable width in device units (the
// layout PrintTextObject draws).
std::vector<std::string> LayoutPrintedLines(const std::string& text, int printableWidth);
// Opens a program file in a program window (OPEN of a ".prg" file, and
// PROGRAM, through the core's ObjectWindowAccess); a path with no file
// there opens a new program that saves to it, an empty path an untitled
// program. False with the error set.
bool OpenProgramWindow(const std::string& path);
