// What the object model and the commands ask of the window framework above
// the core: the windows of objects, the status line and questions (what they
// ask of the program executor goes through
// core/text/program_executor_access.h). Without it no window opens: the
// defaults do nothing, an object has a window when its header names one,
// OPEN of a program says it is not available yet, no window is closed, and
// the replace question is taken as answered "Yes" (the command asked for
// the name).
#pragma once

#include "core/text/program_executor_access.h"

class ButtonBar;
class nobject;
class TBaseWindow;
class TViewPane;
class viewObject;
class workbook;

struct ObjectWindowAccess {
    // Destroys the object's window.
    void (*DestroyWindow)(nobject* object, TBaseWindow* window) = nullptr;
    // Shows the object's window (opening it when needed).
    void (*ShowWindow)(nobject* object, TBaseWindow* window, int flag) = nullptr;
    // Shows the object's window on the view, opening it when needed; the
    // window takes the view. Null when no window took it.
    TBaseWindow* (*ShowObjectWindow)(nobject* object, viewObject* view, int option) = nullptr;
    // The object's window; null when it has none.
    TBaseWindow* (*WindowOf)(nobject* object) = nullptr;
    // Opens the program file in a program window; false with the error set.
    bool (*OpenProgramWindow)(const char* path) = nullptr;
    // Closes every object window of a workfile that is about to go, untitled
    // ones too: what they show refers to the workfile's objects.
    void (*CloseWorkbookWindows)(workbook* book) = nullptr;
    // The object is about to be deleted (DELETE, its page or workfile going,
    // a replacement under its name, the default group made anew): every
    // window that holds it lets go of it and closes, asking nothing. The
    // object is whole while its windows go.
    void (*ObjectGoing)(nobject* object) = nullptr;
    // The page is about to be deleted: every window made on it closes,
    // asking nothing, whatever object it shows (an untitled group of the
    // page's series too).
    void (*PageGoing)(viewObject* page) = nullptr;
    // Refreshes a window now, or marks it out of date.
    void (*RefreshWindow)(TBaseWindow* window, int now) = nullptr;
    // Repaints every window that is out of date.
    void (*RepaintStaleWindows)() = nullptr;
    // A view that goes: when the pane's current view is the given one, the
    // pane forgets it.
    void (*ForgetViewIfCurrent)(TViewPane* pane, viewObject* view) = nullptr;
    // Every window of the page's workfile follows a change of the page's
    // range; oldRange is the page sample before it (a sample), so windows
    // can map their old observations to the new ones.
    void (*PageRangeChanged)(viewObject* page, const nobject& oldRange) = nullptr;
    // Shows a text in the status bar. Callers go through WriteStatusLine,
    // which honours a StatusLineSilence.
    void (*SetStatusMessage)(const char* text) = nullptr;
    // The same for passing news of long work (an estimation's iterations),
    // which the next message replaces.
    void (*SetPassingStatusMessage)(const char* text) = nullptr;
    // The progress of long work in the status bar; see ReportWorkProgress.
    void (*ReportProgress)(double i, double n, long long& now, long long& last, const char* prefix,
                           const char* suffix, bool showRemaining) = nullptr;
    // Asks a yes/no question in a message dialog ("MSG_QUESTION_YN"):
    // 6 yes, 7 no, 2 cancel.
    int (*AskQuestion)(const char* templateName, const char* text) = nullptr;
    // One of the application's standard button bars, by the string entry of
    // its captions (870: a group's definition with its UpdateGroup); null
    // when there is none. A view that names one is shown under it instead
    // of its kind's bar.
    ButtonBar* (*StandardButtonBar)(int captionEntry) = nullptr;
};
void RegisterObjectWindowAccess(const ObjectWindowAccess& access);
const ObjectWindowAccess& GetObjectWindowAccess();

// The calls of the hook that more than one layer makes, each with what it
// does without a window framework: nothing, or the answer given. The
// window that took the view is null without windows.
inline ButtonBar* StandardButtonBarOf(int captionEntry) {
    auto bar = GetObjectWindowAccess().StandardButtonBar;
    return bar ? bar(captionEntry) : nullptr;
}
inline TBaseWindow* ShowInObjectWindow(nobject* object, viewObject* view, int option) {
    auto show = GetObjectWindowAccess().ShowObjectWindow;
    return show ? show(object, view, option) : nullptr;
}
inline void RefreshObjectWindow(TBaseWindow* window, int now) {
    if (auto refresh = GetObjectWindowAccess().RefreshWindow) refresh(window, now);
}
inline void RepaintStaleObjectWindows() {
    if (auto repaint = GetObjectWindowAccess().RepaintStaleWindows) repaint();
}
// The answer to the question, or answerWithoutWindows when no window asks
// it (the callers differ: each takes the answer that lets it go on).
inline int AskWindowQuestion(const char* templateName, const char* text, int answerWithoutWindows) {
    auto ask = GetObjectWindowAccess().AskQuestion;
    return ask ? ask(templateName, text) : answerWithoutWindows;
}

// Shows the text in the status bar when status output is on.
void ShowStatusText(const char* text);
// The same for passing news of long work, which the next message replaces
// (an estimation's iterations).
void ShowPassingStatusText(const char* text);
// Shows the text in the status bar, whether status output is on or not
// (STATUSLINE, the estimators' own reports).
void WriteStatusLine(const char* text);

// The progress of step i (from 0) of n of long work: at most every half
// second of the caller's clock (now is written, last read and written, in
// milliseconds; start last at the work's start) the status bar shows the
// prefix, i + 1, with showRemaining " of " n and the percentage remaining,
// and the suffix, and the message queue is pumped, so that F1 or Esc break
// the work at its next test of the error channel. Nothing while an error is
// pending or a StatusLineSilence lives (the queue is still pumped then).
// Without windows it only pumps, as often.
void ReportWorkProgress(double i, double n, long long& now, long long& last, const char* prefix,
                        const char* suffix = "", bool showRemaining = true);
// The clock of the progress reports, in milliseconds.
long long WorkProgressClock();

// While one lives the status bar takes no text from ShowStatusText or
// WriteStatusLine: work that runs inside another's progress report (the
// regimes of a breakpoint test) keeps its own reports off it. Silences nest.
class StatusLineSilence {
public:
    StatusLineSilence();
    ~StatusLineSilence();
    StatusLineSilence(const StatusLineSilence&) = delete;
    StatusLineSilence& operator=(const StatusLineSilence&) = delete;
};
