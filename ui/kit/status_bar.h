// The status bar at the bottom of the main frame, the program's one line of
// running feedback: a message pane and three fields (break hint or working
// directory, default database, current workfile), laid out to fit the bar.
// Also the progress reports of long work, which write into the message at
// most twice a second and let the interface breathe.
#pragma once

#include <string>

#include "ui/kit/device_metrics.h"

constexpr int kStatusPaneCount = 5;
// The longest message the message pane shows.
constexpr int kStatusMessageLimit = 127;

enum class StatusPaneStyle { kNoBorder, kNoBorderStretch, kNormal };

struct StatusPane {
    std::string text;
    int width = 0;
    StatusPaneStyle style = StatusPaneStyle::kNormal;
};

class StatusBar {
public:
    StatusBar();

    // Sets the message text and lays out all panes.
    void SetMessage(const char* text);
    // The same for passing news of long work, which the next message
    // replaces (a terminal draws it over itself).
    void SetPassingMessage(const char* text);
    // Empties the message first when asked, then lays out again (after the
    // working directory or the current workfile changed).
    void Refresh(bool clearMessage);
    // The frame's layout gives the bar its inside width (borders excluded).
    void SetInsideWidth(int pixels);
    int InsideWidth() const { return insideWidth_; }
    // Nonzero while a data transfer that F1 can cancel runs.
    void SetDataTransfer(bool running) { dataTransfer_ = running; }
    bool DataTransfer() const { return dataTransfer_; }
    // A double click at x: the pane hit (-1 for none), after the pane's
    // command ran.
    int DoubleClick(int x);
    // The command of a field, run with its dialog: the working directory
    // (pane 2), the default database (3), the workfile to open (4). false
    // for a pane without one (the button room and the message).
    bool RunPaneCommand(int pane);

    const std::string& Message() const { return message_; }
    const StatusPane& Pane(int index) const { return panes_[index]; }
    // The bar's font as made on the screen.
    UiFont Font() const;

private:
    void Layout();

    std::string message_;
    bool dataTransfer_ = false;
    int insideWidth_ = 1024;
    StatusPane panes_[kStatusPaneCount];
};

// The frame's status bar (made on first use).
StatusBar& TheStatusBar();

// Shows a message when status output is on (never while it is suppressed
// for sub-estimations; while a program runs only when it runs verbosely).
void ShowStatusMessage(const char* text);
// Hands a message to the bar from any thread; the interface thread takes it
// at once, other threads leave it for the next message pump.
void PostStatusMessage(const char* text, long parameter);
// Makes the calling thread the interface thread and lets the message pump
// deliver posted status messages. Done by the kit's start-up.
void StartStatusBarService();

// Progress of step i (counted from 0) of n. now and last are clock values
// of the caller in milliseconds: now is written, last is the time of the
// last report (the caller starts it at its start time). Reports closer than
// half a second to the last one change nothing.
void ReportProgress(double i, double n, long long& now, long long& last, const char* prefix, const char* suffix,
                    bool showRemaining);
void ReportProgress(long long i, long long n, long long& now, long long& last, const char* prefix,
                    const char* suffix, bool showRemaining);
// Progress as a percentage done; nothing when total is 0.
void ReportPercentDone(double done, double total, long long& now, long long& last, const char* prefix);
void ReportPercentDone(long long done, long long total, long long& now, long long& last, const char* prefix);
// Pumps messages at most every half second.
void ThrottledPumpMessages(long long& now, long long& last);
