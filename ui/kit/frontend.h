// Frontend, the one interface through which the window and dialog kit
// reaches whatever shows it: object windows opened, refreshed and closed
// with their current views, the output commands make about objects, dialogs
// run (questions are message dialogs), and the status channel. The scripted
// front end answers from a queue of (template, edits, button) for tests and
// batch runs; the terminal front end prints views and asks on the terminal. A desktop front end is a third;
// nothing below the kit changes for it.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"

class Graph;
class SpreadSheet;
class TBaseWindow;
class TDialog;
class TPropertySheet;
class nobject;
class viewObject;

class Frontend {
public:
    virtual ~Frontend() = default;

    // --- object windows ---------------------------------------------------------------
    // The window shows a view: just opened, brought up again or switched to
    // another view. Its pane holds the view; an error set here (a view with
    // no text yet) is reported by the command that opened the window.
    virtual void OpenWindow(TBaseWindow& window) = 0;
    // The window's data changed and the kit brought it up to date.
    virtual void RefreshWindow(TBaseWindow& window) = 0;
    // The window is going; it is deleted after the call.
    virtual void CloseWindow(TBaseWindow& window) = 0;
    // The window's pane is about to go, and with it the view it owns
    // (another view replaces it), or the pane's view went and the pane
    // shows nothing more. Whatever the front end keeps of either goes now:
    // while the pane still shows its view (window.Pane()->View()) it may be
    // read once more; a view the pane no longer shows must not be touched.
    virtual void PaneClosing(TBaseWindow& window) { (void)window; }

    // --- command output --------------------------------------------------------------
    // The output a command made about an object for the user to read (an
    // estimation's table): a desktop shows it in the object's window,
    // opening one when needed; a front end without windows writes it out as
    // that window would show it, and makes no window. The front end takes
    // the view. True when the object's window now holds the object (an
    // untitled object then goes with its window).
    virtual bool ShowCommandOutput(nobject& object, viewObject* view) = 0;
    // The view a procedure made about an object that has no window (a
    // forecast's graph or evaluation). A desktop or a batch run lets it go,
    // as the procedure had no window to show it in; a terminal, which has
    // no windows to open, shows it as a command's output. The front end
    // takes the view; true when the object's window now holds the object.
    virtual bool ShowProcedureView(nobject& object, viewObject* view);

    // --- dialogs and questions ---------------------------------------------------------
    // Runs the dialog until it ends; returns its end code. The dialog is
    // initialised by the front end (TDialog::Initialise).
    virtual int RunDialog(TDialog& dialog) = 0;
    virtual int RunSheet(TPropertySheet& sheet) = 0;
    // A modeless dialog that stands while work goes on (a print job's
    // abort dialog): shown, initialised already, until it is closed here;
    // its buttons take clicks while the work pumps events. Front ends
    // without windows show none.
    virtual void ShowWorkDialog(TDialog& dialog) { (void)dialog; }
    virtual void CloseWorkDialog(TDialog& dialog) { (void)dialog; }
    // Whether someone is there to answer a question now: false in batch
    // runs and while a program runs.
    virtual bool CanAsk() = 0;

    // --- status and progress -------------------------------------------------------------
    // The status message changed (a command's report, progress of long work).
    virtual void ShowStatus(const std::string& text) = 0;
    // Passing news of long work (its progress, an estimation's iterations),
    // which the next message replaces; by default shown as any other.
    virtual void ShowPassingStatus(const std::string& text) { ShowStatus(text); }
    // A line added to the error log of a running program.
    virtual void ShowErrorLogLine(const std::string& text) = 0;

    // --- help ----------------------------------------------------------------------------
    // The help viewer shows a page of the help folder ("index.html" is the
    // navigation page) beside the tree of topics. A front end without
    // windows names the page's file on the status channel, where a browser
    // can be pointed at it.
    virtual void ShowHelpPage(const std::string& helpFolder, const std::string& page);
    // The help viewer shows a file outside the help folder (an HTML page
    // such as the sample programs' list), its navigation kept. False when
    // the front end has no viewer: the caller hands the file on instead.
    virtual bool ShowHelpFile(const std::string& path);
};

// The front end the kit talks to (the scripted one, without answers, until
// another is set). The registered front end is not owned; null restores the
// scripted one.
Frontend& CurrentFrontend();
void SetFrontend(Frontend* frontend);
// The scripted front end that stands in when none is set; the program sets
// its view stream for batch runs.
class ScriptedFrontend;
ScriptedFrontend& DefaultScriptedFrontend();

// A message that a program line gave, followed by where that line stands
// in its file: "... (bad.prg, line 4)", the file named from the folder
// ostrel was started in when it lies there; the message as it is for a typed line and
// outside program files. Both front ends name the place of a
// program's errors and notices so, the terminal and a batch run alike.
std::string WithProgramPlace(const std::string& message);

// The text a window's current view shows, as lines without line ends (in
// the program's own encoding): tables rendered at their column widths with
// their cells' display formats, text objects as their text. False with
// error 9800 "not available yet" for a view that has no text yet. A spool
// reads as its members under their names; its graphs are written as
// pictures (their paths in the text) only when pictureGraphs is set.
bool WindowViewText(TBaseWindow& window, std::string* text, bool pictureGraphs = false);

// Where the terminal writes a picture of a graph view: a PNG in the working
// folder named after the object and the view's word, lower case (the word
// of the code the view carries; "graph" for a graph object's own view, a
// command's output, a view a procedure made and a code without a word of
// its own, as a series' graph views have: "dlc_graph.png",
// "g1_graph.png", "untitled_graph.png"
// for an object without a name), numbered from 2 ("dlc_graph_2.png") when
// the name is taken, so that a picture taken before is never written over.
std::string TerminalGraphPath(nobject* object, const std::string& viewWord);

// What was typed or pasted ahead of the terminal's pager: the pager takes
// it off the terminal before its prompt, and a paste at the prompt, so
// that none of it is read as a key. The command line reads it before the
// terminal, and so do the terminal's dialog questions. The bytes are the
// terminal's own (UTF-8), lines ended by LF.
std::string& TerminalTypeAhead();
// The first whole line kept (without its LF) and true; false, nothing
// taken, when no whole line is kept.
bool TakeTypedAheadLine(std::string* line);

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
class ScriptedFrontend : public Frontend {
public:
    using NoticeSink = void (*)(const std::string& templateName, const std::string& text);

    // What a window showed: its caption and, when it opened or switched
    // view, the view's text (empty for a refresh, a close, or a view with no
    // text yet).
    struct ShownWindow {
        enum Event { kOpened, kRefreshed, kClosed } event = kOpened;
        std::string caption;
        std::string text;
    };

    void OpenWindow(TBaseWindow& window) override;
    void RefreshWindow(TBaseWindow& window) override;
    void CloseWindow(TBaseWindow& window) override;
    // The view's text goes to the view stream (nowhere without one).
    bool ShowCommandOutput(nobject& object, viewObject* view) override;
    // The view an equation's procedure made (a forecast's evaluation or
    // graph), or a state space's or likelihood object's estimation, is the
    // output of its command, as on the terminal; those of other objects'
    // procedures are let go, as a program shows nothing of them.
    bool ShowProcedureView(nobject& object, viewObject* view) override;
    int RunDialog(TDialog& dialog) override;
    int RunSheet(TPropertySheet& sheet) override;
    bool CanAsk() override { return canAsk_; }
    void ShowStatus(const std::string& text) override { statusLines_.push_back(text); }
    void ShowErrorLogLine(const std::string& text) override;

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
    // Where the views of opened windows and the output of commands are
    // written as UTF-8 text, whole (a batch run: standard output); a graph
    // view is pictured as the terminal does (a PNG at TerminalGraphPath)
    // and its path written on a line; null, the default, writes nothing.
    void SetViewStream(FILE* stream) { viewStream_ = stream; }
    // Where the error log's lines are written (standard error by default;
    // null writes nothing).
    void SetErrorLogStream(FILE* stream) { errorLogStream_ = stream; }
    // Whether the script stands for a user who can be asked (the questions
    // of leaving the program); no by default, as in a batch run.
    void SetCanAsk(bool canAsk) { canAsk_ = canAsk; }
    const std::vector<ShownWindow>& Windows() const { return windows_; }
    const std::vector<std::string>& StatusLines() const { return statusLines_; }
    void ClearWindowsAndStatus() {
        windows_.clear();
        statusLines_.clear();
    }

private:
    bool NextAnswerFits(const std::string& name) const;
    void WriteNotice(const TDialog& dialog);

    std::deque<ScriptedAnswer> answers_;
    std::vector<ShownDialog> transcript_;
    std::vector<ShownWindow> windows_;
    std::vector<std::string> statusLines_;
    NoticeSink noticeSink_ = nullptr;
    FILE* viewStream_ = nullptr;
    FILE* errorLogStream_ = stderr;
    bool canAsk_ = false;
    // The graph each window was last pictured with (a batch run).
    std::map<TBaseWindow*, viewObject*> picturedGraphs_;
};

// The interactive program on a terminal. Opening a window prints its view
// (a refresh prints nothing: a terminal cannot redraw what scrolled away;
// showing the view again prints it as it is now); a graph view is written
// as a PNG picture (TerminalGraphPath) and its path printed on a line,
// for a window and for a command's output alike (a window showing again
// the graph it was pictured with takes no new picture); a view longer than the
// screen pages, a screen at a time with a prompt that names its keys (Enter
// or space goes on, q stops), unless a program runs or input or output is
// not a terminal, when it is printed whole. Keys are read only after the
// prompt shows: what was typed ahead, and text pasted at the prompt (which
// also ends the paging), are kept for the command line (TerminalTypeAhead).
// A spreadsheet shows the current sample's rows; on a terminal its columns
// come in blocks of as many whole columns as a line holds, each block with
// the row labels at its left and the column names on every screen, and
// each screen is made as it is shown. A command's output is printed whole
// and opens no window, so later commands on its object do not print it
// again.
//
// Dialogs show their texts, then ask for each visible and enabled edit,
// check box, run of radio buttons (one choice) and combo or list box in
// turn, on one line with its label (the text beside it, above it or the
// frame around it, without the mnemonic mark), its kind and its current
// value, which Enter keeps: "Test type (1 Breusch-Pagan-Godfrey, 2 Harvey,
// ...) [1]: ". "?" lists the choices; an answer that does not fit is asked
// again with the reason; a line beginning with "." (or Esc), and Ctrl-C on
// a terminal, cancel the dialog, so the next line typed is a command again.
// A list the dialog draws itself (a preview) is shown, not asked. Then a
// button is asked by its letter (Enter presses the default button). A
// dialog that a command typed without its arguments opens says so first,
// with the command typed whole. A wizard is asked a page at a time, and
// Finish is offered on every page: the choices made or guessed so far are
// its answer. Answers go through the same user functions of TDialog as the
// scripted ones, so a control the dialog enables on a change is asked in
// the same round; a visible text the dialog changes is written again.
// Notices are written and acknowledged without asking. At the end of input
// the dialog is cancelled; a cancelled dialog says "cancelled" on the
// status channel. Status messages are lines on standard error.
// Wipes the terminal's line of passing news, if one is shown, before
// anything else is written to the terminal or its prompt is drawn.
void EraseTerminalStatus();

class TerminalFrontend : public Frontend {
public:
    TerminalFrontend(FILE* input, FILE* output, FILE* status = stderr)
        : input_(input), output_(output), status_(status) {}

    void OpenWindow(TBaseWindow& window) override;
    void RefreshWindow(TBaseWindow&) override {}
    void CloseWindow(TBaseWindow& window) override { picturedGraphs_.erase(&window); }
    bool ShowCommandOutput(nobject& object, viewObject* view) override;
    bool ShowProcedureView(nobject& object, viewObject* view) override { return ShowCommandOutput(object, view); }
    int RunDialog(TDialog& dialog) override;
    int RunSheet(TPropertySheet& sheet) override;
    bool CanAsk() override;
    void ShowStatus(const std::string& text) override;
    // On a terminal passing news is drawn over itself on one line, which
    // the next output wipes (see EraseTerminalStatus): long work's progress
    // and iterations do not fill the screen. Elsewhere it is left out.
    void ShowPassingStatus(const std::string& text) override;
    // An error a program logged and went on after, as a batch run writes
    // it: on its own line with the place of the program line.
    void ShowErrorLogLine(const std::string& text) override;

    // The lines of a screen; 0 (the default) measures the terminal. Paging
    // needs a terminal to read keys from: input must be one, and output
    // too unless the lines are set (a test reads what was written).
    void SetScreenLines(int lines) { screenLines_ = lines; }
    // Writes the text (in the program's encoding) as UTF-8, paging as above.
    void WritePaged(const std::string& text);
    // The same with the text asked for a piece at a time, as the screens
    // need it: `next` gives the next piece and false after the last, and is
    // not asked again once the paging stops. With screenPieces each piece
    // begins a screen (it is made to fill one).
    void WritePagedFrom(const std::function<bool(std::string*)>& next, bool screenPieces = false);
    // The characters of a screen line; 0 (the default) measures the
    // terminal. A test sets it with output that is no terminal.
    void SetScreenColumns(int columns) { screenColumns_ = columns; }

private:
    // The graph written as a PNG picture at the path TerminalGraphPath
    // gives, and that path printed on a line; false with the error set
    // when it could not be written.
    bool WriteGraphPicture(nobject* object, Graph& graph, const std::string& viewWord);
    bool ReadLine(std::string* line);
    // The key typed at the pager's prompt; EOF at the end of input, and
    // kPastedText for text pasted there, which is kept as typed ahead.
    static constexpr int kPastedText = -2;
    int ReadPagerKey();
    // What a line typed at a dialog's question was.
    enum class Answer { kLine, kCancel, kEnd };
    // Writes the prompt and reads the answer: kCancel for a line beginning
    // with "." or Esc and for Ctrl-C on a terminal, kEnd at the end of
    // input.
    Answer Ask(const std::string& prompt, std::string* line);
    void Write(const std::string& text);
    // false when the user cancelled or the input ended. onlyLabelled leaves
    // out the edits and lists that nothing names.
    bool AskControls(TDialog& dialog, bool onlyLabelled = false);
    // The page's texts and previews, before its questions.
    void WriteDialogTexts(TDialog& dialog);
    // The line a dialog opened by a command typed without its arguments
    // begins with.
    void NoteDialogOfBareCommand(const TDialog& dialog);
    int RunWizard(TPropertySheet& sheet);
    // gaveUp, when given, is set when five answers fitted no button;
    // cancelled when the user cancelled with "." or Ctrl-C. finishId, when
    // not 0, is offered as Finish whatever the dialog shows.
    int AskButton(TDialog& dialog, const std::vector<int>& extraButtons, bool* gaveUp = nullptr,
                  bool* cancelled = nullptr, int finishId = 0);
    // The lines a screen holds when paging applies now, else 0.
    int PagingLines();
    // The characters of a line when output is a terminal, else 0.
    int LineWidth();
    // A spreadsheet over the current sample: its columns in blocks as wide
    // as the screen, the row labels repeated at the left of each, made a
    // screen at a time.
    void WriteSheet(SpreadSheet& sheet);

    FILE* input_;
    FILE* output_;
    FILE* status_;
    int screenLines_ = 0;
    int screenColumns_ = 0;
    std::string lastStatus_;
    // Dialogs running now, one inside another.
    int dialogDepth_ = 0;
    // The graph each open window was last pictured showing.
    std::map<TBaseWindow*, viewObject*> picturedGraphs_;
};
