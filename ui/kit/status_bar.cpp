// The status bar's panes and layout, posted status messages and the
// throttled progress reports.
#include "ui/kit/status_bar.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "platform/event_queue.h"
#include "output/commands/output_commands.h"
#include "ui/integration/drop_target.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/shell_settings.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_utilities.h"
#include "workfile/pages/workbook.h"

namespace {

// An empty string comes back when getcwd fails, which includes a path that does not fit the 4096
// bytes with its terminator; the path field then shows its label alone.
std::string WorkingDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

StatusBar::StatusBar() {
    panes_[0].style = StatusPaneStyle::kNoBorder;
    panes_[1].style = StatusPaneStyle::kNoBorderStretch;
}

UiFont StatusBar::Font() const { return ScreenMetrics().MakeFont(FontDescription{}); }

// Null counts as an empty text. The front end receives the whole message, while the pane built by
// Layout holds at most kStatusMessageLimit bytes of it.
void StatusBar::SetMessage(const char* text) {
    message_ = text ? text : "";
    Layout();
    CurrentFrontend().ShowStatus(message_);
}

void StatusBar::SetPassingMessage(const char* text) {
    message_ = text ? text : "";
    Layout();
    CurrentFrontend().ShowPassingStatus(message_);
}

void StatusBar::Refresh(bool clearMessage) {
    if (clearMessage) message_.clear();
    Layout();
}

void StatusBar::SetInsideWidth(int pixels) {
    insideWidth_ = pixels;
    Layout();
}

// Rebuilds every pane from the state at this moment: it gathers the texts, measures them, then
// decides whether the fields fit. Nothing here watches the directory, database or workfile, so a
// change to them shows only after one of the public methods runs this again.
void StatusBar::Layout() {
    const DeviceMetrics& metrics = ScreenMetrics();
    UiFont font = Font();

    std::string texts[kStatusPaneCount];
    texts[1] = message_.substr(0, kStatusMessageLimit);
    // A running program wins over a data transfer, and both hide the path together with any output
    // redirection notice.
    if (IsProgramRunning()) {
        texts[2] = " F1 key breaks out of program. ";
    } else if (dataTransfer_) {
        texts[2] = " F1 key cancels data transfer. ";
    } else {
        // Paths show as the file system spells them: a folder's name is
        // told apart by its case.
        texts[2] = " Path = " + std::string(WorkingDirectory().c_str()) + " ";
        // Output that OUTPUT sends to a file, frozen tables or a spool is
        // named before the path, so that no one wonders where it went.
        const OutputRedirection& redirection = GetOutputRedirection();
        if (redirection.active && !redirection.description.empty())
            texts[2] = redirection.description + "   " + texts[2];
    }
    const char* database = SettingDefaultDatabaseName();
    texts[3] = " DB = " + ((database && *database) ? std::string(database) : std::string("none")) + " ";
    // The current workfile by its name as commands name it: its file's
    // base name, without folder or extension.
    const workbook* book = GetCurrentWorkbook();
    std::string workfileName = book ? book->GetWorkfileName() : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so nothing is erased.
    // "/data/Demo.wf1" becomes "Demo.wf1", then "Demo", and is shown as "demo".
    workfileName.erase(0, workfileName.find_last_of('/') + 1);
    // The test dot > 0 keeps a name that only begins with a dot, which would otherwise become
    // empty and show as "none".
    if (const size_t dot = workfileName.rfind('.'); dot != std::string::npos && dot > 0) workfileName.erase(dot);
    texts[4] = " WF = " + (workfileName.empty() ? std::string("none") : LowerAscii(workfileName.c_str())) + " ";

    int widths[kStatusPaneCount] = {};
    int total = 0;
    // Pane 0 holds no text, so it is left out of the total; its width comes from the font height
    // below.
    for (int pane = 1; pane < kStatusPaneCount; ++pane) {
        widths[pane] = metrics.TextWidth(font, texts[pane].c_str(), static_cast<int>(texts[pane].size()));
        total += widths[pane];
    }

    panes_[0].width = metrics.TextHeight(font) - 4;
    panes_[0].style = StatusPaneStyle::kNoBorder;
    panes_[1] = StatusPane{texts[1], widths[1], StatusPaneStyle::kNoBorderStretch};
    // The three fields appear or vanish together. With an inside width of 1024 they stay while the
    // four texts take up to 994 pixels; at 995 only the message is left.
    bool onlyMessage = insideWidth_ - 30 < total;
    for (int pane = 2; pane < kStatusPaneCount; ++pane) {
        if (onlyMessage) panes_[pane] = StatusPane{"", 0, StatusPaneStyle::kNoBorder};
        else panes_[pane] = StatusPane{texts[pane], widths[pane], StatusPaneStyle::kNormal};
    }
}

// The stored width of pane 1 is that of its text, so its stretched width is worked out here. With
// an inside width of 1000, pane 0 at 12 and the fields at 200, 100 and 88, the fixed part is 400:
// pane 1 covers 12 to 611, and x = 612 hits pane 2.
int StatusBar::DoubleClick(int x) {
    // Pane 1 stretches over what the fixed panes leave.
    int fixed = panes_[0].width + panes_[2].width + panes_[3].width + panes_[4].width;
    int stretched = std::max(panes_[1].width, insideWidth_ - fixed);
    int left = 0;
    int hit = -1;
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        int width = pane == 1 ? stretched : panes_[pane].width;
        // Ranges are half open, so a border pixel belongs to the pane on its right. Fields hidden
        // by Layout have width 0 and cannot be hit.
        if (width > 0 && x >= left && x < left + width) {
            hit = pane;
            break;
        }
        left += width;
    }
    // A miss (-1) needs no test here, because RunPaneCommand ignores panes without a command.
    RunPaneCommand(hit);
    return hit;
}

bool StatusBar::RunPaneCommand(int pane) {
    // Each command, given no argument, opens its dialog; the line runs as
    // typed, so the processor's command and argument texts start empty.
    const char* line = pane == 2 ? "CD" : pane == 3 ? "DBOPEN" : pane == 4 ? "WFOPEN" : nullptr;
    if (!line) return false;
    ExecuteCommandText(line, true);
    return true;
}

StatusBar& TheStatusBar() {
    static StatusBar bar;
    return bar;
}

void ShowStatusMessage(const char* text) {
    if (IsStatusOutputOn()) TheStatusBar().SetMessage(text);
}

// --- posted messages ------------------------------------------------------------

namespace {

constexpr unsigned kStatusNotification = 0x8001;

// The mutex guards pending only. interfaceThread is read without it, so StartStatusBarService has
// to set it before other threads begin to post.
struct PostedMessages {
    std::mutex mutex;
    std::deque<std::string> pending;
    std::thread::id interfaceThread = std::this_thread::get_id();
};

PostedMessages& Posted() {
    static PostedMessages posted;
    return posted;
}

// Whether status output is on is asked at delivery, so a text posted while it was on is dropped if
// it has been turned off since.
void TakePostedMessage(const std::string& text) {
    if (IsStatusOutputOn()) TheStatusBar().SetMessage(text.c_str());
}

// Each notification takes one text from the front of the queue, which keeps posted messages in
// order. The event is only a wake-up; the text itself travels in the queue.
void DispatchShellEvent(const platform::Event& event) {
    if (event.message == platform::kMsgTimer && event.wParam == kDropTimerId) {
        RunPendingDropCommands();
        return;
    }
    if (event.message != kStatusNotification) return;
    PostedMessages& posted = Posted();
    std::string text;
    {
        // The lock ends with this block, so posting threads are not held up while the bar lays out
        // and the front end draws.
        std::lock_guard<std::mutex> lock(posted.mutex);
        if (posted.pending.empty()) return;
        text = std::move(posted.pending.front());
        posted.pending.pop_front();
    }
    TakePostedMessage(text);
}

}  // namespace

void StartStatusBarService() {
    Posted().interfaceThread = std::this_thread::get_id();
    platform::SetEventDispatcher(DispatchShellEvent);
}

void PostStatusMessage(const char* text, long parameter) {
    PostedMessages& posted = Posted();
    std::string copy = text ? text : "";
    // The interface thread shows its text directly, so it can overtake texts of other threads that
    // still wait in the queue.
    if (std::this_thread::get_id() == posted.interfaceThread) {
        TakePostedMessage(copy);
        return;
    }
    {
        // The text is queued before the event is posted; in the other order the dispatcher could
        // find an empty queue and the text would miss its wake-up.
        std::lock_guard<std::mutex> lock(posted.mutex);
        posted.pending.push_back(std::move(copy));
    }
    platform::PostEvent(platform::Event{kStatusNotification, 0, parameter});
}

// --- progress -------------------------------------------------------------------

namespace {

// The limit is strict: 500 milliseconds are not enough, 501 are.
bool HalfSecondPassed(long long now, long long last) { return (now - last) * 0.001 > 0.5; }

}  // namespace

// The count shown is i + 1, but the remaining share is reckoned from i and rounded down: i = 49
// and n = 200 give "50 of 200 (75% remaining)", from 75.5. With n at 0 or below only the count
// appears, which also avoids the division.
void ReportProgress(double i, double n, long long& now, long long& last, const char* prefix, const char* suffix,
                    bool showRemaining) {
    if (ErrorPending()) return;
    now = ShellClock();
    if (!HalfSecondPassed(now, last)) return;
    vstring text(prefix ? prefix : "");
    text.Append(FormatNumberG12(i + 1));
    if (n > 0 && showRemaining) {
        text.AppendChars(" of ");
        text.Append(FormatNumberG12(n));
        text.AppendChars(" (");
        text.Append(FormatNumberG12(std::floor((n - i) / n * 100)));
        text.AppendChars("% remaining)");
    }
    text.AppendChars(suffix ? suffix : "");
    if (IsStatusOutputOn()) TheStatusBar().SetPassingMessage(text.c_str());
    // Set even when status output is off, so the throttle and the message pump keep their pace.
    // Setting it before the pump makes the time spent there count towards the next half second.
    last = now;
    PumpMessages();
}

void ReportProgress(long long i, long long n, long long& now, long long& last, const char* prefix,
                    const char* suffix, bool showRemaining) {
    ReportProgress(static_cast<double>(i), static_cast<double>(n), now, last, prefix, suffix, showRemaining);
}

void ReportPercentDone(double done, double total, long long& now, long long& last, const char* prefix) {
    if (ErrorPending() || total == 0) return;
    now = ShellClock();
    if (!HalfSecondPassed(now, last)) return;
    vstring text(prefix ? prefix : "");
    // Rounds down to one decimal: 1 of 3 gives floor(333.3) = 333, shown as 33.3. The 12 digit
    // format hides the binary remainder of the product with 0.1.
    text.Append(FormatNumberG12(std::floor(done / total * 1000) * 0.1));
    text.AppendChars("% done");
    if (IsStatusOutputOn()) TheStatusBar().SetPassingMessage(text.c_str());
    last = now;
    PumpMessages();
}

void ReportPercentDone(long long done, long long total, long long& now, long long& last, const char* prefix) {
    ReportPercentDone(static_cast<double>(done), static_cast<double>(total), now, last, prefix);
}

// Shares the clock rule of the reports; while an error is pending neither now nor last changes and
// no messages are pumped.
void ThrottledPumpMessages(long long& now, long long& last) {
    if (ErrorPending()) return;
    now = ShellClock();
    if (!HalfSecondPassed(now, last)) return;
    last = now;
    PumpMessages();
}
